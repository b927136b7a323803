#include "apps/kzvtool/server/content_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
        fs::remove_all(base_);
        root_ = base_ / "root";
        writeFile(root_ / "Fieldwork" / "global.xml", "R2xvYmFs");
        writeFile(root_ / "promo" / "icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
        writeFile(root_ / "inside.txt", "inside");
        writeFile(base_ / "outside.txt", "secret");
        writeFile(base_ / "outside.xml", "secret");
        fs::create_symlink(base_ / "outside.txt", root_ / "escape.txt");
        fs::create_symlink(base_ / "outside.xml", root_ / "escape.xml");
        fs::create_directory_symlink(base_, root_ / "up");
        fs::create_symlink(root_ / "inside.txt", root_ / "alias.txt");
        ASSERT_TRUE(server_.start(root_.string(), "127.0.0.1", 0, &log_));
        ASSERT_GT(server_.port(), 0);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
        client_->set_url_encode(false);
    }
    void TearDown() override {
        client_.reset();
        server_.stop();
        fs::remove_all(base_);
    }

    // Status and body of one GET, sent with the path exactly as written.
    std::pair<int, std::string> get(const std::string& path) {
        auto res = client_->Get(path.c_str());
        if (!res) return {-1, ""};
        return {res->status, res->body};
    }

    fs::path base_, root_;
    std::ostringstream log_;
    kzv::ContentServer server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(ContentServerTest, ServesFilesWithTheirTypes) {
    struct Case {
        std::string path, body, type;
    };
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
    EXPECT_EQ(res->get_header_value("Content-Length"), "8");
    EXPECT_TRUE(res->body.empty());
}

TEST_F(ContentServerTest, MissingDocumentsGetTheSiteInfoPageOtherFilesGet404) {
    for (std::string path : {"/Fieldwork/account.xml", "/nowhere/LoadText.txt", "/X.XML"}) {
        SCOPED_TRACE(path);
        auto [status, body] = get(path);
        EXPECT_EQ(status, 200);
        EXPECT_NE(body.find("site-info"), std::string::npos);
    }
    for (std::string path : {"/promo/missing.png", "/missing.gif", "/promo", "/", "/xml"}) {
        SCOPED_TRACE(path);
        auto [status, body] = get(path);
        EXPECT_EQ(status, 404);
        EXPECT_EQ(body.find("site-info"), std::string::npos);
    }
}

TEST_F(ContentServerTest, PathsLeavingTheRootGet404EvenForDocuments) {
    const std::string absolute = (base_ / "outside.txt").string();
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
        EXPECT_EQ(body.find("site-info"), std::string::npos);
    }
}

TEST_F(ContentServerTest, ConnectivityCheckAnswers204) {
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
    siteInfo << "GET /Fieldwork/account.xml 200 " << std::string_view(kzv::kSiteInfoPage).size();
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
    EXPECT_FALSE(first.start(root.string(), "127.0.0.1", 0, nullptr));
    kzv::ContentServer second;
    EXPECT_FALSE(second.start(root.string(), "127.0.0.1", first.port(), nullptr));

    const int port = first.port();
    first.stop();
    first.stop();
    EXPECT_EQ(first.port(), 0);
    EXPECT_TRUE(second.start(root.string(), "127.0.0.1", port, nullptr));
}

}  // namespace
