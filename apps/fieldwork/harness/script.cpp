/*
 * Turns script text into numbered lines of words that can be looked up and run as commands.
 * parseScript cuts the text at newlines, trims each piece and hands it to tokenize, which picks
 * readQuoted, readList or a plain scan by the first character of each word. The helpers share one
 * index into the line and leave it just past what they read. The first error ends the whole parse,
 * so a caller gets a complete Script or none.
 */
#include "apps/fieldwork/harness/script.h"

namespace fw::harness {

namespace {

// '\r' counts as space, so a file with CRLF line ends parses alike; '\n' is absent because
// parseScript splits on it beforehand.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Reads a quoted string starting at line[i] == '"'; leaves i after the closing quote.
bool readQuoted(std::string_view line, std::size_t& i, std::string& out, std::string& why) {
    ++i;
    while (i < line.size()) {
        char c = line[i++];
        if (c == '"') return true;
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
            out += line[i++];
            continue;
        }
        out += c;
    }
    why = "unterminated quoted text";
    return false;
}

// Reads a bracketed list as raw text, brackets and inner quotes kept for the value parser.
bool readList(std::string_view line, std::size_t& i, std::string& out, std::string& why) {
    int depth = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '"') {
            std::size_t start = i;
            std::string ignored;
            if (!readQuoted(line, i, ignored, why)) return false;
            // Copying the raw span keeps quotes and escapes, and a ']' inside quotes never reaches
            // the depth count: [1, "a]b"] stays one word.
            out.append(line.substr(start, i - start));
            continue;
        }
        out += c;
        ++i;
        if (c == '[') ++depth;
        if (c == ']' && --depth == 0) return true;
    }
    why = "unterminated list: missing ']'";
    return false;
}

}  // namespace

std::optional<std::vector<Token>> tokenize(std::string_view line, std::string& why) {
    std::vector<Token> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isSpace(line[i])) ++i;
        // '#' opens a comment only where a word could begin; inside a plain word such as a#b it is
        // kept.
        if (i >= line.size() || line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            if (!readQuoted(line, i, t.text, why)) return std::nullopt;
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                why = "quoted text must be followed by a space";
                return std::nullopt;
            }
        } else if (line[i] == '[') {
            if (!readList(line, i, t.text, why)) return std::nullopt;
        } else {
            while (i < line.size() && !isSpace(line[i])) t.text += line[i++];
        }
        words.push_back(std::move(t));
    }
    return words;
}

std::optional<Script> parseScript(std::string_view text, std::string label,
                                  ScriptSyntaxError& error) {
    Script script;
    script.label = std::move(label);
    int number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines count too, so reported numbers match the file.
        ++number;
        std::size_t b = 0, e = raw.size();
        while (b < e && isSpace(raw[b])) ++b;
        while (e > b && isSpace(raw[e - 1])) --e;
        std::string trimmed(raw.substr(b, e - b));
        std::string why;
        auto words = tokenize(trimmed, why);
        if (!words) {
            error = {number, trimmed, why};
            return std::nullopt;
        }
        if (words->empty()) continue;
        script.lines.push_back({number, std::move(trimmed), std::move(*words)});
    }
    return script;
}

}  // namespace fw::harness
