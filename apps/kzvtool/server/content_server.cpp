#include "apps/kzvtool/server/content_server.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>

#include "apps/kzvtool/server/served_path.h"

namespace kzv {

namespace fs = std::filesystem;

namespace {

// Request paths arrive percent-decoded and may hold anything; the log gets them escaped.
std::string printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x21 || c >= 0x7f || c == '\\') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buf).str();
    return true;
}

}  // namespace

struct ContentServer::Impl {
    httplib::Server server;
    std::thread thread;
    fs::path root;
    std::ostream* accessLog = nullptr;
    std::mutex logMutex;
    int port = 0;
    bool running = false;
    std::atomic<bool> listenEnded = false;

    void handle(const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/generate_204") {
            res.status = 204;
            return;
        }
        auto file = resolveServedPath(root, req.path);
        if (!file) {
            res.status = 404;
            return;
        }
        std::error_code ec;
        std::string body;
        if (fs::is_regular_file(*file, ec) && readFile(*file, body)) {
            res.status = 200;
            res.set_content(std::move(body), std::string(contentTypeFor(req.path)).c_str());
            return;
        }
        if (!fs::exists(*file, ec) && isDocumentPath(req.path)) {
            res.status = 200;
            res.set_content(kSiteInfoPage, "text/html; charset=utf-8");
            return;
        }
        res.status = 404;
    }

    void log(const httplib::Request& req, const httplib::Response& res) {
        if (!accessLog) return;
        std::size_t bytes = req.method == "HEAD" ? 0 : res.body.size();
        std::lock_guard lock(logMutex);
        *accessLog << printable(req.method) << ' ' << printable(req.path) << ' ' << res.status
                   << ' ' << bytes << std::endl;
    }
};

ContentServer::ContentServer() = default;

ContentServer::~ContentServer() {
    stop();
}

bool ContentServer::start(std::string root, std::string bind, int port, std::ostream* accessLog) {
    if (impl_ && impl_->running) return false;
    std::error_code ec;
    fs::path canonical = fs::canonical(root, ec);
    if (ec || !fs::is_directory(canonical, ec)) return false;

    impl_ = std::make_unique<Impl>();
    Impl& s = *impl_;
    s.root = canonical;
    s.accessLog = accessLog;
    // The library's default also sets SO_REUSEPORT, which would let a second server share the
    // port silently; a port in use must make start() fail instead.
    s.server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.server.set_keep_alive_timeout(1);
    s.server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "GET" || req.method == "HEAD")
            return httplib::Server::HandlerResponse::Unhandled;
        res.status = 405;
        res.set_header("Allow", "GET, HEAD");
        return httplib::Server::HandlerResponse::Handled;
    });
    // HEAD requests reach the GET handler; the library sends their headers without the body.
    s.server.Get(".*",
                 [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res); });
    s.server.set_logger(
        [&s](const httplib::Request& req, const httplib::Response& res) { s.log(req, res); });

    if (port == 0) {
        s.port = s.server.bind_to_any_port(bind);
        if (s.port <= 0) {
            impl_.reset();
            return false;
        }
    } else {
        if (!s.server.bind_to_port(bind, port)) {
            impl_.reset();
            return false;
        }
        s.port = port;
    }
    s.running = true;
    s.thread = std::thread([&s] {
        s.server.listen_after_bind();
        s.listenEnded = true;
    });
    // A stop() that came before the accept loop is up would be lost, so wait for it.
    while (!s.server.is_running() && !s.listenEnded) std::this_thread::yield();
    if (s.listenEnded) {
        s.thread.join();
        impl_.reset();
        return false;
    }
    return true;
}

int ContentServer::port() const {
    return impl_ && impl_->running ? impl_->port : 0;
}

void ContentServer::stop() {
    if (!impl_ || !impl_->running) return;
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->running = false;
    impl_->port = 0;
}

}  // namespace kzv
