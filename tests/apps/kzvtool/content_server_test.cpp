/*
 * Runs a content server on the loopback address and checks what comes back over real sockets.
 * Ordinary requests go through the httplib client; the tests of pipelining, timeouts, connection
 * limits and malformed heads use a raw socket client, since they depend on exact bytes and on when
 * the server closes. The fixture builds a fresh folder tree for each test and serves its root,
 * with files that must stay out of reach beside it. A test that needs other limits restarts the
 * server, which also replaces the client. The log is complete only after the server has stopped.
 */
#include "apps/kzvtool/server/content_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A plain TCP client of the loopback server, for what an HTTP library will not send.
class RawClient {
  public:
    explicit RawClient(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // The object owns the descriptor, which is why copying is deleted: a copy would close it a
    // second time.
    ~RawClient() { close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    bool send(std::string_view data) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program. A short write counts as a failure too.
        return ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(data.size());
    }
    // Everything received until the server closes or `quiet` passes without a byte.
    std::string receive(std::chrono::milliseconds quiet = 2s) {
        std::string out;
        char buffer[65536];
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            // The wait starts anew after each chunk, so `quiet` bounds the gap between bytes and
            // not the whole call. Running out of time leaves closed_ as it was.
            if (poll(&p, 1, static_cast<int>(quiet.count())) <= 0) break;
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            // 0 is an orderly close and a negative result an error such as a reset; both count as
            // closed.
            if (n <= 0) {
                closed_ = true;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    // Reads until `count` whole answers (heads with their Content-Length bodies) arrived.
    std::vector<std::pair<std::string, std::string>> answers(std::size_t count) {
        std::vector<std::pair<std::string, std::string>> out;
        std::string data;
        char buffer[65536];
        while (out.size() < count) {
            std::size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::string head = data.substr(0, end);
                std::size_t at = head.find("Content-Length: ");
                // The header's name with its colon and space is 16 characters, so the number
                // starts at at + 16; an answer without the header counts as having no body.
                std::size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
                // The 4 is the two line ends that close the head: a head of 100 bytes with a
                // length of 6 is whole once `data` holds 110.
                if (data.size() >= end + 4 + length) {
                    out.emplace_back(head, data.substr(end + 4, length));
                    data.erase(0, end + 4 + length);
                    // Looks at the rest of the buffer before waiting again, as the next answer may
                    // already be there.
                    continue;
                }
            }
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 3000) <= 0) break;
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    // Set by receive alone, so a test has to call that before it asks; answers can also meet a
    // close but does not record it.
    bool closedByServer() const { return closed_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

void writeFile(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A root folder with a document, a picture and a nested file, next to files outside the root
// that traversal attempts aim at, with symlinks from inside the root to them.
class ContentServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("kzv_server_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended early may have left, since create_symlink fails on a name
        // that exists.
        fs::remove_all(base_);
        root_ = base_ / "root";
        writeFile(root_ / "Fieldwork" / "global.xml", "R2xvYmFs");
        writeFile(root_ / "promo" / "icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
        writeFile(root_ / "inside.txt", "inside");
        writeFile(base_ / "outside.txt", "secret");
        writeFile(base_ / "outside.xml", "secret");
        // Two links lead to files outside the root and one to the root's parent folder; the last
        // link stays inside and is the one that must be served.
        fs::create_symlink(base_ / "outside.txt", root_ / "escape.txt");
        fs::create_symlink(base_ / "outside.xml", root_ / "escape.xml");
        fs::create_directory_symlink(base_, root_ / "up");
        fs::create_symlink(root_ / "inside.txt", root_ / "alias.txt");
        // Port 0 lets the system choose a free port, which port() then gives.
        ASSERT_TRUE(server_.start(root_.string(), "127.0.0.1", 0, &log_));
        ASSERT_GT(server_.port(), 0);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
        // Without this the client would encode the paths again, and forms such as %2e or a
        // backslash would not arrive as written.
        client_->set_url_encode(false);
    }
    void TearDown() override {
        // The client goes first, then the server, and the folder last, so that no file is removed
        // while it is being served.
        client_.reset();
        server_.stop();
        fs::remove_all(base_);
    }
    // Restarts the server with other limits.
    void restart(kzv::ServerLimits limits) {
        server_.stop();
        ASSERT_TRUE(server_.start(root_.string(), "127.0.0.1", 0, &log_, limits));
        // Port 0 is asked for again, so the port may have changed and the old client would still
        // call the former one.
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
    }

    // Status and body of one GET, sent with the path exactly as written.
    std::pair<int, std::string> get(const std::string& path) {
        auto res = client_->Get(path.c_str());
        // -1 stands for no answer at all and cannot be mistaken for an HTTP status.
        if (!res) return {-1, ""};
        return {res->status, res->body};
    }

    fs::path base_, root_;
    // Declared before the server, which is handed a pointer to it, so it is destroyed after the
    // server.
    std::ostringstream log_;
    kzv::ContentServer server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(ContentServerTest, ServesFilesWithTheirTypes) {
    struct Case {
        std::string path, body, type;
    };
    // The last two paths take a detour, one by dot segments and one by a link, but end inside the
    // root and so are served.
    const Case cases[] = {
        {"/Fieldwork/global.xml", "R2xvYmFs", "application/xml"},
        {"/promo/icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels", "image/png"},
        {"/inside.txt", "inside", "text/plain; charset=utf-8"},
        {"/./promo/../inside.txt", "inside", "text/plain; charset=utf-8"},
        {"/alias.txt", "inside", "text/plain; charset=utf-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto res = client_->Get(c.path.c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
    }
}

TEST_F(ContentServerTest, HeadSendsHeadersWithoutBody) {
    auto res = client_->Head("/Fieldwork/global.xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The length is that of the 8-byte document a GET would send, though no body follows.
    EXPECT_EQ(res->get_header_value("Content-Length"), "8");
    EXPECT_TRUE(res->body.empty());
}

TEST_F(ContentServerTest, MissingDocumentsGetTheSiteInfoPageOtherFilesGet404) {
    // A missing .xml, in small or capital letters, or LoadText.txt gets the page with status 200,
    // even in a folder that does not exist.
    for (std::string path : {"/Fieldwork/account.xml", "/nowhere/LoadText.txt", "/X.XML"}) {
        SCOPED_TRACE(path);
        auto [status, body] = get(path);
        EXPECT_EQ(status, 200);
        EXPECT_NE(body.find("site-info"), std::string::npos);
    }
    // Folders, the root included, and a path that is just "xml" without a dot get no page.
    for (std::string path : {"/promo/missing.png", "/missing.gif", "/promo", "/", "/xml"}) {
        SCOPED_TRACE(path);
        auto [status, body] = get(path);
        EXPECT_EQ(status, 404);
        EXPECT_EQ(body.find("site-info"), std::string::npos);
    }
}

TEST_F(ContentServerTest, PathsLeavingTheRootGet404EvenForDocuments) {
    const std::string absolute = (base_ / "outside.txt").string();
    // Covers plain and encoded dots, an encoded slash, links, doubled slashes, backslashes and
    // encoded NUL bytes. Even /promo//icon.png is refused, though with one slash it names a file
    // that is served.
    const std::vector<std::string> paths = {
        "/../outside.txt",
        "/../outside.xml",
        "/promo/../../outside.txt",
        "/%2e%2e/outside.txt",
        "/%2E%2E/outside.xml",
        "/..%2foutside.txt",
        "/promo/%2e%2e/%2e%2e/outside.txt",
        "/escape.txt",
        "/escape.xml",
        "/up/outside.txt",
        "/up/root/../outside.txt",
        "//etc/passwd",
        "/promo//icon.png",
        "/..\\outside.txt",
        "/promo\\..\\..\\outside.txt",
        "/inside.txt%00.png",
        "/a%00.xml",
        "/" + absolute,
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        auto [status, body] = get(path);
        EXPECT_EQ(status, 404);
        EXPECT_EQ(body.find("secret"), std::string::npos);
        // A document that is merely missing gets this page with status 200, so its absence shows
        // that these paths are refused before that rule applies.
        EXPECT_EQ(body.find("site-info"), std::string::npos);
    }
}

TEST_F(ContentServerTest, ConnectivityCheckAnswers204) {
    // The root holds no file of this name; the answer belongs to the path itself.
    auto res = client_->Get("/generate_204");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 204);
    EXPECT_TRUE(res->body.empty());
}

TEST_F(ContentServerTest, OnlyGetAndHeadAreAnswered) {
    auto post = client_->Post("/inside.txt", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    auto del = client_->Delete("/inside.txt");
    ASSERT_TRUE(del);
    EXPECT_EQ(del->status, 405);
    EXPECT_TRUE(fs::exists(root_ / "inside.txt"));
}

// Each request is its own connection, served by whichever worker takes it: a worker may log
// its line after the client has already sent the next request, so lines are compared as a set.
std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(ContentServerTest, OneAccessLogLinePerRequest) {
    get("/inside.txt");
    client_->Head("/inside.txt");
    get("/Fieldwork/account.xml");
    get("/missing.png");
    get("/generate_204");
    get("/a%0a.txt");
    // Stopping joins the workers, so every line has been written.
    server_.stop();
    std::ostringstream siteInfo;
    // The size is taken from the page, so the expected line follows any change to its text.
    siteInfo << "GET /Fieldwork/account.xml 200 " << std::string_view(kzv::kSiteInfoPage).size();
    // A line gives method, path, status and body bytes, so the HEAD shows 0 where the GET shows 6.
    // The encoded newline is logged as %0A, which keeps that request on one line.
    EXPECT_EQ(sortedLines(log_.str()), sortedLines("GET /inside.txt 200 6\n"
                                                   "HEAD /inside.txt 200 0\n" +
                                                   siteInfo.str() +
                                                   "\n"
                                                   "GET /missing.png 404 0\n"
                                                   "GET /generate_204 204 0\n"
                                                   "GET /a%0A.txt 404 0\n"));
}

TEST(ContentServer, StartRefusesAMissingRootAPortInUseAndASecondStart) {
    const fs::path root = fs::temp_directory_path();
    kzv::ContentServer missing;
    EXPECT_FALSE(missing.start((root / "kzv_no_such_folder").string(), "127.0.0.1", 0, nullptr));
    EXPECT_EQ(missing.port(), 0);

    kzv::ContentServer first;
    ASSERT_TRUE(first.start(root.string(), "127.0.0.1", 0, nullptr));
    // A running server refuses to start again and keeps its port, which the next check relies on.
    EXPECT_FALSE(first.start(root.string(), "127.0.0.1", 0, nullptr));
    kzv::ContentServer second;
    EXPECT_FALSE(second.start(root.string(), "127.0.0.1", first.port(), nullptr));

    // Kept here because stop sets port() back to 0.
    const int port = first.port();
    first.stop();
    first.stop();
    EXPECT_EQ(first.port(), 0);
    // The same object that failed to start above can start once the port is free.
    EXPECT_TRUE(second.start(root.string(), "127.0.0.1", port, nullptr));
}

}  // namespace

namespace {

TEST_F(ContentServerTest, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
    RawClient c(server_.port());
    ASSERT_TRUE(c.connected());
    const std::vector<std::pair<std::string, std::string>> asked = {
        {"/inside.txt", "inside"},
        {"/Fieldwork/global.xml", "R2xvYmFs"},
        {"/missing.png", ""},
        {"/inside.txt", "inside"},
        {"/generate_204", ""},
        {"/promo/icon.png", "\x89PNG\r\n\x1a\npixels"},
        {"/Fieldwork/global.xml", "R2xvYmFs"}};
    std::string all;
    // The seven requests go out in one write before any answer is read, so later ones can already
    // be waiting behind the first.
    for (const auto& [path, body] : asked) all += "GET " + path + " HTTP/1.1\r\nHost: t\r\n\r\n";
    ASSERT_TRUE(c.send(all));
    auto got = c.answers(asked.size());
    ASSERT_EQ(got.size(), asked.size());
    // Matched to `asked` by index. The 404 and the 204 have no body and sit between other answers,
    // so a stray byte after either would upset the one that follows.
    const int statuses[] = {200, 200, 404, 200, 204, 200, 200};
    for (std::size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(asked[i].first);
        EXPECT_EQ(got[i].first.substr(0, 12), "HTTP/1.1 " + std::to_string(statuses[i]));
        EXPECT_EQ(got[i].second, asked[i].second);
        EXPECT_NE(got[i].first.find("Connection: keep-alive"), std::string::npos);
    }
}

TEST_F(ContentServerTest, KeepAliveForHttp10OnlyWhenAskedAndCloseWhenAsked) {
    // HTTP/1.0 closes unless keep-alive is asked for, and HTTP/1.1 stays open unless close is.
    struct Case {
        const char* request;
        bool staysOpen;
    } cases[] = {
        {"GET /inside.txt HTTP/1.0\r\n\r\n", false},
        {"GET /inside.txt HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", true},
        {"GET /inside.txt HTTP/1.1\r\nConnection: close\r\n\r\n", false},
        {"GET /inside.txt HTTP/1.1\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        RawClient client(server_.port());
        ASSERT_TRUE(client.send(c.request));
        auto first = client.answers(1);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0].second, "inside");
        if (!c.staysOpen) {
            // The close is noticed in receive, so it has to be called even though no more data is
            // wanted.
            client.receive(1s);
            EXPECT_TRUE(client.closedByServer());
            continue;
        }
        // A second answer on the same socket is the proof that it stayed open.
        ASSERT_TRUE(client.send(c.request));
        EXPECT_EQ(client.answers(1).size(), 1u);
    }
}

TEST_F(ContentServerTest, AHeadThatDoesNotArriveInTimeIsCutOffWithoutStallingOthers) {
    restart({.headDeadline = 400ms});
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawClient>(server_.port()));
        // The blank line that would end the head is never sent, so the server is left waiting
        // until its 400 ms are up.
        ASSERT_TRUE(slow.back()->send("GET /inside.txt HTTP/1.1\r\nHost: t\r\n"));
    }
    // Everyone else is answered while the slow heads are open.
    client_->set_read_timeout(2, 0);
    // A request that gets nothing for 2 seconds gives -1 from get and fails the check.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(get("/inside.txt").first, 200);
    for (auto& c : slow) {
        std::string got = c->receive(3s);
        EXPECT_TRUE(c->closedByServer());
        EXPECT_EQ(got.substr(0, 12), "HTTP/1.1 408");
    }
    // An idle kept-alive connection goes the same way.
    RawClient idle(server_.port());
    // Not one byte is sent on this connection, and it must be closed all the same.
    idle.receive(3s);
    EXPECT_TRUE(idle.closedByServer());
}

TEST_F(ContentServerTest, ConnectionsOverTheBoundAreRefusedAtOnce) {
    // The new httplib client connects on its first request and makes none here, so it takes none
    // of the 4 places.
    restart({.maxConnections = 4});
    std::vector<std::unique_ptr<RawClient>> open;
    for (int i = 0; i < 4; ++i) {
        open.push_back(std::make_unique<RawClient>(server_.port()));
        ASSERT_TRUE(open.back()->send("GET /inside.txt HTTP/1.1\r\n\r\n"));
        // An answer proves that the server has taken the connection in, so the 4 places are surely
        // filled before the extra client comes.
        ASSERT_EQ(open.back()->answers(1).size(), 1u);
    }
    RawClient extra(server_.port());
    // The extra client sends nothing, so the 503 is an answer to the connection itself and not to
    // a request.
    std::string refused = extra.receive(2s);
    EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 503");
    EXPECT_TRUE(extra.closedByServer());
    // Closes the last connection; the short sleep below gives the server time to notice before the
    // next client comes.
    open.pop_back();
    // A freed place is taken again.
    std::this_thread::sleep_for(100ms);
    RawClient next(server_.port());
    ASSERT_TRUE(next.send("GET /inside.txt HTTP/1.1\r\n\r\n"));
    auto answer = next.answers(1);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].second, "inside");
}

TEST_F(ContentServerTest, LargeFilesAreSentWholeFromDisk) {
    std::string big(20 * 1024 * 1024 + 17, '\0');
    // The pattern repeats every 251 bytes, which does not divide the usual power-of-two buffer
    // sizes, so a block that is lost, doubled or out of place shows up in the comparison.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
    writeFile(root_ / "promo" / "big.png", big);
    auto res = client_->Get("/promo/big.png");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body.size(), big.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both 20 MB strings.
    EXPECT_TRUE(res->body == big);
    auto head = client_->Head("/promo/big.png");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(big.size()));
}

TEST_F(ContentServerTest, MalformedHeadsGetAnErrorAndTheConnectionCloses) {
    // The third head has a header value of 20000 characters and no blank line at its end, so it
    // must be answered for its size alone. The POST is well formed, but its connection has to
    // close as well.
    struct Case {
        std::string request;
        const char* status;
    } cases[] = {
        {"GARBAGE\r\n\r\n", "HTTP/1.1 400"},
        {"GET /a HTTP/3.0\r\n\r\n", "HTTP/1.1 505"},
        {"GET /a HTTP/1.1\r\nX: " + std::string(20000, 'x'), "HTTP/1.1 431"},
        {"POST /inside.txt HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 405"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        RawClient client(server_.port());
        ASSERT_TRUE(client.send(c.request));
        std::string got = client.receive(2s);
        EXPECT_EQ(got.substr(0, 12), c.status);
        EXPECT_TRUE(client.closedByServer());
    }
}

}  // namespace
