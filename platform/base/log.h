#pragma once
// The engine's debug log: every line is kept in order with its level, so tests can assert exact
// lines, and is echoed to a stream when one is set.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    void info(std::string_view text) { write(LogLevel::Info, text); }  // Appends an info line.
    void warning(std::string_view text) { write(LogLevel::Warning, text); }  // Appends a warning.
    void error(std::string_view text) { write(LogLevel::Error, text); }      // Appends an error.
    void write(LogLevel level, std::string_view text);                       // Appends one line.

    const std::vector<LogLine>& lines() const { return lines_; }  // Every line since the start.
    bool contains(std::string_view text, std::size_t from = 0) const;  // Exact line at >= from.
    int count(std::string_view text, std::size_t from = 0) const;      // Exact lines at >= from.
    void clear() { lines_.clear(); }

    void echoTo(std::ostream* out) { echo_ = out; }  // Prints each new line there (null: silent).

  private:
    std::vector<LogLine> lines_;
    std::ostream* echo_ = nullptr;
};

std::string_view toString(LogLevel level);  // "info", "warning", "error".

}  // namespace fw
