/*
 * Stores each line before echoing it, and answers exact-match queries by scanning the stored lines
 * from an index.
 */
#include "platform/base/log.h"

#include <ostream>

namespace fw {

void Log::write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (echo_) {
        // Info lines are echoed bare; the other levels go in front, as in "warning: text".
        if (level == LogLevel::Info)
            *echo_ << text << '\n';
        else
            *echo_ << toString(level) << ": " << text << '\n';
    }
}

bool Log::contains(std::string_view text, std::size_t from) const {
    // A start at or past the end finds nothing, so an earlier lines().size() limits the search to
    // newer lines.
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].text == text) return true;
    return false;
}

int Log::count(std::string_view text, std::size_t from) const {
    int n = 0;
    for (std::size_t i = from; i < lines_.size(); ++i) n += lines_[i].text == text;
    return n;
}

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace fw
