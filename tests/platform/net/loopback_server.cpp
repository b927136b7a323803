/*
 * Serves canned or deliberately broken HTTP answers to tests over loopback sockets. The
 * constructor opens the listening socket and starts one accept thread, which hands each accepted
 * connection to a thread of its own; that thread reads the request head, copies the matching route
 * and writes the answer. The route table and the counters are shared between the test's thread and
 * the connection threads under one mutex, while an atomic flag ends the loops. Destruction raises
 * the flag, joins the accept thread, then the connection threads, and closes the listening socket
 * last.
 */
#include "tests/platform/net/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

namespace fw::test {

namespace {

// Binding to port 0 makes the kernel pick a free port, which getsockname then reads back. On
// failure the result is -1 and `port` keeps its old value.
int bindLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

bool sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send may take fewer bytes than offered, so the loop resumes at `sent`. MSG_NOSIGNAL
        // turns a write to a closed peer into an error return instead of a SIGPIPE that would end
        // the test process.
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listenFd_ = bindLoopback(port_);
    if (listenFd_ < 0 || listen(listenFd_, 64) != 0) {
        ADD_FAILURE() << "cannot listen on 127.0.0.1";
        return;
    }
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    // The flag must be raised before the joins: the accept loop and the held connections wait for
    // it, and joining them first would block forever.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // Only the server thread adds connections, and it has ended.
    for (auto& connection : connections_) connection.join();
    if (listenFd_ >= 0) close(listenFd_);
}

void LoopbackServer::route(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

std::size_t LoopbackServer::bodyBytesSent(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = sent_.find(path);
    return it == sent_.end() ? 0 : it->second;
}

void LoopbackServer::serve() {
    while (!stop_) {
        pollfd waiting{listenFd_, POLLIN, 0};
        // The 20 ms timeout bounds how long the loop takes to notice `stop_`; a plain blocking
        // accept would wait for a client that may not come.
        if (poll(&waiting, 1, 20) <= 0) continue;
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd >= 0) connections_.emplace_back([this, fd] { answer(fd); });
    }
}

void LoopbackServer::holdUntilStopped() const {
    while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void LoopbackServer::answer(int fd) {
    std::string request;
    char buffer[4096];
    // Stops at the blank line that ends the head. A peer that closes or stays silent for a second
    // ends the reading too, and whatever arrived is used.
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 1000) <= 0) break;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4.
    // With no space, npos + 1 wraps to 0 and the whole text becomes the path.
    std::size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);

    Route route{404, "no such page"};
    {
        // The route is copied under the lock so that a slow or held answer doesn't block other
        // connections or the test's own calls.
        std::lock_guard lock(mutex_);
        ++hits_[path];
        if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    if (route.hang) {
        holdUntilStopped();
        close(fd);
        return;
    }
    auto count = [&](std::size_t bytes) {
        std::lock_guard lock(mutex_);
        sent_[path] += bytes;
    };
    // The full length is announced even for faults: a 10-byte body sent by half promises 10 bytes
    // and delivers 5.
    std::size_t length = route.body.size() + route.extraBytes;
    std::string head =
        "HTTP/1.1 " + std::to_string(route.status) + " " + reason(route.status) + "\r\n";
    if (route.announceLength) head += "Content-Length: " + std::to_string(length) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : route.headers) head += name + ": " + value + "\r\n";
    head += "\r\n";

    switch (route.fault) {
        case Fault::None: {
            if (!sendAll(fd, head + route.body)) break;
            count(route.body.size());
            std::string filler(64 * 1024, 'x');
            // Filler goes out in pieces of up to 64 KiB, so 100000 bytes become 65536 and then
            // 34464, with the stop flag checked between them.
            for (std::size_t left = route.extraBytes; left > 0 && !stop_;) {
                std::size_t n = std::min(left, filler.size());
                if (!sendAll(fd, filler.substr(0, n))) break;
                count(n);
                left -= n;
            }
            break;
        }
        case Fault::DropMidBody:
        case Fault::ShortBody: {
            sendAll(fd, head + route.body.substr(0, route.body.size() / 2));
            count(route.body.size() / 2);
            if (route.fault == Fault::DropMidBody) {
                // A zero linger time makes the close send a reset instead of an orderly end.
                linger reset{1, 0};
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            }
            break;
        }
        case Fault::StallAfterHead:
            sendAll(fd, head);
            holdUntilStopped();
            break;
        case Fault::Drip:
            if (!sendAll(fd, head)) break;
            for (std::size_t i = 0; i < route.body.size() && !stop_; ++i) {
                if (!sendAll(fd, route.body.substr(i, 1))) break;
                count(1);
                // The one-second pause is cut into 10 ms sleeps so that destruction needn't wait
                // out a whole second.
                for (int tick = 0; tick < 100 && !stop_; ++tick)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            break;
    }
    close(fd);
}

int closedPort() {
    int port = 0;
    int fd = bindLoopback(port);
    if (fd >= 0) close(fd);
    return port;
}

}  // namespace fw::test
