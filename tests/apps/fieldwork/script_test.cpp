#include "apps/fieldwork/harness/script.h"

#include <gtest/gtest.h>

namespace fw::harness {
namespace {

TEST(Tokenize, SplitsWordsQuotesAndLists) {
    struct Case {
        const char* line;
        std::vector<Token> words;
    };
    const Case cases[] = {
        {"run 5s", {{"run", false}, {"5s", false}}},
        {"  expect log \"a  b\"  # note", {{"expect", false}, {"log", false}, {"a  b", true}}},
        {R"(pref set k string "say \"hi\" \\ ok")",
         {{"pref", false},
          {"set", false},
          {"k", false},
          {"string", false},
          {R"(say "hi" \ ok)", true}}},
        {"set A.b [1, 2, \"x, ]\"]", {{"set", false}, {"A.b", false}, {"[1, 2, \"x, ]\"]", false}}},
        {"set A.b [[1, 2], [3]] x",
         {{"set", false}, {"A.b", false}, {"[[1, 2], [3]]", false}, {"x", false}}},
        {"call X.y \"\"", {{"call", false}, {"X.y", false}, {"", true}}},
        {"# only a comment", {}},
        {"word#not-a-comment", {{"word#not-a-comment", false}}},
    };
    for (const Case& c : cases) {
        std::string why;
        auto words = tokenize(c.line, why);
        ASSERT_TRUE(words) << c.line << ": " << why;
        EXPECT_EQ(*words, c.words) << c.line;
    }
}

TEST(Tokenize, RejectsUnterminatedText) {
    for (const char* line :
         {"expect log \"open", "set A.b [1, 2", "expect log \"x\"y", "set A.b [\"]\""}) {
        std::string why;
        EXPECT_FALSE(tokenize(line, why)) << line;
        EXPECT_FALSE(why.empty()) << line;
    }
}

TEST(ParseScript, KeepsLineNumbersAndSkipsBlankLines) {
    ScriptSyntaxError error;
    auto script = parseScript("# header\n\nload 0\r\n  run 1s  \n", "a.fws", error);
    ASSERT_TRUE(script);
    ASSERT_EQ(script->lines.size(), 2u);
    EXPECT_EQ(script->lines[0].number, 3);
    EXPECT_EQ(script->lines[0].text, "load 0");
    EXPECT_EQ(script->lines[1].number, 4);
    EXPECT_EQ(script->lines[1].text, "run 1s");
}

TEST(ParseScript, ReportsTheLineOfASyntaxError) {
    ScriptSyntaxError error;
    EXPECT_FALSE(parseScript("load 0\nexpect log \"x\n", "a.fws", error));
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.text, "expect log \"x");
}

}  // namespace
}  // namespace fw::harness
