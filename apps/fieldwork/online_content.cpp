#include "apps/fieldwork/online_content.h"

#include <ostream>
#include <string>

namespace fw::app {

namespace {

std::string checkUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/generate_204";
}

}  // namespace

OnlineContent prepareContent(harness::RunOptions& o, std::ostream& err) {
    OnlineContent content;
    if (o.contentDir.empty() && o.streamingDir.empty()) {
        o.streamingDir = FW_SAMPLE_CONTENT_DIR "/streaming";
        if (!o.offline && o.serveDir.empty()) o.serveDir = FW_SAMPLE_CONTENT_DIR "/server";
    }
    const int port = FW_SAMPLE_CONTENT_PORT;  // The port the sample documents name.
    // The run sets it on the game after its class-wide state is restored.
    if (o.netCheckUrl.empty()) o.netCheckUrl = checkUrl(port);
    if (!o.serveDir.empty()) {
        content.server = std::make_unique<kzv::ContentServer>();
        if (!content.server->start(o.serveDir, "127.0.0.1", port, nullptr)) {
            err << "fieldwork: cannot serve " << o.serveDir << " on 127.0.0.1:" << port
                << "; running without the content server\n";
            content.server.reset();
        }
    }
    return content;
}

}  // namespace fw::app
