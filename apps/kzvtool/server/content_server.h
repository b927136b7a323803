#pragma once
// The publisher's content server: configuration documents, promotion media and the
// connectivity check, served over HTTP from one folder on a background thread.
//
// Only GET and HEAD of regular files under the root are answered. A missing configuration
// document (a path ending in ".xml" or ".txt") gets status 200 and a small HTML page containing
// "site-info", which the game reads as "no document here"; other missing files and any path
// that would leave the root get 404; other methods get 405. `GET /generate_204` answers 204.

#include <iosfwd>
#include <memory>
#include <string>

namespace kzv {

// The body of the page that stands for a missing configuration document.
inline constexpr const char* kSiteInfoPage =
    "<!DOCTYPE html>\n<html><head><title>site-info</title></head>"
    "<body><p class=\"site-info\">site-info: no document at this address.</p></body></html>\n";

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
    bool start(std::string root, std::string bind, int port, std::ostream* accessLog);

    int port() const;  // The bound port while running; 0 otherwise.

    // Stops accepting, waits for requests in flight and joins the thread. Safe to call twice.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kzv
