/*
 * Breaks text into lines and finds the size at which they fit a box, measuring through the
 * installed text metrics. fitText strips tags and picks the sizes to try; fitAt answers each try
 * from a shared memo or has measureAt wrap and measure the text. Wrapping goes from line feeds to
 * words and, for a word too wide for a line, to single characters. The memo's keys don't include
 * the metrics, so it must be emptied whenever those change.
 */
#include "platform/core/ui/text_fit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/core/ui/text.h"
#include "platform/core/ui/text_metrics.h"

namespace fw {

namespace {

// Fitting a long text tries several sizes and measures many prefixes; screens are steady, so a
// text is fitted once per box and size.
std::unordered_map<std::string, TextFit>& memo() {
    static std::unordered_map<std::string, TextFit> m;
    return m;
}
constexpr std::size_t kMemoLimit = 2048;

bool isContinuation(char c) {
    // UTF-8 bytes of the form 10xxxxxx continue a character; breaking before one would split it.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Appends `word` to `lines` broken between characters so each piece is at most `width` wide.
void breakWord(std::string_view word, float width, int px, bool bold,
               std::vector<std::string>& lines, std::string& line) {
    TextMetrics& m = textMetrics();
    for (std::size_t i = 0; i < word.size();) {
        std::size_t n = i + 1;
        while (n < word.size() && isContinuation(word[n])) ++n;
        std::string next = line + std::string(word.substr(i, n - i));
        // The test for an empty line lets a character wider than the box take a line of its own
        // instead of pushing empty lines. The last piece stays in `line`, so the words that follow
        // can join it.
        if (!line.empty() && m.lineWidth(next, px, bold) > width) {
            lines.push_back(line);
            line = std::string(word.substr(i, n - i));
        } else {
            line = std::move(next);
        }
        i = n;
    }
}

// Greedy: words join the current line while it fits, so with room for five equal characters "aa bb
// cc" becomes "aa bb" and "cc". Spaces inside a line are kept.
void wrapParagraph(std::string_view para, float width, int px, bool bold,
                   std::vector<std::string>& lines) {
    TextMetrics& m = textMetrics();
    std::string line;
    bool started = false;
    std::size_t i = 0;
    // The <= gives an empty paragraph one pass, and so one empty line. At the last word end is
    // para.size(), which moves i past it and ends the loop.
    while (i <= para.size()) {
        std::size_t end = para.find(' ', i);
        if (end == std::string_view::npos) end = para.size();
        std::string_view word = para.substr(i, end - i);
        i = end + 1;
        // A flag rather than line.empty(), since a leading space makes the first word empty; the
        // next word is then still joined with a space, which keeps the indent.
        if (!started) {
            started = true;
            if (m.lineWidth(word, px, bold) > width)
                breakWord(word, width, px, bold, lines, line);
            else
                line = std::string(word);
            continue;
        }
        std::string candidate = line + " " + std::string(word);
        if (m.lineWidth(candidate, px, bold) <= width) {
            line = std::move(candidate);
            continue;
        }
        lines.push_back(line);
        line.clear();
        if (m.lineWidth(word, px, bold) > width)
            breakWord(word, width, px, bold, lines, line);
        else
            line = std::string(word);
    }
    lines.push_back(line);
}

TextFit measureAt(std::string_view shown, int size, bool bold, bool wrap, Vec2 box, float scale) {
    TextFit f;
    f.fontSize = size;
    // Size 14 at scale 1.5 is drawn at 21 pixels; tiny scales stop at one pixel.
    f.pixelSize = std::max(1, int(std::lround(float(size) * scale)));
    // A width of 0 tells wrapLines not to wrap.
    f.lines = wrapLines(shown, wrap ? box.x : 0, f.pixelSize, bold);
    f.size = linesSize(f.lines, f.pixelSize, bold);
    f.fits = f.size.x <= box.x + 0.5f && f.size.y <= box.y + 0.5f;
    return f;
}

}  // namespace

TextFit fitAt(std::string_view shown, int size, bool bold, bool wrap, Vec2 box, float scale) {
    // Written as a negation so that NaN also falls back to 1.
    if (!(scale > 0)) scale = 1;
    std::string key(shown);
    key += '\x1f';
    // Box sides are keyed in quarter pixels: 100.0 and 100.1 both give 400 and share the fit
    // measured first, which spares new measurements for tiny layout differences.
    key += std::to_string(size) + ',' + (bold ? 'b' : 'r') + (wrap ? 'w' : 'n') + ',' +
           std::to_string(std::lround(box.x * 4)) + ',' + std::to_string(std::lround(box.y * 4)) +
           ',' + std::to_string(scale);
    auto& m = memo();
    if (auto it = m.find(key); it != m.end()) return it->second;
    TextFit f = measureAt(shown, size, bold, wrap, box, scale);
    // The whole memo is dropped at the limit; results are returned by value, so callers keep
    // theirs.
    if (m.size() >= kMemoLimit) m.clear();
    m.emplace(std::move(key), f);
    return f;
}

std::vector<std::string> wrapLines(std::string_view text, float width, int px, bool bold) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t i = 0;
    // Text ending in a line feed gets a final empty line: "a\n" gives "a" and "". Empty text has
    // already returned with no lines.
    while (i <= text.size()) {
        std::size_t end = text.find('\n', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(i, end - i);
        // Drops the carriage return of a CRLF ending, which would otherwise be measured as a
        // character.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (width > 0)
            wrapParagraph(para, width, px, bold, lines);
        else
            lines.emplace_back(para);
        i = end + 1;
    }
    return lines;
}

Vec2 linesSize(const std::vector<std::string>& lines, int px, bool bold) {
    if (lines.empty()) return {};
    TextMetrics& m = textMetrics();
    float w = 0;
    for (const std::string& l : lines) w = std::max(w, m.lineWidth(l, px, bold));
    // The first line takes its full height and later ones add a skip: three lines with height 20
    // and skip 18 make 56.
    float h = m.lineHeight(px, bold) + float(lines.size() - 1) * m.lineSkip(px, bold);
    return {w, h};
}

TextFit fitText(const Text& text, Vec2 box, float scale) {
    std::string shown = text.richText ? stripRichText(text.text) : text.text;
    bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    // Without best fit lo equals hi, so a single size is tried. A maximum below the minimum is
    // raised to it.
    int lo = text.bestFit ? std::max(1, text.minFontSize) : std::max(1, text.fontSize);
    int hi = text.bestFit ? std::max(lo, text.maxFontSize) : lo;
    if (!(scale > 0)) scale = 1;
    TextFit best = fitAt(shown, lo, bold, text.wrap, box, scale);
    if (hi > lo && best.fits) {
        // The largest fitting size; a larger size never fits where a smaller one does not.
        int good = lo, bad = hi + 1;
        if (TextFit top = fitAt(shown, hi, bold, text.wrap, box, scale); top.fits) {
            best = std::move(top);
        } else {
            bad = hi;
            // Binary search in which `good` fits and `bad` does not, until they are neighbours.
            // From 10 and 40 it tries 25; if that fits, 32 is next, otherwise 17. `best` follows
            // `good`, so it holds the fit to return.
            while (bad - good > 1) {
                int mid = (good + bad) / 2;
                TextFit f = fitAt(shown, mid, bold, text.wrap, box, scale);
                if (f.fits) {
                    good = mid;
                    best = std::move(f);
                } else {
                    bad = mid;
                }
            }
        }
    }
    return best;
}

void forgetFittedTexts() {
    memo().clear();
}

}  // namespace fw
