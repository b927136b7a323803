#pragma once
// The command table. Adding a command: write `void cmdName(Session&, const Args&)` in a file of
// its own (or beside related ones), declare it in handlers.h and add one row to the table in
// commands.cpp. Handlers report with ScriptError and ExpectFailure (errors.h).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "apps/fieldwork/harness/script.h"

namespace fw::harness {

class Session;
class Args;

struct Command {
    std::string_view name;
    std::string_view usage;  // The argument forms, shown in script errors and the docs.
    void (*run)(Session& session, const Args& args);
};

std::span<const Command> commands();
const Command* findCommand(std::string_view name);  // Null when unknown.

// The words after the command name, with checks that fail as script errors.
class Args {
  public:
    Args(const Command& command, const ScriptLine& line) : command_(command), line_(line) {}

    std::size_t size() const { return line_.words.size() - 1; }
    const Token& operator[](std::size_t i) const;   // Script error when missing.
    const std::string& text(std::size_t i) const {  // Script error when missing.
        return (*this)[i].text;
    }
    bool is(std::size_t i, std::string_view keyword) const;  // An unquoted word equal to it.
    void count(std::size_t min, std::size_t max) const;      // Script error when outside.
    [[noreturn]] void usageError(const std::string& why = {}) const;
    const ScriptLine& line() const { return line_; }

  private:
    const Command& command_;
    const ScriptLine& line_;
};

}  // namespace fw::harness
