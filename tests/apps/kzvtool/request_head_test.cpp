/*
 * Feeds literal request texts to the HTTP head parser and checks its three results: complete with
 * the parsed fields, incomplete, or bad with the status code to answer. The percent decoder is
 * also tested by itself.
 */
#include "apps/kzvtool/server/request_head.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kzv::HeadParse;
using State = HeadParse::State;

TEST(RequestHead, ReadsMethodPathAndWhetherTheConnectionStaysOpen) {
    struct Case {
        const char* text;
        const char* method;
        // The expected path has lost its query and any scheme and host, and is percent-decoded.
        // Dot segments stay: /%2e%2e/x becomes /../x, so resolving them is left to the caller.
        const char* path;
        // HTTP/1.1 stays open and 1.0 closes unless a Connection header says otherwise, in any
        // letter case. A request with a body closes too.
        bool keepAlive;
        // Set by a Content-Length above zero or by chunked encoding; a length of 0 means no body.
        bool hasBody;
    } cases[] = {
        {"GET /a.png HTTP/1.1\r\nHost: x\r\n\r\n", "GET", "/a.png", true, false},
        {"HEAD /a%20b.xml?x=1 HTTP/1.1\r\n\r\n", "HEAD", "/a b.xml", true, false},
        {"GET /a HTTP/1.1\r\nConnection: close\r\n\r\n", "GET", "/a", false, false},
        {"GET /a HTTP/1.0\r\n\r\n", "GET", "/a", false, false},
        {"GET /a HTTP/1.0\r\nconnection: Keep-Alive\r\n\r\n", "GET", "/a", true, false},
        {"GET http://host:1/p/q HTTP/1.1\r\n\r\n", "GET", "/p/q", true, false},
        {"POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", "POST", "/a", false, true},
        {"GET /a HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "GET", "/a", true, false},
        {"GET /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "GET", "/a", false, true},
        {"GET /%2e%2e/x HTTP/1.1\r\n\r\n", "GET", "/../x", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HeadParse p = kzv::parseRequestHead(c.text);
        ASSERT_EQ(p.state, State::Complete);
        EXPECT_EQ(p.head.method, c.method);
        EXPECT_EQ(p.head.path, c.path);
        EXPECT_EQ(p.head.keepAlive, c.keepAlive);
        EXPECT_EQ(p.head.hasBody, c.hasBody);
        // The length runs through the blank line and excludes the body. For GET /a HTTP/1.0
        // without headers that is 15 + 4 = 19.
        EXPECT_EQ(p.length, std::string(c.text).find("\r\n\r\n") + 4);
    }
}

TEST(RequestHead, IncompleteAndBadHeads) {
    struct Case {
        std::string text;
        State state;
        // Stays 0 while more bytes could still complete the head. An oversized head gives 431
        // whether or not its blank line has arrived.
        int status;
    } cases[] = {
        {"", State::Incomplete, 0},
        {"GET /a HTTP/1.1\r\nHost: x\r\n", State::Incomplete, 0},
        {"GET /a HTTP/1.1\r\n" + std::string(kzv::kMaxHeadBytes, 'x'), State::Bad, 431},
        {"GET /a HTTP/1.1\r\nX: " + std::string(kzv::kMaxHeadBytes, 'x') + "\r\n\r\n", State::Bad,
         431},
        {"GET /a\r\n\r\n", State::Bad, 400},
        {"GET  /a HTTP/1.1\r\n\r\n", State::Bad, 400},
        {"GET /a HTTP/2.0\r\n\r\n", State::Bad, 505},
        {"GET /a FTP/1.0\r\n\r\n", State::Bad, 400},
        {"get /a HTTP/1.1\r\n\r\n", State::Bad, 400},
        {"GET /a%zz HTTP/1.1\r\n\r\n", State::Bad, 400},
        {"GET /a% HTTP/1.1\r\n\r\n", State::Bad, 400},
        {"GET /a%4 HTTP/1.1\r\n\r\n", State::Bad, 400},
        {"GET /a HTTP/1.1\r\nno colon\r\n\r\n", State::Bad, 400},
        {"GET /a HTTP/1.1\r\n: empty name\r\n\r\n", State::Bad, 400},
    };
    for (const auto& c : cases) {
        // Cut to 60 characters because the oversized heads would flood the failure message.
        SCOPED_TRACE(c.text.substr(0, 60));
        HeadParse p = kzv::parseRequestHead(c.text);
        EXPECT_EQ(p.state, c.state);
        EXPECT_EQ(p.status, c.status);
    }
}

TEST(RequestHead, PercentDecoding) {
    // The explicit length 6 keeps the c behind the NUL; built from the literal alone, the string
    // would stop at /a/b.
    EXPECT_EQ(kzv::percentDecode("/a%2Fb%00c"), std::string("/a/b\0c", 6));
    EXPECT_EQ(kzv::percentDecode("%41%62"), "Ab");
    EXPECT_EQ(kzv::percentDecode("plain"), "plain");
    // An escape needs two hex digits; one that is cut short or has another character gives no
    // result at all.
    for (const char* bad : {"%", "%4", "%G0", "a%0"}) EXPECT_FALSE(kzv::percentDecode(bad)) << bad;
}

}  // namespace
