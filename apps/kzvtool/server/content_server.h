#pragma once
// The publisher's content server: configuration documents, promotion media and the
// connectivity check, served over HTTP/1.1 from one folder by one background thread.
//
// Only GET and HEAD of regular files under the root are answered. A missing configuration
// document (a path ending in ".xml" or ".txt") gets status 200 and a small HTML page containing
// "site-info", which the game reads as "no document here"; other missing files and any path
// that would leave the root get 404; other methods get 405. `GET /generate_204` answers 204.
//
// Why not cpp-httplib: the library gives each connection a pool thread
// for as long as it is open, so a few slow or idle clients stall everyone else; it drops
// requests pipelined behind the first; it holds a served file whole in memory; and it has no
// bound on connections nor a deadline for a whole request head. This is one epoll loop of
// non-blocking sockets instead: a deadline for each request head and for a stalled reader,
// keep-alive with pipelined requests answered in order, TCP_NODELAY, files sent from disk with
// sendfile, and connections over the bound answered 503 and closed at once. nginx with
// deploy/nginx.conf stays the production server; this one serves development and tests.

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

namespace kzv {

// The page that stands for a missing configuration document.
inline constexpr const char* kSiteInfoPage =
    "<!DOCTYPE html>\n<html><head><title>site-info</title></head>"
    "<body><p class=\"site-info\">site-info: no document at this address.</p></body></html>\n";

struct ServerLimits {
    std::chrono::milliseconds headDeadline{10'000};  // From accept or the last answer.
    std::chrono::milliseconds sendStall{30'000};     // A reader taking nothing for that long.
    std::size_t maxConnections = 512;                // Beyond it: 503 and close.
};

class ContentServer {
  public:
    ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;
    ~ContentServer();  // Stops the server.

    // Serves the folder `root` on `bind`:`port` (port 0 picks a free port) from a background
    // thread. Writes one line "METHOD PATH STATUS BYTES" per request to `accessLog` when it is
    // not null; the stream must outlive the server. False when the root is not a folder, the
    // address cannot be bound, or the server is already running.
    bool start(std::string root, std::string bind, int port, std::ostream* accessLog,
               ServerLimits limits = {});

    int port() const;  // The bound port while running; 0 otherwise.

    // Stops accepting, closes every connection and joins the thread. Safe to call twice.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kzv
