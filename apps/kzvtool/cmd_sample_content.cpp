// kzvtool sample-content DIR --server URL [--game-id ID]: writes the sample publisher content
// (shipped files under DIR/streaming, the server's files under DIR/server).

#include <ostream>
#include <string>

#include "apps/kzvtool/commands.h"
#include "apps/kzvtool/content/sample_content.h"
#include "startup/cipher/pass_phrase.h"

namespace kzv {

namespace {

int usage(std::ostream& err) {
    err << "usage: kzvtool sample-content DIR --server URL [--game-id ID]\n";
    return 2;
}

}  // namespace

int cmdSampleContent(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    SampleContentOptions options;
    options.site.gameId = std::string(kDefaultGameId);
    bool haveServer = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--server" && i + 1 < args.size()) {
            options.site.serverUrl = args[++i];
            haveServer = true;
        } else if (a == "--game-id" && i + 1 < args.size()) {
            options.site.gameId = args[++i];
        } else if (!a.starts_with("--") && options.dir.empty()) {
            options.dir = a;
        } else {
            return usage(err);
        }
    }
    if (options.dir.empty() || !haveServer) return usage(err);
    while (options.site.serverUrl.ends_with('/')) options.site.serverUrl.pop_back();
    if (!validServerUrl(options.site.serverUrl)) {
        err << "kzvtool sample-content: the server URL must be http:// or https:// and a host: "
            << options.site.serverUrl << "\n";
        return 2;
    }
    if (!validGameId(options.site.gameId)) {
        err << "kzvtool sample-content: the game id must be letters, digits, '_' or '-'\n";
        return 2;
    }
    options.passPhrase = cipherPasswords();

    std::vector<std::string> written;
    std::string error;
    if (!writeSampleContent(options, &written, &error)) {
        err << "kzvtool sample-content: " << error << "\n";
        return 1;
    }
    out << "wrote " << written.size() << " files under " << options.dir.string() << " for game "
        << options.site.gameId << ", server " << options.site.serverUrl << "\n";
    return 0;
}

}  // namespace kzv
