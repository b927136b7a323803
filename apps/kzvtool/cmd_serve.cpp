// kzvtool serve DIR --port P [--bind ADDR]: serves a content folder until SIGINT or SIGTERM,
// with the access log on standard output.

#include <csignal>
#include <ostream>
#include <string>

#include "apps/kzvtool/commands.h"
#include "apps/kzvtool/server/content_server.h"

namespace kzv {

namespace {

bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

int cmdServe(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    std::string dir;
    std::string bind = "127.0.0.1";
    int port = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--port" || a == "--bind") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--bind") {
                bind = v;
            } else if (!parsePort(v, port)) {
                err << "kzvtool serve: bad port " << v << "\n";
                return 2;
            }
        } else if (!a.starts_with("--") && dir.empty()) {
            dir = a;
        } else {
            err << "usage: kzvtool serve DIR --port P [--bind 127.0.0.1]\n";
            return 2;
        }
    }
    if (dir.empty() || port < 0) {
        err << "usage: kzvtool serve DIR --port P [--bind 127.0.0.1]\n";
        return 2;
    }

    // The signals are blocked before the server's threads exist, so they inherit the mask and
    // only the sigwait below ever takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);

    ContentServer server;
    if (!server.start(dir, bind, port, &out)) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        err << "kzvtool serve: cannot serve " << dir << " on " << bind << ":" << port << "\n";
        return 1;
    }
    err << "kzvtool serve: " << dir << " on http://" << bind << ":" << server.port() << "/\n";
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return 0;
}

}  // namespace kzv
