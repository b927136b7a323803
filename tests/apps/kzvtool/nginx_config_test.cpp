// deploy/nginx.conf serves the sample tree with the content server's behaviour. Runs Debian's
// nginx in the foreground on 127.0.0.1 with everything it writes inside a temporary folder.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "apps/kzvtool/content/documents.h"
#include "apps/kzvtool/content/sample_content.h"
#include "startup/cipher/string_cipher.h"

// POSIX leaves this declaration to the program. It hands the test's own environment to nginx.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kNginx = "/usr/sbin/nginx";
const std::string kPass = "Nginx4Test7Pass2";

// Gives an empty string when the file can't be opened; SetUp relies on that to notice a missing
// configuration.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The search resumes behind the inserted text, so a replacement that contains the pattern isn't
// expanded again: a to aa turns aba into aabaa. The pattern must not be empty, since that matches
// everywhere and the loop would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
    return s;
}

// Binding to port 0 lets the kernel choose a port, which getsockname then reports. The socket is
// closed before returning so that nginx can bind the same number.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// SetUp writes the sample tree, fills in the configuration template, starts nginx and waits for an
// answer. pid_ is above zero only while there is a child to stop and reap.
class NginxConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip leaves dir_ empty and pid_ zero; TearDown still runs and depends on both.
        if (!fs::exists(kNginx)) GTEST_SKIP() << kNginx << " is not installed";
        dir_ = fs::temp_directory_path() / ("kzv_nginx_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "run");
        port_ = freePort();
        // The address contains the port, so the port has to be picked before the tree is written.
        site_ = {"http://127.0.0.1:" + std::to_string(port_), "Fieldwork"};
        std::string error;
        ASSERT_TRUE(kzv::writeSampleContent({dir_ / "tree", site_, kPass}, nullptr, &error))
            << error;
        std::ofstream(dir_ / "outside.txt") << "secret";
        // A link inside the served root to a file outside it; the test expects a request for it to
        // end in 404.
        fs::create_symlink(dir_ / "outside.txt", dir_ / "tree" / "server" / "escape.txt");

        // Tests run from the project's root (see tests/CMakeLists.txt), whatever the build's
        // compiler made of __FILE__.
        const fs::path conf = fs::current_path() / "deploy" / "nginx.conf";
        std::string text = readFile(conf);
        ASSERT_FALSE(text.empty()) << conf;
        text = replaceAll(text, "@ROOT@", (dir_ / "tree" / "server").string());
        text = replaceAll(text, "@PORT@", std::to_string(port_));
        text = replaceAll(text, "@RUNDIR@", (dir_ / "run").string());
        // Started by root, nginx would otherwise run its workers under an unprivileged account.
        // For other users the placeholder simply disappears.
        text = replaceAll(text, "@USER@", geteuid() == 0 ? "user root;" : "");
        std::ofstream(dir_ / "nginx.conf") << text;

        // argv keeps only pointers into these strings, so they must outlive the spawn call.
        const std::string prefix = (dir_ / "run").string(),
                          confPath = (dir_ / "nginx.conf").string();
        // With the daemon turned off nginx stays a direct child, so pid_ is the process to poll,
        // signal and wait for.
        const char* argv[] = {kNginx,           "-p", prefix.c_str(), "-c",
                              confPath.c_str(), "-g", "daemon off;",  nullptr};
        ASSERT_EQ(posix_spawn(&pid_, kNginx, nullptr, nullptr, const_cast<char**>(argv), environ),
                  0);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        // Paths go out exactly as written, so that sequences such as %2e%2e and %00 reach nginx
        // unchanged.
        client_->set_url_encode(false);
        // nginx needs a moment to bind; give up after a few seconds of attempts.
        for (int attempt = 0; attempt < 200; ++attempt) {
            // A response of whatever status ends the wait. 200 attempts with 20 ms pauses make
            // about 4 seconds, plus the time of the requests.
            if (client_->Get("/generate_204")) return;
            int status = 0;
            // WNOHANG returns 0 while nginx runs. Once it returns the pid the child is reaped, so
            // pid_ is cleared to keep stopNginx from signalling it.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                FAIL() << "nginx exited: " << readFile(dir_ / "run" / "error.log");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        FAIL() << "nginx did not answer: " << readFile(dir_ / "run" / "error.log");
    }

    // Stops nginx gracefully, so that its access log is complete.
    void stopNginx() {
        // Makes a second call harmless, as when TearDown follows a test that already stopped
        // nginx. kill with pid 0 would signal the test's whole process group.
        if (pid_ <= 0) return;
        kill(pid_, SIGQUIT);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    void TearDown() override {
        client_.reset();
        stopNginx();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    fs::path dir_;
    int port_ = 0;
    pid_t pid_ = 0;
    kzv::SampleSite site_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(NginxConfigTest, ServesTheSampleTreeLikeTheContentServer) {
    auto global = client_->Get(("/" + site_.globalPath()).c_str());
    ASSERT_TRUE(global);
    EXPECT_EQ(global->status, 200);
    // nginx hands out the encrypted file as stored; decrypting the body must give the document
    // built for the same site.
    EXPECT_EQ(StringCipher::Decrypt(global->body, kPass), kzv::globalDocument(site_));
    auto account = client_->Head(("/" + site_.accountPath()).c_str());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->status, 200);
    EXPECT_TRUE(account->body.empty());

    const auto& promo = kzv::samplePromotions().front();
    auto gif = client_->Get(("/" + kzv::SampleSite::gifPath(promo)).c_str());
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->status, 200);
    EXPECT_EQ(gif->get_header_value("Content-Type"), "image/gif");
    EXPECT_EQ(gif->body, readFile(dir_ / "tree" / "server" / kzv::SampleSite::gifPath(promo)));

    // A missing document under config is answered with 200 and a fallback page containing
    // site-info, not with 404.
    auto missingDoc = client_->Get("/config/Fieldwork/nothing.xml");
    ASSERT_TRUE(missingDoc);
    EXPECT_EQ(missingDoc->status, 200);
    EXPECT_NE(missingDoc->body.find("site-info"), std::string::npos);

    // A missing picture, plain and encoded climbs out of the root, the symbolic link and an
    // encoded NUL. None may yield the outside file or the fallback page, not even the last, which
    // ends in .xml.
    for (std::string path : {"/promo/icons/none.png", "/../outside.txt", "/%2e%2e/outside.txt",
                             "/config/../../outside.txt", "/escape.txt", "/a%00.xml"}) {
        SCOPED_TRACE(path);
        auto res = client_->Get(path.c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
        EXPECT_EQ(res->body.find("secret"), std::string::npos);
        EXPECT_EQ(res->body.find("site-info"), std::string::npos);
    }

    auto check = client_->Get("/generate_204");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->status, 204);
    auto post = client_->Post(("/" + site_.globalPath()).c_str(), "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);

    // The log is read only after nginx has exited, when its entries have been written out.
    client_.reset();
    stopNginx();
    const std::string log = readFile(dir_ / "run" / "access.log");
    // Entries hold method, path, status and body bytes sent, hence 0 for the HEAD request despite
    // its 200.
    EXPECT_NE(
        log.find("GET /" + site_.globalPath() + " 200 " + std::to_string(global->body.size())),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("HEAD /" + site_.accountPath() + " 200 0"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /generate_204 204 0"), std::string::npos) << log;
}

}  // namespace
