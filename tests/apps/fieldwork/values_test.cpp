/*
 * Checks how words of a harness script become durations and values, and how an actual value is
 * compared with the expected one. The two parsers return an optional and put the reason for a
 * failure in `why`; object references go through a resolver that the caller passes in or leaves
 * null. matchesExpected is loose on the last digits of numbers but strict on letter case and list
 * length.
 */
#include "apps/fieldwork/harness/values.h"

#include <gtest/gtest.h>

namespace fw::harness {
namespace {

TEST(ParseDuration, ReadsSecondsMillisecondsAndFrames) {
    // A duration counts either frames or seconds, and the side not in use stays 0; "250ms" becomes
    // 0.25 seconds.
    struct Case {
        const char* text;
        bool inFrames;
        double seconds;
        std::uint64_t frames;
    };
    const Case cases[] = {
        {"5s", false, 5, 0},  {"1.5s", false, 1.5, 0}, {"250ms", false, 0.25, 0},
        {"30f", true, 0, 30}, {"0f", true, 0, 0},      {"0s", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string why;
        auto d = parseDuration(c.text, why);
        ASSERT_TRUE(d) << c.text << ": " << why;
        EXPECT_EQ(d->inFrames, c.inFrames) << c.text;
        EXPECT_DOUBLE_EQ(d->seconds, c.seconds) << c.text;
        EXPECT_EQ(d->frames, c.frames) << c.text;
    }
}

TEST(ParseDuration, RejectsMissingUnitsNegativesFractionsOfFramesAndHugeRuns) {
    // In order: no unit, no number, negative, a part of a frame, two that are too long, not a
    // number, an unknown unit, and nothing at all.
    for (const char* text : {"5", "s", "-1s", "1.5f", "1e9s", "20000000f", "nans", "5m", ""}) {
        std::string why;
        EXPECT_FALSE(parseDuration(text, why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(ParseValue, ReadsEachKindOfWord) {
    struct Case {
        // The token's flag decides the reading: with false, "3" is a number and "true" a boolean,
        // while with true the same words stay text.
        Token token;
        Value expected;
    };
    const Case cases[] = {
        {{"3", false}, Value(3)},
        {{"-2.5", false}, Value(-2.5)},
        {{"1e3", false}, Value(1000.0)},
        {{"3", true}, Value("3")},
        {{"true", false}, Value(true)},
        {{"true", true}, Value("true")},
        {{"none", false}, Value()},
        {{"Ripe", false}, Value("Ripe")},
        {{"[1, 2.5, \"a, b\"]", false}, Value(ValueList{Value(1), Value(2.5), Value("a, b")})},
        {{"[]", false}, Value(ValueList{})},
        {{"[[1], []]", false}, Value(ValueList{Value(ValueList{Value(1)}), Value(ValueList{})})},
        {{"@Canvas/Panel:Text", false}, Value("Canvas/Panel")},
    };
    for (const Case& c : cases) {
        std::string why;
        // With no resolver a reference is read as its path in text form: "@Canvas/Panel:Text"
        // loses the "@" and the ":Text".
        auto v = parseValue(c.token, nullptr, why);
        ASSERT_TRUE(v) << c.token.text << ": " << why;
        EXPECT_EQ(*v, c.expected) << c.token.text << " read as " << toDisplay(*v);
    }
}

TEST(ParseValue, PassesReferencesToTheResolver) {
    std::string seen;
    RefResolver resolver = [&](std::string_view ref, std::string& why) -> std::optional<Value> {
        seen = std::string(ref);
        if (ref == "Missing") {
            why = "no object at Missing";
            return std::nullopt;
        }
        return Value(ObjectValue{SlotId{4, 1}});
    };
    std::string why;
    // Inside a list the reference ends at the comma, so the resolver sees "A/B" without the "@"
    // and without the 1 that follows.
    auto v = parseValue({"[@A/B, 1]", false}, resolver, why);
    ASSERT_TRUE(v) << why;
    EXPECT_EQ(seen, "A/B");
    EXPECT_EQ(*v, Value(ValueList{Value(ObjectValue{SlotId{4, 1}}), Value(1)}));
    EXPECT_FALSE(parseValue({"@Missing", false}, resolver, why));
    // The resolver's own reason must come through unchanged.
    EXPECT_EQ(why, "no object at Missing");
}

TEST(ParseValue, RejectsMalformedAndDeeplyNestedLists) {
    // With 100000 lists inside one another, a parser that recursed without a limit would run out
    // of stack; the depth has to be refused instead.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text :
         {std::string("[1,, 2]"), std::string("[1, ]"), std::string("[\"a\" b]"), deep}) {
        std::string why;
        EXPECT_FALSE(parseValue({text, false}, nullptr, why)) << text.substr(0, 20);
    }
}

TEST(MatchesExpected, ComparesNumbersListsAndText) {
    struct Case {
        Value actual;
        Value expected;
        bool match;
    };
    // The tolerance grows with the number: 0.3002 against 0.3 is off by 0.0002 and fails, while
    // 123456.78f is stored as 123456.78125, off by 0.00125, and passes. Text that reads as a
    // number matches that number, but true does not match 1, and a vector needs a list of its own
    // length.
    const Case cases[] = {
        {Value(0.30000001), Value(0.3), true},
        {Value(0.3002), Value(0.3), false},
        {Value(5), Value(5.0), true},
        {Value("12"), Value(12), true},
        {Value(123456.78f), Value(123456.78), true},
        {Value(true), Value(1), false},
        {Value(Vec3{1, 2, 3}), Value(ValueList{Value(1), Value(2), Value(3.00001)}), true},
        {Value(Vec3{1, 2, 3}), Value(ValueList{Value(1), Value(2)}), false},
        {Value(Color{1, 0, 0, 1}), Value(ValueList{Value(1), Value(0), Value(0), Value(1)}), true},
        {Value(ValueList{Value("a")}), Value(ValueList{Value("a")}), true},
        {Value(), Value(), true},
        {Value(), Value("x"), false},
        {Value("Ripe"), Value("Ripe"), true},
        {Value("ripe"), Value("Ripe"), false},
        {Value(false), Value(false), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesExpected(c.actual, c.expected), c.match)
            << toDisplay(c.actual) << " vs " << toDisplay(c.expected);
}

}  // namespace
}  // namespace fw::harness
