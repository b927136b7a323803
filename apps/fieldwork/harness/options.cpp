#include "apps/fieldwork/harness/options.h"

#include "apps/fieldwork/harness/values.h"

namespace fw::harness {

std::string usage() {
    return "usage: fieldwork [--headless] [options]\n"
           "  --content DIR        scenes, templates and build.json (default: the repo's "
           "content/)\n"
           "  --streaming DIR      shipped, read-only content (default: the bundled sample\n"
           "                       content, served on 127.0.0.1 by an embedded content server)\n"
           "  --serve DIR          serve this content-server tree on 127.0.0.1\n"
           "  --net-check URL      address of the game's connectivity check\n"
           "  --offline            no network: the device reports none and nothing is served\n"
           "  --data DIR           persistent data (default with --script: a fresh temporary "
           "folder)\n"
           "  --keep-data          keep that temporary folder at exit (its path is printed)\n"
           "  --step SECONDS       stepped clock per frame (default 1/60)\n"
           "  --platform android|desktop   device profile (default android)\n"
           "  --script FILE        run a scenario script; exit 0 passed, 1 expectation failed,\n"
           "                       2 script error\n"
           "  --dump-state FILE    write the state as JSON at the end\n"
           "  --ad-trace FILE      write every ad request's mediation record as a JSON line\n"
           "  --frame-report FILE  write each frame's main-thread work as a JSON line, with the\n"
           "                       causes of the slow frames and a summary at the end\n"
           "  --frames N | --seconds S     run length without a script (default 30 s)\n"
           "  --autoplay [--level N]       play level N of GamePlay (default: all ten in order)\n"
           "                       with the autopilot; exit 0 when every level completed\n"
           "  --layout-check [--layout-allow FILE]   check every scene's layout at 1280x720,\n"
           "                       1920x1080, 2400x1080 and 1024x768; exit 0 when each scene\n"
           "                       not named in FILE passes\n"
           "  --quiet              do not echo the log\n"
           "  --help               this text\n";
}

std::optional<RunOptions> parseOptions(std::span<const std::string_view> args, std::string& error) {
    RunOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(a) + " needs a value";
                return std::nullopt;
            }
            return std::string(args[++i]);
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--layout-check") {
            o.layoutCheck = true;
        } else if (a == "--level") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = parseNumber(*v);
            if (!n || !n->is<std::int64_t>() || n->number() < 0 || n->number() > 9) {
                error = "--level takes a level index from 0 to 9, got '" + *v + "'";
                return std::nullopt;
            }
            o.level = static_cast<int>(*n->as<std::int64_t>());
        } else if (a == "--keep-data") {
            o.keepData = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--content" || a == "--streaming" || a == "--data" || a == "--script" ||
                   a == "--dump-state" || a == "--serve" || a == "--net-check" ||
                   a == "--ad-trace" || a == "--layout-allow" || a == "--frame-report") {
            auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = std::string(a) + " needs a non-empty value";
                return std::nullopt;
            }
            std::string& target = a == "--content"        ? o.contentDir
                                  : a == "--streaming"    ? o.streamingDir
                                  : a == "--data"         ? o.dataDir
                                  : a == "--script"       ? o.script
                                  : a == "--serve"        ? o.serveDir
                                  : a == "--net-check"    ? o.netCheckUrl
                                  : a == "--ad-trace"     ? o.adTrace
                                  : a == "--layout-allow" ? o.layoutAllow
                                  : a == "--frame-report" ? o.frameReport
                                                          : o.dumpState;
            target = std::move(*v);
        } else if (a == "--step") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = parseNumber(*v);
            if (!n || n->number() <= 0 || n->number() > 1) {
                error = "--step takes seconds in (0, 1], got '" + *v + "'";
                return std::nullopt;
            }
            o.step = n->number();
        } else if (a == "--platform") {
            auto v = value();
            if (!v) return std::nullopt;
            auto p = parsePlatform(*v);
            if (!p) {
                error = "--platform takes android or desktop, got '" + *v + "'";
                return std::nullopt;
            }
            o.platform = *p;
        } else if (a == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = parseNumber(*v);
            if (!n || !n->is<std::int64_t>() || n->number() < 0 ||
                n->number() > static_cast<double>(kMaxRunFrames)) {
                error = "--frames takes a whole number up to " + std::to_string(kMaxRunFrames);
                return std::nullopt;
            }
            o.frames = static_cast<std::uint64_t>(*n->as<std::int64_t>());
        } else if (a == "--seconds") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = parseNumber(*v);
            if (!n || n->number() < 0 || n->number() > kMaxRunSeconds) {
                error = "--seconds takes a number of seconds up to a day, got '" + *v + "'";
                return std::nullopt;
            }
            o.seconds = n->number();
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    if (o.frames && o.seconds) {
        error = "--frames and --seconds exclude each other";
        return std::nullopt;
    }
    if (o.offline && !o.serveDir.empty()) {
        error = "--offline and --serve exclude each other";
        return std::nullopt;
    }
    if (!o.script.empty() && (o.frames || o.seconds)) {
        error = "--frames and --seconds do not apply to a script: it says how long to run";
        return std::nullopt;
    }
    if (o.level && !o.autoplay) {
        error = "--level applies to --autoplay";
        return std::nullopt;
    }
    if (o.autoplay && (!o.script.empty() || o.frames || o.seconds)) {
        error = "--autoplay excludes --script, --frames and --seconds: it plays until the outcome";
        return std::nullopt;
    }
    if (!o.layoutAllow.empty() && !o.layoutCheck) {
        error = "--layout-allow applies to --layout-check";
        return std::nullopt;
    }
    if (o.layoutCheck && (!o.script.empty() || o.autoplay || o.frames || o.seconds)) {
        error = "--layout-check excludes --script, --autoplay, --frames and --seconds";
        return std::nullopt;
    }
    return o;
}

}  // namespace fw::harness
