#pragma once
// Scenario scripts: one command a line, '#' starts a comment, "quoted text" keeps spaces (with
// \" and \\ escapes), and a bracketed list [1, 2, 3] is one word.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw::harness {

struct Token {
    std::string text;     // Quotes and escapes removed.
    bool quoted = false;  // Written as "text": always a string, never a number or a keyword.
    bool operator==(const Token&) const = default;
};

struct ScriptLine {
    int number = 0;            // 1-based line in the file.
    std::string text;          // The line as written, trimmed.
    std::vector<Token> words;  // words[0] is the command.
};

struct Script {
    std::string label;  // File name, for messages.
    std::vector<ScriptLine> lines;
};

struct ScriptSyntaxError {
    int line = 0;
    std::string text;
    std::string why;
};

// The words of one line; nullopt (with `why`) for an unterminated quote or list.
std::optional<std::vector<Token>> tokenize(std::string_view line, std::string& why);

// Every non-empty, non-comment line of a script; the first syntax error, if any, in `error`.
std::optional<Script> parseScript(std::string_view text, std::string label,
                                  ScriptSyntaxError& error);

}  // namespace fw::harness
