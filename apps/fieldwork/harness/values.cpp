/*
 * Turns script words into durations and typed values, and decides whether a value found in the
 * game matches the one a script expects. parseValue hands over to parseValueAt, which tries quoted
 * text, keywords, lists, references and numbers in that order and falls back to plain text. A list
 * is split by splitList, and each element becomes a token again and goes back through
 * parseValueAt. Failures return nullopt, and the parsers that take `why` explain them there. In
 * matchesExpected the kind of the expected value picks the comparison.
 */
#include "apps/fieldwork/harness/values.h"

#include <charconv>
#include <cmath>

namespace fw::harness {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<double> parseDouble(std::string_view text) {
    // from_chars does not accept a leading '+', so it is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // The whole text must be used up, so "5x" fails; "inf" and "nan" do parse but are refused as
    // not finite.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Splits the inside of a list at top-level commas; quotes and nested lists stay whole.
std::optional<std::vector<std::string_view>> splitList(std::string_view inner, std::string& why) {
    // The parts are views into `inner`, so the caller's text must outlive them. For 1, [2, 3],
    // "a,b" there are three parts.
    std::vector<std::string_view> parts;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        if (quoted) {
            // Stepping over the character after a backslash keeps an escaped quote from ending the
            // quoted stretch.
            if (c == '\\' && i + 1 < inner.size())
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(trim(inner.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (quoted || depth != 0) {
        why = "malformed list";
        return std::nullopt;
    }
    std::string_view last = trim(inner.substr(start));
    // Nothing at all between the brackets gives no parts, a valid empty list. After a comma an
    // empty tail is kept, so [1,] fails below as an empty element.
    if (!last.empty() || !parts.empty()) parts.push_back(last);
    for (auto p : parts)
        if (p.empty()) {
            why = "empty list element";
            return std::nullopt;
        }
    return parts;
}

// Needs non-empty text, which splitList ensures by refusing empty parts. Quoted elements go
// through tokenize, so escapes work as they do outside lists, and anything but one quoted word is
// refused.
std::optional<Token> elementToken(std::string_view text, std::string& why) {
    if (text.front() != '"') return Token{std::string(text), false};
    std::string why2;
    auto words = tokenize(text, why2);
    if (!words || words->size() != 1 || !words->front().quoted) {
        why = "malformed text in list: " + std::string(text);
        return std::nullopt;
    }
    return words->front();
}

// Spreads vectors and colours into their components, so that a script can compare them with a
// list: a Vec3 needs three numbers, a Color four, in r, g, b, a order.
void flatten(const Value& v, ValueList& out) {
    if (auto x = v.as<Vec2>()) {
        out = {double{x->x}, double{x->y}};
    } else if (auto x = v.as<Vec3>()) {
        out = {double{x->x}, double{x->y}, double{x->z}};
    } else if (auto x = v.as<Color>()) {
        out = {double{x->r}, double{x->g}, double{x->b}, double{x->a}};
    } else if (auto x = v.as<ValueList>()) {
        out = *x;
    }
}

}  // namespace

std::optional<Duration> parseDuration(std::string_view text, std::string& why) {
    Duration d;
    std::string_view number;
    double scale = 1;
    // "ms" is tested before "s" because it ends in "s" too; otherwise 250ms would leave "250m",
    // which is no number. Here it gives 250 * 0.001 = 0.25 seconds.
    if (text.ends_with("ms")) {
        number = text.substr(0, text.size() - 2);
        scale = 0.001;
    } else if (text.ends_with("s")) {
        number = text.substr(0, text.size() - 1);
    } else if (text.ends_with("f")) {
        number = text.substr(0, text.size() - 1);
        d.inFrames = true;
    } else {
        why = "duration '" + std::string(text) + "' needs a unit: s, ms or f (frames)";
        return std::nullopt;
    }
    auto n = parseDouble(number);
    if (!n || *n < 0) {
        why = "duration '" + std::string(text) + "' is not a non-negative number with a unit";
        return std::nullopt;
    }
    if (d.inFrames) {
        // The range is checked while the number is still a double, since converting one too large
        // for the integer type is undefined. 30f passes, 1.5f does not.
        if (std::floor(*n) != *n || *n > static_cast<double>(kMaxRunFrames)) {
            why = "frame count '" + std::string(text) + "' must be a whole number up to " +
                  std::to_string(kMaxRunFrames);
            return std::nullopt;
        }
        d.frames = static_cast<std::uint64_t>(*n);
        return d;
    }
    d.seconds = *n * scale;
    if (d.seconds > kMaxRunSeconds) {
        why = "duration '" + std::string(text) + "' is longer than a day of game time";
        return std::nullopt;
    }
    return d;
}

std::optional<Value> parseNumber(std::string_view text) {
    std::string_view t = text;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::int64_t i = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
    // Whole numbers stay integers: "3" gives an integer, while "3.0", or digits too large for 64
    // bits, fail here and are read as a double.
    if (ec == std::errc() && end == t.data() + t.size()) return Value(i);
    if (auto d = parseDouble(text)) return Value(*d);
    return std::nullopt;
}

namespace {

constexpr int kMaxListDepth = 16;

std::optional<Value> parseValueAt(const Token& token, const RefResolver& resolver, std::string& why,
                                  int depth) {
    const std::string& t = token.text;
    // Must come before the other cases, so that "true", "12" or "@x" in quotes stays text.
    if (token.quoted) return Value(t);
    if (t == "true") return Value(true);
    if (t == "false") return Value(false);
    if (t == "none") return Value();
    if (!t.empty() && t.front() == '[') {
        if (t.back() != ']') {
            why = "malformed list: " + t;
            return std::nullopt;
        }
        // Bounds the recursion. The outermost list has depth 0, so 16 nested lists pass and a 17th
        // is refused.
        if (depth >= kMaxListDepth) {
            why = "lists nest at most " + std::to_string(kMaxListDepth) + " deep";
            return std::nullopt;
        }
        // The text starts with '[' and ends with ']', so it has at least two characters and the
        // subtraction cannot wrap.
        auto parts = splitList(std::string_view(t).substr(1, t.size() - 2), why);
        if (!parts) return std::nullopt;
        ValueList list;
        for (auto p : *parts) {
            auto element = elementToken(p, why);
            if (!element) return std::nullopt;
            auto v = parseValueAt(*element, resolver, why, depth + 1);
            if (!v) return std::nullopt;
            list.push_back(std::move(*v));
        }
        return Value(std::move(list));
    }
    if (t.size() > 1 && t.front() == '@') {
        std::string_view ref = std::string_view(t).substr(1);
        // Without a resolver a reference becomes its path as text, with the type cut off:
        // @Yard/Gate:Door gives "Yard/Gate".
        if (!resolver) return Value(std::string(ref.substr(0, ref.rfind(':'))));
        return resolver(ref, why);
    }
    if (auto n = parseNumber(t)) return n;
    return Value(t);
}

}  // namespace

std::optional<Value> parseValue(const Token& token, const RefResolver& resolver, std::string& why) {
    return parseValueAt(token, resolver, why, 0);
}

bool matchesExpected(const Value& actual, const Value& expected) {
    if (expected.isNumber()) {
        std::optional<double> a;
        if (actual.isNumber()) {
            a = actual.number();
        } else if (auto s = actual.as<std::string>()) {
            // Text that reads as a number counts as one, so a label showing "12" matches an
            // expected 12.
            if (auto n = parseNumber(*s)) a = n->number();
        }
        if (!a) return false;
        double e = expected.number();
        // The tolerance is 0.0001 up to a magnitude of 100 and one millionth of the expected value
        // beyond: for 1000000 a difference of 1 still matches.
        return std::fabs(*a - e) <= std::max(1e-4, 1e-6 * std::fabs(e));
    }
    if (auto list = expected.as<ValueList>()) {
        ValueList items;
        flatten(actual, items);
        // Lengths must agree before elements are compared; each pair then goes through this
        // function again, so the number tolerance also holds inside lists.
        if (items.size() != list->size()) return false;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!matchesExpected(items[i], (*list)[i])) return false;
        return true;
    }
    // Other kinds are compared by display text alone, so values of different types match when they
    // read the same.
    return toDisplay(actual) == toDisplay(expected);
}

}  // namespace fw::harness
