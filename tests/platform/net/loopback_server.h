#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests: each path answers with a
// fixed response, or hangs (reads the request and never answers). One thread serves the
// connections one after another and closes each after its response.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fw::test {

struct Route {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool hang = false;
};

class LoopbackServer {
  public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void route(const std::string& path, Route route);  // Unknown paths answer 404.
    std::string url(const std::string& path) const;    // "http://127.0.0.1:<port>" + path.
    int hits(const std::string& path) const;           // Requests read for path so far.

  private:
    void serve();
    void answer(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::vector<int> hanging_;
    std::thread thread_;
};

// A loopback port that nothing listens on: bound once, then closed.
int closedPort();

}  // namespace fw::test
