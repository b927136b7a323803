// Bodies over their kind's cap and servers that break off, stall or drip: every such request
// ends with an error, no partial body, and a log line naming the address.

#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/net/http.h"
#include "tests/platform/net/loopback_server.h"

namespace fw {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The default limit of five seconds is longer than the timeouts used here, so a stalled request
// ends with its own error before this loop gives up.
bool pollUntilDone(HttpClient& client, const std::shared_ptr<HttpRequest>& request,
                   std::chrono::milliseconds limit = 5s) {
    // The steady clock does not jump when the system time is changed, so the limit holds.
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        client.poll();
        if (request->done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

class HttpFaultsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // libcurl would otherwise send the loopback requests through a proxy named in the
        // environment.
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
    }

    // The caps lie well apart so that a body between them tells the kinds apart: 4000 bytes fail
    // as a document and pass as a picture.
    static HttpOptions smallCaps() {
        HttpOptions o;
        o.maxDocumentBytes = 1000;
        o.maxPictureBytes = 5000;
        o.timeout = 3s;
        return o;
    }

    // Bodies over their cap are logged as errors, while transport failures are warnings and are
    // left out here.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.level == LogLevel::Error) out.push_back(line.text);
        return out;
    }

    test::LoopbackServer server;
    // Must come before the client, which receives its address. Members are destroyed in reverse
    // order, so the log is still there while the client shuts down.
    Log log;
    HttpClient client{smallCaps(), &log};
};

TEST(HttpOptionsTest, DefaultCapsAreOneMebibyteForDocumentsAndSixteenForPictures) {
    HttpOptions o;
    // 1 << 20 is 1,048,576 bytes; the picture cap is sixteen times that, 16,777,216.
    EXPECT_EQ(o.capFor(BodyKind::Document), 1u << 20);
    EXPECT_EQ(o.capFor(BodyKind::Picture), 16u << 20);
}

TEST_F(HttpFaultsTest, BodiesAreCappedByKindWithOrWithoutALengthHeader) {
    // The cap itself is still allowed: 1000 bytes pass and 1001 fail. Without an announced length
    // the client can find out only by counting what arrives, so both ways are tried.
    struct Case {
        const char* name;
        std::size_t bytes;
        bool announceLength;
        BodyKind kind;
        bool passes;
    } cases[] = {
        {"document at the cap", 1000, true, BodyKind::Document, true},
        {"document one over, announced", 1001, true, BodyKind::Document, false},
        {"document one over, unannounced", 1001, false, BodyKind::Document, false},
        {"document far over, unannounced", 50'000'000, false, BodyKind::Document, false},
        {"picture over the document cap", 4000, false, BodyKind::Picture, true},
        {"picture at the cap", 5000, true, BodyKind::Picture, true},
        {"picture one over, announced", 5001, true, BodyKind::Picture, false},
        {"picture far over, announced", 50'000'000, true, BodyKind::Picture, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One log serves all cases, and the checks below expect only the lines of the current one.
        log.clear();
        // Builds a different path for each case, such as "/1001ad" and "/1001ud", so that routes
        // and byte counts on the server do not mix.
        std::string path = "/" + std::to_string(c.bytes) + (c.announceLength ? "a" : "u") +
                           (c.kind == BodyKind::Picture ? "p" : "d");
        server.route(path, {.extraBytes = c.bytes, .announceLength = c.announceLength});
        auto request = client.get(server.url(path), c.kind);
        ASSERT_TRUE(pollUntilDone(client, request));
        if (c.passes) {
            EXPECT_THAT(request->error(), IsEmpty());
            EXPECT_EQ(request->bytes().size(), c.bytes);
            EXPECT_THAT(errorLines(), IsEmpty());
            continue;
        }
        std::size_t cap = smallCaps().capFor(c.kind);
        // The body is dropped completely, not cut to the cap, so a caller cannot mistake a part
        // for the whole.
        EXPECT_EQ(request->error(), overCapError(cap));
        EXPECT_THAT(request->bytes(), IsEmpty());
        EXPECT_THAT(request->text(), IsEmpty());
        EXPECT_THAT(errorLines(),
                    ::testing::ElementsAre("HTTP: " + server.url(path) + ": " + overCapError(cap)));
        // A big body is cut short, not read to its end (small ones fit in the socket buffers).
        if (c.bytes > 10'000'000) {
            // The bound is half the body and not the cap, because the server may already have
            // filled the socket buffers before the client breaks off.
            EXPECT_LT(server.bodyBytesSent(path), c.bytes / 2);
        }
    }
}

TEST_F(HttpFaultsTest, ACompressedBodyIsCappedAtItsDecompressedSize) {
    // 42 bytes of gzip that expand to 6000 "a": the length header says 42, under any cap.
    static const char kGzip[] =
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff\xed\xc1\x31\x01\x00\x00\x00\xc2\xa0\xac"
        "\xeb\x5f\xc2\x10\xbe\x40\x01\x00\x00\x00\x00\x00\xaf\x01\x9b\xdf\xa9\x29\x70\x17"
        "\x00\x00";
    // The explicit size keeps the zero bytes inside the data, and the - 1 leaves out the one that
    // ends the literal.
    server.route("/bomb", {.body = std::string(kGzip, sizeof kGzip - 1),
                           .headers = {{"Content-Encoding", "gzip"}}});
    auto document = client.get(server.url("/bomb"));
    auto picture = client.get(server.url("/bomb"), BodyKind::Picture);
    ASSERT_TRUE(pollUntilDone(client, document));
    ASSERT_TRUE(pollUntilDone(client, picture));
    EXPECT_EQ(document->error(), overCapError(1000));
    EXPECT_THAT(document->bytes(), IsEmpty());
    // 6000 bytes exceed both caps, so the picture fails as well, with its own limit in the
    // message.
    EXPECT_EQ(picture->error(), overCapError(5000));
}

TEST_F(HttpFaultsTest, AFileOverItsCapFailsLikeADownload) {
    // mkstemp() writes the real name over the X's, so this must be an array that can be changed.
    // Afterwards it holds the path used below.
    char pattern[] = "/tmp/fw-http-cap-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    // 1500 lies between the caps of 1000 and 5000, so one file has to fail as a document and load
    // as a picture.
    std::string bytes(1500, 'f');
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    auto document = client.get(pattern);
    auto picture = client.get(pattern, BodyKind::Picture);
    ASSERT_TRUE(pollUntilDone(client, document));
    ASSERT_TRUE(pollUntilDone(client, picture));
    // The file is removed only after both requests are done, since it is read while polling.
    unlink(pattern);
    EXPECT_EQ(document->error(), overCapError(1000));
    EXPECT_THAT(document->bytes(), IsEmpty());
    EXPECT_THAT(picture->error(), IsEmpty());
    EXPECT_EQ(picture->text(), bytes);
}

TEST_F(HttpFaultsTest, BrokenAnswersFailWithoutABodyAndAreLogged) {
    struct Case {
        // The timeout covers the whole transfer and not just silence: at a byte a second, 400
        // bytes would need over six minutes, yet the request ends after 1.5 seconds. The reset has
        // an empty expected text because its wording is left open.
        const char* name;
        test::Fault fault;
        std::chrono::milliseconds timeout;
        const char* error;
    } cases[] = {
        {"connection reset mid-body", test::Fault::DropMidBody, 3s, ""},
        {"short body", test::Fault::ShortBody, 3s, "transfer closed"},
        {"stall after the head", test::Fault::StallAfterHead, 300ms, "Timeout"},
        {"a byte a second", test::Fault::Drip, 1500ms, "Timeout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::string path = std::string("/fault-") + std::to_string(static_cast<int>(c.fault));
        server.route(path, {.body = std::string(400, 'b'), .fault = c.fault});
        // Starts from the fixture's options, so the timeout is the only difference between cases.
        HttpOptions options = smallCaps();
        options.timeout = c.timeout;
        auto request = client.get(server.url(path), options);
        ASSERT_TRUE(pollUntilDone(client, request));
        EXPECT_THAT(request->error(), HasSubstr(c.error));
        // Needed for the reset case, because the empty text above is contained in every string,
        // even in an empty error.
        EXPECT_FALSE(request->error().empty());
        EXPECT_THAT(request->bytes(), IsEmpty());
        // Stops here on an empty log, on which back() must not be called.
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back().level, LogLevel::Warning);
        EXPECT_EQ(log.lines().back().text, "HTTP: " + server.url(path) + ": " + request->error());
    }
}

TEST_F(HttpFaultsTest, MissingFilesAndAbortsAreNotLogged) {
    auto missing = client.get("/no/such/file/anywhere");
    server.route("/stall", {.fault = test::Fault::StallAfterHead});
    auto aborted = client.get(server.url("/stall"));
    // Lets the transfer start, so the abort hits a running request.
    client.poll();
    aborted->abort();
    ASSERT_TRUE(pollUntilDone(client, missing));
    client.poll();
    EXPECT_FALSE(missing->error().empty());
    EXPECT_EQ(aborted->error(), "aborted");
    // A missing file and an abort are reported to the caller through error() alone; neither leaves
    // a line in the log.
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(HttpFaultsTest, ANetworkTransferNobodyWaitsForIsDroppedWithAWarning) {
    server.route("/stall", {.fault = test::Fault::StallAfterHead});
    // Neither returned pointer is kept, so both requests lose their last holder at once. Only the
    // network transfer is worth a warning; the file request goes quietly.
    client.get(server.url("/stall"));
    client.get("/no/such/file/either");
    client.poll();
    client.poll();
    EXPECT_EQ(client.inFlight(), 0u);
    // Exactly one line shows that the second poll does not repeat the warning, and it makes the
    // index below valid.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "HTTP: " + server.url("/stall") +
                                       ": dropped unfinished: nobody waits for it any more");
}

}  // namespace
}  // namespace fw
