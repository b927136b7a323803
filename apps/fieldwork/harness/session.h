#pragma once
// Runs a scenario script against a world, one command at a time, and turns the outcome into the
// exit status: 0 when every line ran and every expectation held, 1 at the first failed
// expectation, 2 at the first script error.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "apps/fieldwork/harness/script.h"
#include "apps/fieldwork/harness/values.h"

namespace fw {
class World;
}

namespace fw::harness {

enum ExitStatus : int { kPassed = 0, kExpectFailed = 1, kScriptError = 2 };

class Session {
  public:
    // `report` receives the messages of failures and script errors.
    Session(World& world, std::ostream& report);

    ExitStatus run(const Script& script);
    // Reads and runs a script file; an unreadable file is a script error.
    ExitStatus runFile(const std::string& path);

    World& world() { return world_; }

    // Frames of the stepped clock. `each` (when set) runs after every frame; returning true stops.
    void advance(const Duration& d, const std::function<bool()>& each = {});
    void advanceFrames(std::uint64_t frames);
    // One frame; then a stop the runner asked for ends the run (interruption.h), and so does
    // the game quitting (the script's later lines do not run).
    void frame();

    // A script word as a value, with @Path and @Path:Type resolved in the loaded scenes.
    Value value(const Token& token);

    // Where "expect log" and "expect event" search from: past the last line (event) they matched.
    std::size_t logCursor = 0;
    std::size_t eventCursor = 0;

  private:
    ExitStatus runLine(const Script& script, const ScriptLine& line);

    World& world_;
    std::ostream& report_;
};

}  // namespace fw::harness
