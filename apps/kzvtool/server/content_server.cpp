/*
 * Serves files over HTTP from one thread that runs an epoll loop. Starting binds the socket, then
 * hands the state to the thread; stopping wakes the loop through an eventfd, joins it and only
 * then destroys the state, which closes the descriptors. Each accepted connection collects bytes,
 * has complete heads parsed off the front, and gets its answer queued as a text buffer, a file or
 * both. Sending goes as far as the socket allows, and the epoll interest then switches between
 * reading and writing. The connection map belongs to the loop thread while it runs.
 */
#include "apps/kzvtool/server/content_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "apps/kzvtool/server/request_head.h"
#include "apps/kzvtool/server/served_path.h"

namespace kzv {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Request paths arrive percent-decoded and may hold anything; the log gets them escaped.
std::string printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        // A space (0x20) is escaped as well, so a path cannot split the blank-separated log line;
        // a line feed comes out as %0A. The unsigned type keeps c >> 4 within 0 to 15 for bytes of
        // 0x80 and up.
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

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Status";
    }
}

// Bodies up to this size go out in the same write as their head.
constexpr std::size_t kInlineBody = 32 * 1024;
constexpr std::size_t kReadChunk = 16 * 1024;

// Accepts -1, so the destructor and the error paths need not know which descriptors were opened.
void closeQuietly(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace

struct ContentServer::Impl {
    // One client's state. An answer is the buffer followed by the file, and the next request is
    // parsed only when both have gone out. The element dies in drop, so a reference to it must not
    // be used after drop or after a flush that returned false.
    struct Connection {
        int fd = -1;
        std::string in;   // Received, not yet answered.
        std::string out;  // Head (and small body) still to send.
        std::size_t outSent = 0;
        int file = -1;  // Body still to send from this file.
        off_t fileOffset = 0;
        std::size_t fileLeft = 0;
        bool closeAfter = false;  // After the current answer.
        // Moved on by accept, by each successful send and by a finished answer, but not by
        // received bytes: a client that trickles a head still runs out of time.
        Clock::time_point deadline;
        // The mask last given to epoll, which lets updateInterest skip the system call when
        // nothing changes.
        std::uint32_t events = 0;
    };

    fs::path root;
    std::ostream* accessLog = nullptr;
    ServerLimits limits;
    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    int spareFd = -1;  // Given up to accept and refuse a connection when out of descriptors.
    int port = 0;
    bool running = false;
    std::thread thread;
    std::map<int, Connection> connections;

    // Runs after stop has joined the thread, or when listenOn failed before a thread existed, so
    // nothing else uses these descriptors.
    ~Impl() {
        for (auto& [fd, c] : connections) {
            closeQuietly(c.file);
            closeQuietly(fd);
        }
        closeQuietly(listenFd);
        closeQuietly(epollFd);
        closeQuietly(wakeFd);
        closeQuietly(spareFd);
    }

    // On failure the descriptors opened so far stay in their fields, and the destructor closes
    // them.
    bool listenOn(const std::string& bind, int wanted) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(wanted));
        // Takes a dotted IPv4 address only; a host name such as "localhost" fails here.
        if (inet_pton(AF_INET, bind.c_str(), &address.sin_addr) != 1) return false;
        listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listenFd < 0) return false;
        // No SO_REUSEPORT: a second server on the same port must fail to start.
        int yes = 1;
        // Lets a restarted server bind while connections of the previous one linger in TIME_WAIT.
        setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        socklen_t size = sizeof address;
        if (::bind(listenFd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listenFd, 1024) != 0 ||
            getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return false;
        // For a wanted port of 0 this is the one the kernel picked, as read back by getsockname.
        port = ntohs(address.sin_port);
        epollFd = epoll_create1(EPOLL_CLOEXEC);
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // A missing spare descriptor is not fatal: acceptAll tests for it before use.
        if (epollFd < 0 || wakeFd < 0) return false;
        return watch(listenFd, EPOLLIN, EPOLL_CTL_ADD) && watch(wakeFd, EPOLLIN, EPOLL_CTL_ADD);
    }

    // Registers without EPOLLET, so a socket with unread bytes is reported again. service depends
    // on this when it stops reading early.
    bool watch(int fd, std::uint32_t events, int op) const {
        epoll_event e{};
        e.events = events;
        e.data.fd = fd;
        return epoll_ctl(epollFd, op, fd, &e) == 0;
    }

    void run() {
        epoll_event ready[256];
        for (;;) {
            // The 200 ms limit makes expire run even when no socket has news. An interrupted wait
            // gives -1, which skips the event loop below and goes on to expire.
            int n = epoll_wait(epollFd, ready, 256, 200);
            if (n < 0 && errno != EINTR) return;
            for (int i = 0; i < n; ++i) {
                int fd = ready[i].data.fd;
                // Leaves at once, even with events pending; the open connections are closed by the
                // destructor.
                if (fd == wakeFd) return;
                if (fd == listenFd) {
                    acceptAll();
                    continue;
                }
                auto it = connections.find(fd);
                if (it == connections.end()) continue;
                // These two are reported whether asked for or not. A client that has merely
                // finished sending shows up as EPOLLRDHUP instead and goes on to service.
                if (ready[i].events & (EPOLLERR | EPOLLHUP)) {
                    drop(it->second);
                    continue;
                }
                service(it->second, ready[i].events);
            }
            // Comes after the batch, so connections that just made progress have their new
            // deadline by now.
            expire();
        }
    }

    void acceptAll() {
        for (;;) {
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            // An empty queue (EAGAIN) and other errors end the round; the listening socket is
            // reported again if connections still wait.
            if (fd < 0) {
                if ((errno == EMFILE || errno == ENFILE) && spareFd >= 0) {
                    // Out of descriptors: take the connection off the queue and close it, or
                    // the listening socket stays ready and the loop spins.
                    ::close(spareFd);
                    int refused = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                    closeQuietly(refused);
                    // If this fails the field holds -1, and the next shortage ends in the return
                    // below instead of another refusal.
                    spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                    continue;
                }
                return;
            }
            // Checked before the connection enters the map, so the map never grows past the limit.
            if (connections.size() >= limits.maxConnections) {
                static constexpr std::string_view kBusy =
                    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                    "Connection: close\r\nRetry-After: 1\r\n\r\n";
                ssize_t ignored = ::send(fd, kBusy.data(), kBusy.size(), MSG_NOSIGNAL);
                (void)ignored;
                ::close(fd);
                continue;
            }
            int yes = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            // drop erases the entry on this same thread, so a descriptor number used again starts
            // from a fresh element.
            Connection& c = connections[fd];
            c.fd = fd;
            c.deadline = Clock::now() + limits.headDeadline;
            c.events = EPOLLIN | EPOLLRDHUP;
            if (!watch(fd, c.events, EPOLL_CTL_ADD)) drop(c);
        }
    }

    // Finishes the pending answer first, then reads, then answers what is buffered. When flush
    // returns false c no longer exists, hence the immediate return.
    void service(Connection& c, std::uint32_t events) {
        if (events & EPOLLOUT) {
            if (!flush(c)) return;
        }
        if (events & (EPOLLIN | EPOLLRDHUP)) {
            // The read size equals the head limit: a pass that starts with at most 16 KiB buffered
            // ends with at most 32 KiB.
            char buffer[kReadChunk];
            for (;;) {
                ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    c.in.append(buffer, static_cast<std::size_t>(n));
                    // Pipelined requests beyond one head's worth wait in the socket.
                    if (c.in.size() > kMaxHeadBytes) break;
                    continue;
                }
                if (n == 0) {
                    // The client is done sending; what it sent is still answered.
                    c.closeAfter = true;
                    if (c.in.empty() && idle(c)) return drop(c);
                    break;
                }
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                return drop(c);
            }
        }
        // Also needed after a write event alone: requests already buffered bring no new read
        // event, so they would otherwise wait until the deadline.
        answerReady(c);
    }

    bool idle(const Connection& c) const { return c.out.size() == c.outSent && c.file < 0; }

    // Answers every complete request in order while the previous answer has gone out.
    void answerReady(Connection& c) {
        // With two 40-byte requests buffered, the first round removes 40 bytes and answers, and
        // the second handles the rest. If the first answer blocks, idle turns false, the loop ends
        // and the second request waits for the write event.
        while (idle(c)) {
            if (c.in.empty()) {
                if (c.closeAfter) return drop(c);
                break;
            }
            HeadParse p = parseRequestHead(c.in);
            if (p.state == HeadParse::State::Incomplete) {
                // The client has finished sending, so this head can never be completed.
                if (c.closeAfter) return drop(c);
                break;
            }
            if (p.state == HeadParse::State::Bad) {
                // After a malformed head there is no telling where the next request begins, so the
                // rest is discarded and the connection closes.
                c.in.clear();
                queue(c, p.status, "", {}, nullptr, true);
                logLine("-", "-", p.status, 0);
            } else {
                // The head owns its strings, so the consumed bytes can go before the answer is
                // built.
                c.in.erase(0, p.length);
                answer(c, p.head);
            }
            if (!flush(c)) return;
        }
        updateInterest(c);
    }

    void answer(Connection& c, const RequestHead& head) {
        const bool headOnly = head.method == "HEAD";
        // Body bytes are not read; on a connection kept open they would be parsed as the next
        // request.
        const bool close = !head.keepAlive || head.hasBody;
        if (head.method != "GET" && !headOnly) {
            queue(c, 405, "", {}, "Allow: GET, HEAD\r\n", true);
            return logLine(head.method, head.path, 405, 0);
        }
        if (head.path == "/generate_204") {
            queue(c, 204, "", {}, nullptr, close);
            return logLine(head.method, head.path, 204, 0);
        }
        // A refused path has no value and falls through to 404, even when it ends in ".xml".
        auto file = resolveServedPath(root, head.path);
        if (file) {
            // O_NONBLOCK keeps the open from hanging on a FIFO without a writer, which would stall
            // every client. The type is then checked on the open descriptor, not on a path that
            // may change in between.
            int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            struct stat info {};
            if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
                auto size = static_cast<std::size_t>(info.st_size);
                std::string type(contentTypeFor(head.path));
                queueFile(c, fd, size, type, headOnly, close);
                return logLine(head.method, head.path, 200, headOnly ? 0 : size);
            }
            closeQuietly(fd);
            std::error_code ec;
            // Only a document that is absent gets the page; a folder named "a.xml" exists and
            // therefore gets 404.
            if (!fs::exists(*file, ec) && isDocumentPath(head.path)) {
                std::string_view page = kSiteInfoPage;
                queue(c, 200, "text/html; charset=utf-8", page, nullptr, close, headOnly);
                return logLine(head.method, head.path, 200, headOnly ? 0 : page.size());
            }
        }
        queue(c, 404, "", {}, nullptr, close);
        logLine(head.method, head.path, 404, 0);
    }

    static std::string headText(int status, std::string_view type, std::size_t length,
                                const char* extra, bool close) {
        std::string h = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
        if (!type.empty()) h += "Content-Type: " + std::string(type) + "\r\n";
        // A 204 answer carries no length. For HEAD the length is that of the body a GET would get.
        if (status != 204) h += "Content-Length: " + std::to_string(length) + "\r\n";
        // Appended as it stands, so it must end with its own line break.
        if (extra) h += extra;
        h += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        return h;
    }

    void queue(Connection& c, int status, std::string_view type, std::string_view body,
               const char* extra, bool close, bool headOnly = false) {
        // Replaces the buffer, so it may run only when the previous answer has gone out;
        // answerReady checks that.
        c.out = headText(status, type, body.size(), extra, close);
        if (!headOnly) c.out += body;
        c.outSent = 0;
        // The flag is only ever switched on: an answer that allows keep-alive does not undo an
        // earlier decision to close.
        c.closeAfter = c.closeAfter || close;
    }

    // Takes over fd. HEAD, empty and small files close it before returning; a larger one leaves it
    // in c.file, to be closed by flush or drop.
    void queueFile(Connection& c, int fd, std::size_t size, const std::string& type, bool headOnly,
                   bool close) {
        c.out = headText(200, type, size, nullptr, close);
        c.outSent = 0;
        c.closeAfter = c.closeAfter || close;
        if (headOnly || size == 0) return closeQuietly(fd);
        if (size <= kInlineBody) {
            // One write for head and body: a small answer never waits on a second segment.
            std::size_t at = c.out.size();
            // A 100-byte head and a 2000-byte file give a 2100-byte buffer, with the file read in
            // from offset 100.
            c.out.resize(at + size);
            std::size_t got = 0;
            while (got < size) {
                ssize_t n =
                    ::pread(fd, c.out.data() + at + got, size - got, static_cast<off_t>(got));
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            ::close(fd);
            // A file that shrank while read: the promised length cannot be kept.
            if (got < size) c.closeAfter = true, c.out.resize(at + got);
            return;
        }
        // From 32769 bytes up the body stays on disk and flush sends it after the head.
        c.file = fd;
        c.fileOffset = 0;
        c.fileLeft = size;
    }

    // Sends what it can; false when the connection is gone.
    bool flush(Connection& c) {
        while (c.outSent < c.out.size()) {
            // Holds back a partly filled packet so that the head can travel with the first bytes
            // of the file.
            int more = c.file >= 0 ? MSG_MORE : 0;
            ssize_t n = ::send(c.fd, c.out.data() + c.outSent, c.out.size() - c.outSent,
                               MSG_NOSIGNAL | more);
            if (n > 0) {
                c.outSent += static_cast<std::size_t>(n);
                c.deadline = Clock::now() + limits.sendStall;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // True means the connection is alive, not that all was sent; the loop resumes at the
            // write event.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return updateInterest(c), true;
            drop(c);
            return false;
        }
        while (c.file >= 0 && c.fileLeft > 0) {
            // sendfile advances fileOffset itself, so only the remaining count is adjusted here.
            // Each call is capped at 1 MiB.
            ssize_t n =
                ::sendfile(c.fd, c.file, &c.fileOffset, std::min<std::size_t>(c.fileLeft, 1 << 20));
            if (n > 0) {
                c.fileLeft -= static_cast<std::size_t>(n);
                c.deadline = Clock::now() + limits.sendStall;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return updateInterest(c), true;
            // The file shrank, or the peer went: the promised length cannot be kept.
            drop(c);
            return false;
        }
        if (c.file >= 0) {
            ::close(c.file);
            // Makes idle true again and keeps drop from closing the same descriptor twice.
            c.file = -1;
        }
        c.out.clear();
        c.outSent = 0;
        if (c.closeAfter) {
            drop(c);
            return false;
        }
        // The answer is out, so the time allowed for the next request head starts now.
        c.deadline = Clock::now() + limits.headDeadline;
        return true;
    }

    // While an answer is pending, reading is not watched, so a client that sends requests without
    // taking answers is held back by TCP.
    void updateInterest(Connection& c) {
        std::uint32_t wanted = idle(c) ? (EPOLLIN | EPOLLRDHUP) : EPOLLOUT;
        if (wanted != c.events && watch(c.fd, wanted, EPOLL_CTL_MOD)) c.events = wanted;
    }

    void expire() {
        const auto now = Clock::now();
        // Collected first because drop erases from the map, which would invalidate the iterator of
        // the loop above.
        std::vector<int> late;
        for (auto& [fd, c] : connections)
            if (c.deadline <= now) late.push_back(fd);
        for (int fd : late) {
            Connection& c = connections[fd];
            // A 408 goes only to a client with part of a head buffered. In the middle of an answer
            // it would land inside the body, and a quiet keep-alive connection is simply closed.
            if (idle(c) && !c.in.empty()) {
                // A head that never finished: say so, best effort, then close.
                std::string h = headText(408, "", 0, nullptr, true);
                ssize_t ignored = ::send(fd, h.data(), h.size(), MSG_NOSIGNAL);
                (void)ignored;
            }
            drop(c);
        }
    }

    void drop(Connection& c) {
        // Copied because erase at the end destroys c.
        int fd = c.fd;
        // Unread bytes at close make the kernel send a reset, which can destroy an error answer
        // the client has not read yet; what has arrived is read and thrown away first.
        char sink[4096];
        // At most 64 reads of 4096 bytes, 256 KiB in all, so a fast sender cannot hold up the
        // loop.
        for (int i = 0; i < 64 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
        }
        closeQuietly(c.file);
        epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        connections.erase(fd);
    }

    void logLine(std::string_view method, std::string_view path, int status,
                 std::size_t bytes) const {
        if (!accessLog) return;
        *accessLog << printable(method) << ' ' << printable(path) << ' ' << status << ' ' << bytes
                   << '\n';
        accessLog->flush();
    }
};

// Defined here, like the destructor, because unique_ptr needs the complete Impl to destroy it.
ContentServer::ContentServer() = default;

ContentServer::~ContentServer() {
    stop();
}

bool ContentServer::start(std::string root, std::string bind, int port, std::ostream* accessLog,
                          ServerLimits limits) {
    // impl_ is used without a lock, so calls to start, port and stop must not overlap.
    if (impl_ && impl_->running) return false;
    std::error_code ec;
    // Must be canonical, since resolveServedPath compares it with resolved paths; with a symlink
    // as root, each file would seem to lie outside.
    fs::path canonical = fs::canonical(root, ec);
    if (ec || !fs::is_directory(canonical, ec)) return false;
    if (port < 0 || port > 65535) return false;

    // Becomes impl_ only once it listens; a failed start just destroys this local object.
    auto impl = std::make_unique<Impl>();
    impl->root = canonical;
    impl->accessLog = accessLog;
    impl->limits = limits;
    if (!impl->listenOn(bind, port)) return false;
    impl->running = true;
    impl_ = std::move(impl);
    // The thread keeps a plain pointer, which stays valid because stop joins before it resets
    // impl_.
    impl_->thread = std::thread([s = impl_.get()] { s->run(); });
    return true;
}

int ContentServer::port() const {
    return impl_ && impl_->running ? impl_->port : 0;
}

void ContentServer::stop() {
    if (!impl_ || !impl_->running) return;
    std::uint64_t one = 1;
    // Makes wakeFd readable, which ends run at its next wait instead of leaving the join below
    // blocked.
    ssize_t ignored = ::write(impl_->wakeFd, &one, sizeof one);
    (void)ignored;
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_.reset();
}

}  // namespace kzv
