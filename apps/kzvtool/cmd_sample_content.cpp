// kzvtool sample-content DIR --server URL [--game-id ID] [--force]: writes the sample publisher
// content (shipped files under DIR/streaming, the server's files under DIR/server). A folder
// that holds anything is only written with --force, which replaces DIR/streaming and
// DIR/server whole; the file-system root is never a target.

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "apps/kzvtool/commands.h"
#include "apps/kzvtool/content/sample_content.h"
#include "apps/kzvtool/sample_target.h"
#include "startup/cipher/pass_phrase.h"

namespace kzv {

namespace {

int usage(std::ostream& err) {
    err << "usage: kzvtool sample-content DIR --server URL [--game-id ID] [--force]\n";
    return 2;
}

}  // namespace

// Returns an empty string when writing may go ahead, otherwise the reason to refuse. The root test
// comes before `force` is looked at, so --force cannot get past it.
std::string sampleContentRefusal(const std::filesystem::path& dir, bool force) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolving links and ".." first lets a path such as "/usr/.." be recognised as the root,
    // which comparing the typed text would miss. The weak form also accepts a folder that does not
    // exist yet.
    fs::path resolved = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (ec) return "cannot resolve " + dir.string() + ": " + ec.message();
    if (resolved == resolved.root_path()) return "refusing to write into the file-system root";
    // A target that does not exist holds nothing to lose, so it needs no --force.
    if (!fs::exists(resolved, ec)) return {};
    if (!fs::is_directory(resolved, ec)) return dir.string() + " is not a folder";
    if (!force && !fs::is_empty(resolved, ec))
        return dir.string() + " is not empty; --force replaces its streaming and server folders";
    if (ec) return "cannot read " + dir.string() + ": " + ec.message();
    return {};
}

namespace {}  // namespace

int cmdSampleContent(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    SampleContentOptions options;
    options.site.gameId = std::string(kDefaultGameId);
    bool haveServer = false;
    bool force = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--force") {
            force = true;
        } else if (a == "--server" && i + 1 < args.size()) {
            // The value is taken whatever it looks like. If --server is the last word, the length
            // test fails and the word falls through to the usage branch.
            options.site.serverUrl = args[++i];
            haveServer = true;
        } else if (a == "--game-id" && i + 1 < args.size()) {
            options.site.gameId = args[++i];
        } else if (!a.starts_with("--") && options.dir.empty()) {
            // Only the first plain word is the folder; a second one finds `dir` filled and ends in
            // usage.
            options.dir = a;
        } else {
            return usage(err);
        }
    }
    // haveServer tells a missing option from an empty URL: the first is a usage error, the second
    // goes on to the URL check.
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
    // The disk is looked at only once the arguments are accepted, so a bad command line gives 2
    // even when the folder would be refused too.
    if (std::string why = sampleContentRefusal(options.dir, force); !why.empty()) {
        err << "kzvtool sample-content: " << why << "\n";
        return 1;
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
    // The flush makes a summary that cannot be written count as a failure, although the files are
    // already in place by then.
    return out.flush() ? 0 : 1;
}

}  // namespace kzv
