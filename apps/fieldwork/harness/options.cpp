/*
 * Turns the command line into a RunOptions and prints the help, both from one table. parseOptions
 * looks up each word in kOptions, takes the next word when the row names an argument, and lets the
 * row's apply function check and store it. Only when all words are read do the kRules run,
 * followed by the level range, which needs the content folder. Any failure fills error and yields
 * no options at all, so a caller never sees a half-filled set.
 */
#include "apps/fieldwork/harness/options.h"

#include <algorithm>

#include "apps/fieldwork/harness/values.h"
#include "gameplay/level/level_table.h"

namespace fw::harness {

namespace {

constexpr double kMaxLevel = 1'000'000;  // Far above any table; keeps the index an int.

// The member is a template argument, so each flag gets a plain function of the type that
// RunOption::apply needs, with no capture.
template <bool RunOptions::*Member>
bool setFlag(RunOptions& o, std::string_view, const std::string&, std::string&) {
    o.*Member = true;
    return true;
}

// A folder, file or address: anything but empty.
template <std::string RunOptions::*Member>
bool setPath(RunOptions& o, std::string_view name, const std::string& v, std::string& error) {
    // The comma operator sets error first and then returns false; the setters below use the same
    // form.
    if (v.empty()) return error = std::string(name) + " needs a non-empty value", false;
    o.*Member = v;
    return true;
}

bool setStep(RunOptions& o, std::string_view, const std::string& v, std::string& error) {
    auto n = parseNumber(v);
    // 0 is refused and 1 is accepted: each frame has to move the stepped clock forward, by a
    // second at most.
    if (!n || n->number() <= 0 || n->number() > 1)
        return error = "--step takes seconds in (0, 1], got '" + v + "'", false;
    o.step = n->number();
    return true;
}

bool setPlatform(RunOptions& o, std::string_view, const std::string& v, std::string& error) {
    auto p = parsePlatform(v);
    if (!p) return error = "--platform takes android or desktop, got '" + v + "'", false;
    o.platform = *p;
    return true;
}

bool setFrames(RunOptions& o, std::string_view, const std::string& v, std::string& error) {
    auto n = parseNumber(v);
    // Negative numbers are refused before the cast below, which would turn -1 into a huge unsigned
    // count.
    if (!n || !n->is<std::int64_t>() || n->number() < 0 ||
        n->number() > static_cast<double>(kMaxRunFrames))
        return error = "--frames takes a whole number up to " + std::to_string(kMaxRunFrames),
               false;
    o.frames = static_cast<std::uint64_t>(*n->as<std::int64_t>());
    return true;
}

bool setSeconds(RunOptions& o, std::string_view, const std::string& v, std::string& error) {
    auto n = parseNumber(v);
    // 0 is accepted here, and still counts as a given run length in the rules.
    if (!n || n->number() < 0 || n->number() > kMaxRunSeconds)
        return error = "--seconds takes a number of seconds up to a day, got '" + v + "'", false;
    o.seconds = n->number();
    return true;
}

// Whole and from 0 here; the upper end is the level table's, checked once --content is known.
bool setLevel(RunOptions& o, std::string_view, const std::string& v, std::string& error) {
    auto n = parseNumber(v);
    // The bound is tested before the cast to int. An index such as 5000 passes here and can still
    // be refused against the level table.
    if (!n || !n->is<std::int64_t>() || n->number() < 0 || n->number() > kMaxLevel) {
        error = "--level takes a level index from 0, got '" + v + "'";
        return false;
    }
    o.level = static_cast<int>(*n->as<std::int64_t>());
    return true;
}

// The argument column is more than help text: when it is empty the option is a flag and takes no
// word, otherwise the next word is consumed. A setter that reads its value therefore needs a
// non-empty argument here.
constexpr RunOption kOptions[] = {
    {"--headless", "", "", "run without a window", &setFlag<&RunOptions::headless>},
    {"--content", "", "DIR", "scenes, templates and build.json (default: the repo's content/)",
     &setPath<&RunOptions::contentDir>},
    {"--streaming", "", "DIR",
     "shipped, read-only content (default: the bundled sample content, served on 127.0.0.1 by an "
     "embedded content server)",
     &setPath<&RunOptions::streamingDir>},
    {"--serve", "", "DIR", "serve this content-server tree on 127.0.0.1",
     &setPath<&RunOptions::serveDir>},
    {"--net-check", "", "URL", "address of the game's connectivity check",
     &setPath<&RunOptions::netCheckUrl>},
    {"--offline", "", "", "no network: the device reports none and nothing is served",
     &setFlag<&RunOptions::offline>},
    {"--data", "", "DIR", "persistent data (default with --script: a fresh temporary folder)",
     &setPath<&RunOptions::dataDir>},
    {"--keep-data", "", "", "keep that temporary folder at exit (its path is printed)",
     &setFlag<&RunOptions::keepData>},
    {"--step", "", "SECONDS", "stepped clock per frame (default 1/60)", &setStep},
    {"--platform", "", "android|desktop", "device profile (default android)", &setPlatform},
    {"--script", "", "FILE",
     "run a scenario script; exit 0 passed, 1 expectation failed, 2 script error",
     &setPath<&RunOptions::script>},
    {"--dump-state", "", "FILE", "write the state as JSON at the end",
     &setPath<&RunOptions::dumpState>},
    {"--ad-trace", "", "FILE", "write every ad request's mediation record as a JSON line",
     &setPath<&RunOptions::adTrace>},
    {"--frame-report", "", "FILE",
     "write each frame's main-thread work as a JSON line, with the causes of the slow frames "
     "and a summary at the end",
     &setPath<&RunOptions::frameReport>},
    {"--frames", "", "N", "run length in frames without a script", &setFrames},
    {"--seconds", "", "S", "run length in seconds without a script (default 30 s)", &setSeconds},
    {"--autoplay", "", "",
     "play the levels of GamePlay in order with the autopilot; exit 0 when every level completed",
     &setFlag<&RunOptions::autoplay>},
    {"--level", "", "N", "with --autoplay: play only level N", &setLevel},
    {"--layout-check", "", "",
     "check every scene's layout at 1280x720, 1920x1080, 2400x1080 and 1024x768; exit 0 when each "
     "scene not allowed to fail passes",
     &setFlag<&RunOptions::layoutCheck>},
    {"--layout-allow", "", "FILE", "with --layout-check: the scenes allowed to fail, one a line",
     &setPath<&RunOptions::layoutAllow>},
    {"--quiet", "", "", "do not echo the log", &setFlag<&RunOptions::quiet>},
    {"--help", "-h", "", "this text", &setFlag<&RunOptions::help>},
};

// Options that exclude or need each other, checked in this order once all are read.
struct Rule {
    // Returns true when the options break the rule, not when they keep it.
    bool (*broken)(const RunOptions& o);
    std::string_view error;
};

// Tests whether the optionals are set, not their values, so "--frames 0" counts as a run length.
bool runLength(const RunOptions& o) {
    return o.frames || o.seconds;
}

// The first broken rule is the one reported: --script with --autoplay and --frames gives the
// script message, while --script with --autoplay alone gives the autoplay one.
constexpr Rule kRules[] = {
    {[](const RunOptions& o) { return o.frames && o.seconds; },
     "--frames and --seconds exclude each other"},
    {[](const RunOptions& o) { return o.offline && !o.serveDir.empty(); },
     "--offline and --serve exclude each other"},
    {[](const RunOptions& o) { return !o.script.empty() && runLength(o); },
     "--frames and --seconds do not apply to a script: it says how long to run"},
    {[](const RunOptions& o) { return o.level && !o.autoplay; }, "--level applies to --autoplay"},
    {[](const RunOptions& o) { return o.autoplay && (!o.script.empty() || runLength(o)); },
     "--autoplay excludes --script, --frames and --seconds: it plays until the outcome"},
    {[](const RunOptions& o) { return !o.layoutAllow.empty() && !o.layoutCheck; },
     "--layout-allow applies to --layout-check"},
    {[](const RunOptions& o) {
         return o.layoutCheck && (!o.script.empty() || o.autoplay || runLength(o));
     },
     "--layout-check excludes --script, --autoplay, --frames and --seconds"},
};

// The help in lines of at most kUsageWidth columns starting in one column; a longer option and
// argument pushes the first line to the right.
void appendHelp(std::string& text, std::string head, std::string_view help) {
    constexpr std::size_t kHelpColumn = 23;
    // Pads the head to the help column, leaving at least two spaces. "  --headless" has 12
    // characters and gets 11 spaces; a head of 22 or more gets three spaces, and its first help
    // word starts further right.
    head += head.size() + 1 < kHelpColumn ? std::string(kHelpColumn - head.size(), ' ') : "   ";
    std::string line = std::move(head);
    bool words = false;
    for (std::size_t at = 0; at < help.size();) {
        // After the last word find gives npos, which min cuts to the text's length; at then passes
        // the end and the loop stops.
        std::size_t end = std::min(help.find(' ', at), help.size());
        std::string_view word = help.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        // The first word on a line is placed whatever its length, so no line is left with only its
        // head or indent. The 1 is the joining space: at 70 columns a word of 8 still fits in 79,
        // one of 9 wraps.
        if (words && line.size() + 1 + word.size() > kUsageWidth) {
            text += line + "\n";
            line = std::string(kHelpColumn, ' ');
            words = false;
        }
        if (words) line += ' ';
        line += word;
        words = true;
    }
    // Writes the line still being filled, which is also how an option with empty help would get
    // its row.
    text += line + "\n";
}

// The test for an empty alias keeps an empty word on the command line from matching the first
// option that has no alias.
const RunOption* findOption(std::string_view name) {
    for (const RunOption& o : kOptions)
        if (o.name == name || (!o.alias.empty() && o.alias == name)) return &o;
    return nullptr;
}

}  // namespace

std::span<const RunOption> runOptions() {
    return kOptions;
}

std::string usage() {
    std::string text = "usage: fieldwork [--headless] [options]\n";
    for (const RunOption& o : kOptions) {
        std::string head = "  ";
        // The alias comes first, as in "-h, --help".
        if (!o.alias.empty()) head += std::string(o.alias) + ", ";
        head += o.name;
        if (!o.argument.empty()) head += " " + std::string(o.argument);
        appendHelp(text, std::move(head), o.help);
    }
    return text;
}

// Options apply from left to right, so a repeated one overwrites the earlier value.
std::optional<RunOptions> parseOptions(std::span<const std::string_view> args, std::string& error) {
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const RunOption* option = findOption(args[i]);
        if (!option) {
            error = "unknown option '" + std::string(args[i]) + "'";
            return std::nullopt;
        }
        std::string argument;
        if (!option->argument.empty()) {
            if (i + 1 >= args.size()) {
                error = std::string(args[i]) + " needs a value";
                return std::nullopt;
            }
            // The next word is taken as it is, even when it looks like an option: "--script
            // --quiet" names a script file "--quiet".
            argument = args[++i];
        }
        // Passes the table's name, not the word typed, so messages show the main spelling.
        if (!option->apply(options, option->name, argument, error)) return std::nullopt;
    }
    // Run after the loop so that the order of options on the command line does not matter.
    for (const Rule& rule : kRules) {
        if (rule.broken(options)) {
            error = rule.error;
            return std::nullopt;
        }
    }
    // Tests presence, so level 0 is checked too; without --level the table is not loaded here.
    if (options.level) {
        // The range is the level table's, read once every option (--content too) is known.
        std::optional<LevelTable> levels = LevelTable::load(
            options.contentDir.empty() ? FW_CONTENT_DIR : options.contentDir, error);
        if (!levels) return std::nullopt;
        // The last index is itself allowed: if it is 9, 9 passes and 10 is refused.
        if (*options.level > levels->lastLevel()) {
            error = "--level takes a level index from 0 to " + std::to_string(levels->lastLevel()) +
                    ", got '" + std::to_string(*options.level) + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace fw::harness
