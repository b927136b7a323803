/*
 * Holds the process-wide text metrics, supplies an estimate that needs no font, and strips
 * rich-text tags. The estimate is in place from first use; installing other metrics replaces it
 * and empties the memo of fitted texts, whose sizes came from the previous ones. Estimated widths
 * add up per-byte advances in ems and scale them by pixel size and weight.
 */
#include "platform/core/ui/text_metrics.h"

#include <array>

#include "platform/core/ui/text_fit.h"

namespace fw {

namespace {

std::shared_ptr<TextMetrics>& installed() {
    static std::shared_ptr<TextMetrics> m = std::make_shared<EstimatedTextMetrics>();
    return m;
}

// Accepts a bare name, a closing one, or a name followed by '='. "color=red" matches because '='
// follows "color", while "button" starts with "b" but goes on with 'u'. Matching is
// case-sensitive, and the length test keeps tag[n.size()] in range.
bool isRichTag(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    static constexpr std::array<std::string_view, 5> names{"b", "i", "color", "size", "material"};
    for (std::string_view n : names)
        if (tag == n ||
            (tag.size() > n.size() && tag.substr(0, n.size()) == n && tag[n.size()] == '='))
            return true;
    return false;
}

// Advance in ems, by character class; DejaVu Sans is a wide face.
float advance(unsigned char c) {
    if (c == ' ') return 0.32f;
    if (c >= 0x80) return 0.3f;  // A byte of a multi-byte character: about 0.6 em a character.
    switch (c) {
        case 'i':
        case 'j':
        case 'l':
        case '.':
        case ',':
        case ':':
        case ';':
        case '\'':
        case '!':
        case '|':
        case 'I':
            return 0.3f;
        case 'f':
        case 't':
        case 'r':
        case '(':
        case ')':
        case '[':
        case ']':
        case '-':
            return 0.4f;
        case 'm':
        case 'w':
        case 'M':
        case 'W':
            return 0.92f;
        default:
            break;
    }
    if (c >= 'A' && c <= 'Z') return 0.72f;
    if (c >= '0' && c <= '9') return 0.64f;
    return 0.6f;
}

}  // namespace

TextMetrics& textMetrics() {
    return *installed();
}

void installTextMetrics(std::shared_ptr<TextMetrics> metrics) {
    // Replacing the pointer can destroy the previous metrics, so a reference from textMetrics()
    // must not be kept across this call.
    installed() = metrics ? std::move(metrics) : std::make_shared<EstimatedTextMetrics>();
    forgetFittedTexts();
}

float EstimatedTextMetrics::lineWidth(std::string_view line, int px, bool bold) {
    float ems = 0;
    for (char c : line) ems += advance(static_cast<unsigned char>(c));
    // "Hi" at 20 pixels is (0.72 + 0.3) * 20 = 20.4 wide, and 22.44 in bold.
    return ems * float(px) * (bold ? 1.1f : 1.0f);
}

float EstimatedTextMetrics::lineHeight(int px, bool) {
    return float(px) * 1.17f;
}

float EstimatedTextMetrics::lineSkip(int px, bool) {
    // Equal to the line height, so a block of n estimated lines is n times one line: three at 20
    // pixels are 70.2 high.
    return float(px) * 1.17f;
}

// "<b>Hi</b>" becomes "Hi". Tags are dropped one by one without pairing, and a '<' that starts no
// known tag stays, as in "a < b".
std::string stripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && isRichTag(text.substr(i + 1, close - i - 1))) {
                // The loop's ++i then steps past the '>'.
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace fw
