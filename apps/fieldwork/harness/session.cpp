#include "apps/fieldwork/harness/session.h"

#include "apps/fieldwork/harness/interruption.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw::harness {

namespace {

// Thrown out of a frame in which the game quit, up to the line that ran it.
struct GameQuit {};

}  // namespace

Session::Session(World& world, std::ostream& report) : world_(world), report_(report) {}

ExitStatus Session::runFile(const std::string& path) {
    // A folder opens as a stream that reads as empty, which would pass as an empty script.
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in && std::filesystem::is_regular_file(path, ec)) text << in.rdbuf();
    if (!in || ec || !std::filesystem::is_regular_file(path, ec) || in.bad()) {
        report_ << path << ": script error: the script cannot be read\n";
        return kScriptError;
    }
    ScriptSyntaxError syntax;
    auto script = parseScript(text.str(), path, syntax);
    if (!script) {
        report_ << path << ":" << syntax.line << ": script error: " << syntax.why << "\n  "
                << syntax.text << "\n";
        return kScriptError;
    }
    return run(*script);
}

ExitStatus Session::run(const Script& script) {
    // Every command name is checked before the first runs: a typo fails at once, not after
    // minutes of simulated play.
    for (const ScriptLine& line : script.lines) {
        if (!findCommand(line.words.front().text)) {
            report_ << script.label << ":" << line.number << ": script error: unknown command '"
                    << line.words.front().text << "'\n  " << line.text << "\n";
            return kScriptError;
        }
    }
    for (const ScriptLine& line : script.lines) {
        // A quitting game ends the run as it would end the application: what the script says
        // after that does not run, and the run passes.
        if (world_.device().quitRequested()) {
            report_ << script.label << ":" << line.number
                    << ": the game quit; the script ends here\n";
            return kPassed;
        }
        ExitStatus s = runLine(script, line);
        if (s != kPassed) return s;
    }
    return kPassed;
}

ExitStatus Session::runLine(const Script& script, const ScriptLine& line) {
    std::string where = script.label + ":" + std::to_string(line.number) + ": ";
    try {
        const Command* command = findCommand(line.words.front().text);
        command->run(*this, Args(*command, line));
        return kPassed;
    } catch (const GameQuit&) {
        return kPassed;
    } catch (const ExpectFailure& f) {
        report_ << where << "expectation failed\n  " << line.text << "\n  expected: " << f.expected
                << "\n  found:    " << f.found << "\n";
        return kExpectFailed;
    } catch (const ScriptError& e) {
        report_ << where << "script error: " << e.why << "\n  " << line.text << "\n";
        return kScriptError;
    } catch (const std::exception& e) {
        report_ << where << "script error: the game threw an exception: " << e.what() << "\n  "
                << line.text << "\n";
        return kScriptError;
    }
}

void Session::frame() {
    world_.frame();
    pollInterruption();
    if (world_.device().quitRequested()) throw GameQuit{};
}

void Session::advanceFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) frame();
}

void Session::advance(const Duration& d, const std::function<bool()>& each) {
    if (d.inFrames) {
        for (std::uint64_t i = 0; i < d.frames; ++i) {
            frame();
            if (each && each()) return;
        }
        return;
    }
    // Real (unscaled) stepped time: a run goes on at time scale 0, as the player's clock does.
    double end = world_.time().unscaledTime + d.seconds - 1e-9;
    while (world_.time().unscaledTime < end) {
        frame();
        if (each && each()) return;
    }
}

Value Session::value(const Token& token) {
    RefResolver resolve = [this](std::string_view ref, std::string& why) -> std::optional<Value> {
        std::string path(ref);
        std::string type;
        if (auto colon = ref.rfind(':'); colon != std::string_view::npos) {
            path = std::string(ref.substr(0, colon));
            type = std::string(ref.substr(colon + 1));
        }
        GameObject* o = world_.find(path);
        if (!o) {
            why = "no object at " + path;
            return std::nullopt;
        }
        if (type.empty()) return Value(ObjectValue{o->id()});
        const TypeInfo* info = Registry::get().find(type);
        if (!info) {
            why = "unknown type '" + type + "'";
            return std::nullopt;
        }
        Component* c = o->getComponent(*info);
        if (!c) {
            why = path + " has no " + type;
            return std::nullopt;
        }
        return Value(ComponentValue{c->id()});
    };
    std::string why;
    auto v = parseValue(token, resolve, why);
    if (!v) throw ScriptError{why};
    return *v;
}

}  // namespace fw::harness
