#pragma once
// How a command ends a script early: a script error (exit 2) or a failed expectation (exit 1).

#include <string>

namespace fw::harness {

// The script cannot go on: unknown command, bad argument, unknown type, field or operation, no
// object at a path, a scene that does not load, ...
struct ScriptError {
    std::string why;
};

// An expectation about the game's state did not hold.
struct ExpectFailure {
    std::string expected;
    std::string found;
};

}  // namespace fw::harness
