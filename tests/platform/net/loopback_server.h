#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests: each path answers with a
// fixed response, or misbehaves as a broken or hostile server would. Every connection is served
// on its own thread and closed after its response.

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fw::test {

// How a route departs from a plain, whole answer.
enum class Fault {
    None,
    DropMidBody,     // Half the announced body, then a connection reset.
    ShortBody,       // Half the announced body, then an orderly close.
    StallAfterHead,  // The head, then nothing until the server stops.
    Drip,            // The head, then one byte of the body a second.
};

struct Route {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool hang = false;  // Reads the request and never answers.
    Fault fault = Fault::None;
    std::size_t extraBytes = 0;  // Filler bytes sent after `body`, as fast as they are taken.
    bool announceLength = true;  // False: no length header, the close ends the body.
};

class LoopbackServer {
  public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void route(const std::string& path, Route route);          // Unknown paths answer 404.
    std::string url(const std::string& path) const;            // "http://127.0.0.1:<port>" + path.
    int hits(const std::string& path) const;                   // Requests read for path so far.
    std::size_t bodyBytesSent(const std::string& path) const;  // Body bytes written for path.

  private:
    void serve();
    void answer(int fd);
    void holdUntilStopped() const;

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::size_t> sent_;
    std::vector<std::thread> connections_;  // Joined by the server thread's owner at the end.
    std::thread thread_;
};

// A loopback port that nothing listens on: bound once, then closed.
int closedPort();

}  // namespace fw::test
