/*
 * Runs HttpClient against a server on the loopback interface and checks results, error texts,
 * timeouts and the lifetime of requests. get() returns at once with an unfinished request, and
 * poll() moves the transfers forward, so the tests poll in a loop as a frame would. A request is
 * shared between the client and its caller: either may go first, and the tests cover both orders.
 */
#include "platform/net/http.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/net/loopback_server.h"
#include "tests/platform/prefs/temp_dir.h"

namespace fw {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Polls as the frame would, a few seconds at most; true when every request is done.
bool pollUntil(HttpClient& client, const std::vector<std::shared_ptr<HttpRequest>>& requests,
               int frames = 600) {
    // 600 rounds of 5 ms allow about three seconds of waiting. An empty list counts as done after
    // the first poll.
    for (int i = 0; i < frames; ++i) {
        client.poll();
        bool all = true;
        for (const auto& request : requests) all = all && request->done();
        if (all) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Waits until the server has seen the request, so that what follows meets a transfer that is
// really under way.
bool pollUntilHit(HttpClient& client, const test::LoopbackServer& server, const std::string& path) {
    for (int i = 0; i < 600 && server.hits(path) == 0; ++i) {
        client.poll();
        std::this_thread::sleep_for(5ms);
    }
    return server.hits(path) > 0;
}

// All 256 byte values three times over, 768 bytes. Zero bytes and values above 127 would reveal a
// body handled as C text.
std::string binaryBody() {
    std::string body;
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 256; ++c) body += static_cast<char>(c);
    return body;
}

class HttpClientTest : public ::testing::Test {
  protected:
    // libcurl takes proxy settings from these variables, and a proxy would come between the client
    // and the loopback server. They are removed once, before the first client of the suite is
    // built.
    static void SetUpTestSuite() {
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
    }

    void SetUp() override {
        server.route("/text", {200, "hello, field"});
        server.route("/binary", {200, binaryBody()});
        server.route("/boom", {500, "server says no"});
        // A request for this path gets no answer, so it stays in flight until a timeout, an abort
        // or the client's end.
        server.route("/hang", {.hang = true});
        server.route("/old", {302, "", {{"Location", "/text"}}});
        // Points at itself, so only the client's limit on redirects can end it.
        server.route("/loop", {302, "", {{"Location", "/loop"}}});
    }

    // Declared before the client and so destroyed after it: open transfers are gone before their
    // server is.
    test::LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, ConcurrentRequestsEachGetTheirOwnBody) {
    auto text = client.get(server.url("/text"));
    auto binary = client.get(server.url("/binary"));
    auto redirected = client.get(server.url("/old"));
    // Nothing finishes inside get(); results appear only during poll().
    EXPECT_FALSE(text->done());
    ASSERT_TRUE(pollUntil(client, {text, binary, redirected}));

    EXPECT_EQ(text->error(), "");
    EXPECT_EQ(text->status(), 200);
    EXPECT_EQ(text->text(), "hello, field");
    EXPECT_EQ(text->url(), server.url("/text"));
    EXPECT_EQ(text->progress(), 1.0);

    std::string expected = binaryBody();
    EXPECT_EQ(binary->error(), "");
    // Converting through the iterators turns negative char values into 128 to 255, which matches
    // the bytes received.
    EXPECT_EQ(binary->bytes(), std::vector<std::uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(binary->text(), expected);

    EXPECT_EQ(redirected->error(), "");
    EXPECT_EQ(redirected->status(), 200);
    EXPECT_EQ(redirected->text(), "hello, field");
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, FailuresCarryCurlsErrorText) {
    test::TempDir dir;
    // A web server must not be able to send the client on to a local file. The file exists and has
    // content, so an empty body shows that the redirect was refused and not that the file was
    // missing.
    server.route("/to-file", {302, "", {{"Location", "file://" + dir.file("secret.txt")}}});
    test::writeFile(dir.file("secret.txt"), "local secret");
    struct Case {
        std::string url;
        std::string error;
        long status;
    };
    // The status is that of the last answer received: 302 when a redirect is refused or the limit
    // is reached, and 0 when no HTTP answer came at all. The error is only part of the full text,
    // which may carry more detail.
    const Case kCases[] = {
        {server.url("/missing"), "The requested URL returned error: 404", 404},
        {server.url("/boom"), "The requested URL returned error: 500", 500},
        {"http://127.0.0.1:" + std::to_string(test::closedPort()) + "/", "Couldn't connect", 0},
        {server.url("/loop"), "Maximum (10) redirects followed", 302},
        {server.url("/to-file"), "Protocol \"file\" not supported", 302},
        {"ftp://127.0.0.1/x", "Protocol \"ftp\" not supported", 0},
        {"gopher://127.0.0.1/x", "Protocol \"gopher\" not supported", 0},
        {"dict://127.0.0.1/x", "Protocol \"dict\" not supported", 0},
        {"", "empty address", 0},
    };
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const Case& c : kCases) requests.push_back(client.get(c.url));
    // Even addresses that can never work, such as the empty one, fail during poll() and not inside
    // get(), so callers handle all failures in one place.
    for (const auto& request : requests) EXPECT_FALSE(request->done());
    ASSERT_TRUE(pollUntil(client, requests));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(kCases[i].url);
        EXPECT_THAT(requests[i]->error(), HasSubstr(kCases[i].error));
        EXPECT_EQ(requests[i]->status(), kCases[i].status);
        // "/boom" does send a body, but a failed request must not hand it out.
        EXPECT_THAT(requests[i]->bytes(), IsEmpty());
        EXPECT_EQ(requests[i]->text(), "");
    }
}

TEST_F(HttpClientTest, TimeOutSetOnTheClientOrTheRequestEndsAHangingRequest) {
    HttpOptions quick;
    quick.timeout = 300ms;
    HttpClient quickClient(quick);
    std::shared_ptr<HttpRequest> byClient = quickClient.get(server.url("/hang"));
    // This client keeps its own timeout; the options passed with the request apply to that
    // request.
    std::shared_ptr<HttpRequest> byRequest = client.get(server.url("/hang"), quick);
    ASSERT_TRUE(pollUntil(quickClient, {byClient}));
    ASSERT_TRUE(pollUntil(client, {byRequest}));
    for (const auto& request : {byClient, byRequest}) {
        EXPECT_THAT(request->error(), HasSubstr("Timeout was reached"));
        EXPECT_THAT(request->error(), HasSubstr("timed out after"));
    }
    // Both requests reached the server, so the timeouts come from waiting for an answer and not
    // from a failed connection.
    EXPECT_EQ(server.hits("/hang"), 2);
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsRequestsInFlight) {
    std::shared_ptr<HttpRequest> request;
    {
        HttpClient shortLived;
        request = shortLived.get(server.url("/hang"));
        ASSERT_TRUE(pollUntilHit(shortLived, server, "/hang"));
        EXPECT_FALSE(request->done());
    }
    // The request outlives its client, whose destruction finishes it with an error. Otherwise a
    // caller waiting for done() would wait for ever.
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_EQ(request->text(), "");
    // A late abort has no client left to talk to and must leave the result as it is.
    request->abort();
    EXPECT_EQ(request->error(), "aborted");
}

TEST_F(HttpClientTest, AbortEndsTheRequestAtOnceAndFreesItsTransfer) {
    auto hanging = client.get(server.url("/hang"));
    ASSERT_TRUE(pollUntilHit(client, server, "/hang"));
    hanging->abort();
    // The caller sees the end without another poll; the poll below lets the client drop the
    // transfer.
    EXPECT_TRUE(hanging->done());
    EXPECT_EQ(hanging->error(), "aborted");
    client.poll();
    EXPECT_EQ(client.inFlight(), 0u);

    auto finished = client.get(server.url("/text"));
    ASSERT_TRUE(pollUntil(client, {finished}));
    // Aborting a finished request changes nothing: its body stays and no error is added.
    finished->abort();
    EXPECT_EQ(finished->error(), "");
    EXPECT_EQ(finished->text(), "hello, field");
}

TEST_F(HttpClientTest, ARequestNobodyHoldsIsDropped) {
    // The returned pointer is discarded, so no caller holds the request. It still counts as in
    // flight until the next poll notices.
    client.get(server.url("/hang"));
    EXPECT_EQ(client.inFlight(), 1u);
    client.poll();
    EXPECT_EQ(client.inFlight(), 0u);
}

}  // namespace
}  // namespace fw
