// expect ...: what must hold at this point of the script. The first that does not ends it.

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/members.h"
#include "apps/fieldwork/harness/session.h"
#include "platform/core/registry.h"
#include "platform/core/ui/layout_check.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/dialog/dialog_plugin.h"
#include "platform/prefs/preferences.h"

namespace fw::harness {

namespace {

// Limits how many log lines a failure message quotes.
constexpr std::size_t kShownLines = 8;

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The last few lines from `from` on, for telling what was logged instead.
std::string linesSince(World& world, std::size_t from) {
    const auto& lines = world.log().lines();
    if (from >= lines.size()) return "no lines logged since";
    std::size_t start = std::max(from, lines.size() > kShownLines ? lines.size() - kShownLines : 0);
    std::string out = std::to_string(lines.size() - from) + " line(s) since, the last:";
    for (std::size_t i = start; i < lines.size(); ++i)
        out += "\n            [" + std::string(toString(lines[i].level)) + "] " + lines[i].text;
    return out;
}

// Looks for a line equal to the text from the session's log cursor on, and moves the cursor just
// past the match. Successive log expectations must therefore be met in order, and one logged line
// cannot satisfy two of them. Lines skipped on the way are out of reach afterwards. A failure
// leaves the cursor where it was, so the message lists what was searched.
void expectLog(Session& s, const Args& args) {
    args.count(2, 2);
    const std::string& text = args.text(1);
    const auto& lines = s.world().log().lines();
    for (std::size_t i = s.logCursor; i < lines.size(); ++i) {
        if (lines[i].text != text) continue;
        s.logCursor = i + 1;
        return;
    }
    throw ExpectFailure{"log line " + quoted(text), linesSince(s.world(), s.logCursor)};
}

// Searches from the same cursor as the log expectation but leaves it in place, so it covers what
// was logged after the last matched line.
void expectNolog(Session& s, const Args& args) {
    args.count(2, 2);
    const std::string& text = args.text(1);
    if (s.world().log().contains(text, s.logCursor))
        throw ExpectFailure{"no log line " + quoted(text), "it was logged"};
}

// Has two forms: a range check for numbers, and a comparison with one parsed value. Both read the
// member at the moment of the check and report a missing one as an unmet expectation.
void expectValue(Session& s, const Args& args) {
    MemberName name = parseMemberName(args.text(1));
    if (args.is(2, "between")) {
        args.count(5, 5);
        auto low = parseNumber(args.text(3)), high = parseNumber(args.text(4));
        if (!low || !high) args.usageError("between takes two numbers");
        Value actual = readField(s.world(), name, Missing::ExpectFailure);
        std::string expected = "between " + args.text(3) + " and " + args.text(4);
        double a = 0;
        if (actual.isNumber()) {
            a = actual.number();
        } else {
            // Text that parses as a number is accepted as that number, so a field holding the
            // string "42" lies between 40 and 50.
            auto n =
                actual.as<std::string>() ? parseNumber(*actual.as<std::string>()) : std::nullopt;
            if (!n) throw ExpectFailure{expected, toDisplay(actual) + " (not a number)"};
            a = n->number();
        }
        // Both ends are inclusive and widened by 0.0001 against rounding: between 1 and 2 accepts
        // 2.00005 but not 2.001.
        if (a < low->number() - 1e-4 || a > high->number() + 1e-4)
            throw ExpectFailure{expected, toDisplay(actual)};
        return;
    }
    args.count(3, 3);
    std::string why;
    auto expected = parseValue(args[2], nullptr, why);
    if (!expected) args.usageError(why);
    Value actual = readField(s.world(), name, Missing::ExpectFailure);
    if (!matchesExpected(actual, *expected))
        throw ExpectFailure{toDisplay(*expected), toDisplay(actual)};
}

// The first entry with the key decides the outcome. Absence can only be judged after the loop,
// once no entry has matched.
void expectPref(Session& s, const Args& args) {
    args.count(3, 3);
    const std::string& key = args.text(1);
    const Token& want = args[2];
    for (const PrefEntry& e : s.world().prefs().entries()) {
        if (e.key != key) continue;
        std::string found = std::string(toString(e.type)) + " " + e.value;
        // An unquoted none demands that the key is absent; a quoted "none" is compared as ordinary
        // text.
        if (!want.quoted && want.text == "none") throw ExpectFailure{"no preference " + key, found};
        std::string why;
        auto expected = parseValue(want, nullptr, why);
        // Texts are compared literally when the preference is a string, when the script quotes the
        // value, or when it does not parse. A string preference "7" thus does not equal 007. In
        // the remaining case the stored text is matched against the parsed value.
        bool ok = e.type == PrefType::String || want.quoted || !expected
                      ? e.value == want.text
                      : matchesExpected(Value(e.value), *expected);
        if (!ok) throw ExpectFailure{want.text, found};
        return;
    }
    if (!want.quoted && want.text == "none") return;
    throw ExpectFailure{want.text, "no preference " + key};
}

// Works like the log expectation with a cursor of its own: events must be met in order, each is
// used once, and log checks do not affect the position.
void expectEvent(Session& s, const Args& args) {
    args.count(2, 2);
    const std::string& name = args.text(1);
    const auto& events = s.world().analytics().events();
    for (std::size_t i = s.eventCursor; i < events.size(); ++i) {
        if (events[i].name != name) continue;
        s.eventCursor = i + 1;
        return;
    }
    std::string found;
    // Nothing matched, so the cursor has not moved and this lists exactly the events that were
    // searched.
    for (std::size_t i = s.eventCursor; i < events.size(); ++i)
        found += (found.empty() ? "" : ", ") + events[i].name;
    throw ExpectFailure{"analytics event " + name,
                        found.empty() ? "no events since" : "events since: " + found};
}

void expectScene(Session& s, const Args& args) {
    args.count(2, 2);
    const std::string& want = args.text(1);
    Scene* active = s.world().activeScene();
    if (!active) throw ExpectFailure{"active scene " + want, "no active scene"};
    // A name made only of digits is taken as a build index, and such a scene cannot be asked for
    // by name. The index is compared as text, so 2 matches index 2 but 02 does not. The empty test
    // is needed because all_of is true for an empty range, and the unsigned char parameter because
    // isdigit is undefined for negative values.
    bool byIndex = !want.empty() && std::all_of(want.begin(), want.end(),
                                                [](unsigned char c) { return std::isdigit(c); });
    bool ok = byIndex ? std::to_string(active->buildIndex()) == want : active->name() == want;
    if (!ok)
        throw ExpectFailure{"active scene " + want, active->name() + " (build index " +
                                                        std::to_string(active->buildIndex()) + ")"};
}

// expect loaded NAME|INDEX true|false: the scene is loaded (active or on top of another).
void expectLoaded(Session& s, const Args& args) {
    args.count(3, 3);
    const std::string& want = args.text(1);
    bool expected = true;
    if (args.is(2, "false"))
        expected = false;
    else if (!args.is(2, "true"))
        args.usageError("loaded takes true or false");
    bool byIndex = !want.empty() && std::all_of(want.begin(), want.end(),
                                                [](unsigned char c) { return std::isdigit(c); });
    bool loaded = false;
    // One matching scene is enough for true, while false requires that no loaded scene matches.
    for (Scene* scene : s.world().loadedScenes())
        loaded = loaded ||
                 (byIndex ? std::to_string(scene->buildIndex()) == want : scene->name() == want);
    if (loaded != expected)
        throw ExpectFailure{"scene " + want + (expected ? " loaded" : " not loaded"),
                            loaded ? "loaded" : "not loaded"};
}

void expectActive(Session& s, const Args& args) {
    args.count(3, 3);
    const std::string& path = args.text(1);
    // Has no initial value: the last branch below relies on usageError not returning.
    bool want;
    if (args.is(2, "true"))
        want = true;
    else if (args.is(2, "false"))
        want = false;
    else
        args.usageError("expect active PATH true|false");
    GameObject* o = s.world().find(path);
    // A missing object fails either way; being absent does not count as being inactive.
    if (!o) throw ExpectFailure{path + (want ? " active" : " inactive"), "no object at " + path};
    if (o->activeInHierarchy() != want)
        throw ExpectFailure{path + (want ? " active" : " inactive"),
                            o->activeInHierarchy() ? "active" : "inactive"};
}

void expectTimescale(Session& s, const Args& args) {
    args.count(2, 2);
    auto n = parseNumber(args.text(1));
    if (!n) args.usageError("'" + args.text(1) + "' is not a number");
    // Goes through the same comparison as member values, so the time scale is matched by the same
    // rules.
    Value actual(s.world().time().timeScale);
    if (!matchesExpected(actual, *n)) throw ExpectFailure{args.text(1), toDisplay(actual)};
}

// `expect position PATH [x, y, z] | @OTHER [within D]`: the object's world position, to within
// D (default 0.001) in straight-line distance; @OTHER is that object's world position now.
void expectPosition(Session& s, const Args& args) {
    // The range admits four arguments, but the check below demands all five once there are more
    // than three, so a "within" without its distance is a usage error.
    args.count(3, 5);
    double tolerance = 1e-3;
    if (args.size() > 3) {
        auto d =
            args.size() == 5 && args.is(3, "within") ? parseNumber(args.text(4)) : std::nullopt;
        if (!d || d->number() < 0) args.usageError("within takes a distance");
        tolerance = d->number();
    }
    const std::string& path = args.text(1);
    // The session resolves the argument, since an @OTHER reference needs the world to become an
    // object. The branches below then accept an object, a vector, or a list of exactly three
    // numbers.
    Value want = s.value(args[2]);
    Vec3 target;
    if (const auto* other = want.as<ObjectValue>()) {
        target = resolveObject(other->id)->transform().position();
    } else if (const auto* v = want.as<Vec3>()) {
        target = *v;
    } else if (const auto* list = want.as<ValueList>();
               list && list->size() == 3 && (*list)[0].isNumber() && (*list)[1].isNumber() &&
               (*list)[2].isNumber()) {
        target = {static_cast<float>((*list)[0].number()), static_cast<float>((*list)[1].number()),
                  static_cast<float>((*list)[2].number())};
    } else {
        args.usageError("a position is [x, y, z] or @PATH");
    }
    auto show = [](Vec3 p) {
        return "[" + toDisplay(Value(p.x)) + ", " + toDisplay(Value(p.y)) + ", " +
               toDisplay(Value(p.z)) + "]";
    };
    // Built before the lookup so that a missing object and a misplaced one report the same
    // expectation.
    std::string expected = path + " at " + show(target) + " within " + toDisplay(Value(tolerance));
    GameObject* o = s.world().find(path);
    if (!o) throw ExpectFailure{expected, "no object at " + path};
    Vec3 at = o->transform().position();
    // The straight-line distance counts, not each axis. An object at [0.3, 0, 0.4] is about 0.5
    // from the origin and fails "within 0.45", although every axis is inside that range.
    if (distance(at, target) > tolerance) throw ExpectFailure{expected, show(at)};
}

// `expect opened "URL"|none`: the device opened that address during the run; none: nothing.
void expectOpened(Session& s, const Args& args) {
    // Searches all addresses the device has recorded, without a cursor: order does not matter, and
    // one opened address can satisfy several checks.
    args.count(2, 2);
    const auto& opened = s.world().device().openedUrls();
    auto list = [&] {
        std::string out;
        for (const std::string& u : opened) out += (out.empty() ? "" : ", ") + quoted(u);
        return out.empty() ? std::string("nothing opened") : "opened " + out;
    };
    if (args.is(1, "none")) {
        if (!opened.empty()) throw ExpectFailure{"no address opened", list()};
        return;
    }
    if (std::find(opened.begin(), opened.end(), args.text(1)) == opened.end())
        throw ExpectFailure{"opened " + quoted(args.text(1)), list()};
}

// `expect dialog "TITLE" ["MESSAGE"]|none`: the native dialog on screen has that title (and
// text); none: no dialog on screen.
void expectDialog(Session& s, const Args& args) {
    args.count(2, 3);
    // The plugin pointer may be null, which is treated like a plugin with no dialog on screen.
    const dialog::DialogPlugin* plugin = dialog::existingPlugin(s.world());
    const auto* shown = plugin && plugin->shown() ? &*plugin->shown() : nullptr;
    // The message is compared only when the script gives one, and failure texts leave it out
    // otherwise, so expected and found stay comparable.
    const bool withText = args.size() > 2;
    auto describe = [&](const std::string& title, const std::string& message) {
        return "dialog " + quoted(title) + (withText ? " " + quoted(message) : "");
    };
    const std::string found = shown ? describe(shown->title, shown->message) : "no dialog";
    if (args.is(1, "none")) {
        if (shown) throw ExpectFailure{"no dialog", found};
        return;
    }
    const std::string text = withText ? args.text(2) : std::string();
    if (!shown || shown->title != args.text(1) || (withText && shown->message != text))
        throw ExpectFailure{describe(args.text(1), text), found};
}

// `expect trace PLACEMENT [shown KEY | fallback WHAT]`: the mediation trace holds a record of
// that placement since the start of the run (with that network shown, or that fallback).
void expectTrace(Session&, const Args& args) {
    // The selector and its value come as a pair: three arguments pass this check and are refused
    // by the next one.
    args.count(2, 4);
    std::string field, want;
    if (args.size() > 2) {
        args.count(4, 4);
        if (!args.is(2, "shown") && !args.is(2, "fallback"))
            args.usageError("'" + args.text(2) + "': shown or fallback");
        field = args.text(2);
        want = args.text(3);
    }
    const std::string& placement = args.text(1);
    std::string expected = "a trace record " + harness::quoted(placement);
    if (!field.empty()) expected += " with " + field + " " + harness::quoted(want);
    // The trace is reached by its registered name, so a game without that type or operation fails
    // the expectation with a clear message.
    const TypeInfo* trace = Registry::get().find("MediationTrace");
    const StaticOpInfo* op = trace ? trace->staticOp("LastRecordsJson") : nullptr;
    if (!op) throw ExpectFailure{expected, "no mediation trace in this game"};
    const Value count[] = {Value(1 << 20)};
    CallResult result = op->call(count);
    const std::string* text = result.value.as<std::string>();
    // Exceptions are switched off in the parser, so malformed text gives a discarded value. That
    // is not an array, and the loop below then sees no records.
    const auto records = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::string seen;
    for (const auto& r : records.is_array() ? records : nlohmann::json::array()) {
        const std::string p = r.value("placement", "");
        if (p != placement) continue;
        // A record without the field reads as an empty string and is listed as such if the check
        // fails.
        const std::string value = field.empty() ? "" : r.value(field, "");
        if (field.empty() || value == want) return;
        // Gathers the values of records that have the right placement but the wrong value. Quoting
        // makes even an empty value add two characters, so an empty list after the loop means that
        // no record had the placement at all.
        seen += (seen.empty() ? "" : ", ") + harness::quoted(value);
    }
    throw ExpectFailure{expected, seen.empty() ? "no record of that placement"
                                               : "records with " + field + " " + seen};
}

// `expect layout ok`: nothing on the screen as it is now that a person could not read or reach
// (the layout check, platform/core/ui/layout_check.h).
void expectLayout(Session& session, const Args& args) {
    // The only accepted word is ok. A failure lists every issue found, one per line, so a layout
    // can be corrected in one pass.
    args.count(2, 2);
    if (!args.is(1, "ok")) args.usageError("'" + args.text(1) + "': ok");
    std::vector<LayoutIssue> issues = checkLayout(session.world());
    if (issues.empty()) return;
    std::string found;
    for (const LayoutIssue& i : issues)
        found += "\n    " + i.kind + ": " + i.path + ": " + i.detail;
    throw ExpectFailure{"a layout without issues",
                        std::to_string(issues.size()) + " issues:" + found};
}

// Ties the first word of an expectation to the function that checks it. The functions receive the
// whole argument list, so their own arguments start at index 1.
struct Kind {
    std::string_view name;
    void (*check)(Session&, const Args&);
};

// A new expectation needs a row here to be reachable. The names are distinct, so the order of the
// rows does not affect which one is chosen.
constexpr Kind kKinds[] = {
    {"log", &expectLog},       {"nolog", &expectNolog},         {"value", &expectValue},
    {"pref", &expectPref},     {"event", &expectEvent},         {"scene", &expectScene},
    {"active", &expectActive}, {"timescale", &expectTimescale}, {"position", &expectPosition},
    {"opened", &expectOpened}, {"dialog", &expectDialog},       {"trace", &expectTrace},
    {"loaded", &expectLoaded}, {"layout", &expectLayout},
};

}  // namespace

// Runs the first check whose name matches. A check reports success by returning and failure by
// throwing, so nothing is passed back here.
void cmdExpect(Session& session, const Args& args) {
    for (const Kind& k : kKinds)
        if (args.is(0, k.name)) return k.check(session, args);
    // A bare "expect" has no word to quote, so its message is empty.
    args.usageError(args.size() ? "unknown expectation '" + args.text(0) + "'" : "");
}

}  // namespace fw::harness
