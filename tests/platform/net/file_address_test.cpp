/*
 * Checks that HttpClient also reads local files, given as file URLs or as plain paths, and that
 * requestUrl() builds the right URL from both. Reading a file follows the same path as a download:
 * get() starts it, and poll() is called until the request is done.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/http.h"
#include "tests/platform/prefs/temp_dir.h"

namespace fw {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives up after 400 rounds of 5 ms, about two seconds, and returns the request even then. Callers
// therefore assert done() before they look at the result.
std::shared_ptr<HttpRequest> fetch(HttpClient& client, const std::string& address) {
    auto request = client.get(address);
    for (int i = 0; i < 400 && !request->done(); ++i) {
        client.poll();
        if (!request->done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return request;
}

TEST(HttpFileAddress, FileUrlsAndPlainPathsReadTheFile) {
    test::TempDir dir;
    // The length is given because the text contains a zero byte; without it the string would end
    // after "PNG".
    std::string content("PNG\0\x01\xff body", 11);
    // Appending the name gives the files different contents, so reading the wrong one is noticed.
    for (const char* name : {"data.bin", "with space.bin", "odd #1 %41?.bin"})
        test::writeFile(dir.file(name), content + name);
    std::string odd = dir.file("odd #1 %41?.bin");
    // A plain path is taken literally: "#", "?" and "%41" are part of the file name, not a
    // fragment, a query or an escape.
    const std::pair<std::string, std::string> kAddresses[] = {
        {"file://" + dir.file("data.bin"), "data.bin"},
        {"file:///" + dir.file("data.bin"), "data.bin"},
        {"file://" + dir.file("with space.bin"), "with space.bin"},
        {odd, "odd #1 %41?.bin"},
        {std::filesystem::relative(odd).string(), "odd #1 %41?.bin"},
    };
    HttpClient client;
    for (const auto& [address, name] : kAddresses) {
        SCOPED_TRACE(address);
        auto request = fetch(client, address);
        ASSERT_TRUE(request->done());
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->text(), content + name);
        EXPECT_EQ(request->url(), address);
    }
}

TEST(HttpFileAddress, MissingFileIsAnError) {
    test::TempDir dir;
    HttpClient client;
    for (const std::string& address : {dir.file("nothing.txt"), "file://" + dir.file("nothing.txt"),
                                       std::string("no/such/relative.txt")}) {
        SCOPED_TRACE(address);
        auto request = fetch(client, address);
        ASSERT_TRUE(request->done());
        EXPECT_THAT(request->error(), HasSubstr("Couldn't open file"));
        EXPECT_THAT(request->bytes(), IsEmpty());
    }
}

TEST(HttpFileAddress, RequestUrlEncodesPathsAndOnlyIllegalBytesOfUrls) {
    // Goes into the expected URLs unescaped, so the relative cases need a working directory whose
    // path has nothing to escape.
    std::string cwd = std::filesystem::current_path().string();
    // A URL keeps its "?", "#" and existing "%41", and only bytes that may not stand in a URL are
    // escaped, such as a space to %20. In a path "#", "%" and "?" are escaped too. A scheme must
    // begin with a letter, so "1http:" is read as a relative path and its colon becomes %3A.
    const std::pair<std::string, std::string> kCases[] = {
        {"http://127.0.0.1/a b?q=1#top", "http://127.0.0.1/a%20b?q=1#top"},
        {"HTTPS://127.0.0.1/%41\xc3\xa9", "HTTPS://127.0.0.1/%41%C3%A9"},
        {"file:///tmp/x y", "file:///tmp/x%20y"},
        {"/tmp/a b#1%?.png", "file:///tmp/a%20b%231%25%3F.png"},
        {"/tmp/caf\xc3\xa9", "file:///tmp/caf%C3%A9"},
        {"content/x.txt", "file://" + cwd + "/content/x.txt"},
        {"1http://127.0.0.1/", "file://" + cwd + "/1http%3A//127.0.0.1/"},
    };
    for (const auto& [address, url] : kCases) EXPECT_EQ(requestUrl(address), url) << address;
}

}  // namespace
}  // namespace fw
