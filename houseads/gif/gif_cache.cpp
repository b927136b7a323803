/*
 * Turns the description of a cached GIF into text and back, and builds the file paths that the
 * cache's reader and writer share. Formatting and parsing mirror each other line by line, so a
 * change to the field order on one side has to be made on the other too. The functions keep no
 * state and touch no files, and bad input gives an empty optional rather than an exception.
 */
#include "houseads/gif/gif_cache.h"

#include <charconv>
#include <cmath>

namespace houseads {

namespace {

// The views point into the caller's text, which must outlive them. Because `start` may equal the
// size, a trailing newline yields a last empty line: "a\n" gives "a" and "".
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// The whole trimmed text has to be a number: "12\r" gives 12, while "12x" stops short of `end` and
// gives none.
std::optional<int> parseInt(std::string_view text) {
    text = trimmed(text);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string gifCacheBase(const std::string& dataDir, const std::string& package) {
    return dataDir + "/" + package + "_gif_";
}

std::string gifFrameFile(const std::string& base, int k) {
    return base + std::to_string(k) + ".png";
}

std::string gifDescriptionFile(const std::string& base) {
    return base + ".txt";
}

std::string formatDelay(float seconds) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    if (ec != std::errc()) return "0";
    return std::string(buffer, ptr);
}

std::optional<float> parseDelay(std::string_view text) {
    text = trimmed(text);
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // std::from_chars also accepts "inf" and "nan", hence the separate finiteness check.
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

std::string formatGifDescription(const GifDescription& d) {
    std::string text = d.name + "\n" + std::to_string(d.id) + "\n" + std::to_string(d.frameCount) +
                       "\n" + std::to_string(d.width) + "\n" + std::to_string(d.height);
    for (float delay : d.delays) text += "\n" + formatDelay(delay);
    return text;
}

std::optional<GifDescription> parseGifDescription(std::string_view text) {
    const std::vector<std::string_view> lines = splitLines(text);
    if (lines.size() < 5) return std::nullopt;
    GifDescription d;
    d.name = std::string(trimmed(lines[0]));
    const auto id = parseInt(lines[1]);
    const auto n = parseInt(lines[2]);
    const auto w = parseInt(lines[3]);
    const auto h = parseInt(lines[4]);
    if (!id || !n || !w || !h) return std::nullopt;
    if (*n < 0 || *n > kMaxCachedGifFrames || *w <= 0 || *w > kMaxCachedGifSide || *h <= 0 ||
        *h > kMaxCachedGifSide)
        return std::nullopt;
    d.id = *id;
    d.frameCount = *n;
    d.width = *w;
    d.height = *h;
    // Delays begin after the five header lines. Reading stops at the first bad one instead of
    // skipping it, so that later delays do not slide onto earlier frames: 0.1, x, 0.2 keeps just
    // 0.1.
    for (std::size_t i = 5; i < lines.size() && d.delays.size() < std::size_t(*n); ++i) {
        const auto delay = parseDelay(lines[i]);
        if (!delay) break;
        d.delays.push_back(*delay);
    }
    return d;
}

}  // namespace houseads
