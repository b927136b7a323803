// Every class-wide (static) data member of the game's sources is covered by the class-wide state
// restore: the class registers it as a static field, a class-wide state entry or a member of a
// reset hook. A new static member that nobody registers fails here, naming file, line and
// member, instead of leaking from one test or run into the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/registry.h"

namespace {

struct StaticMember {
    std::string owner;  // The innermost class or struct declaring it.
    std::string name;
    int line = 0;
};

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

bool identChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The line without its comment and with string and character literals emptied.
std::string code(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
        if (c == '"' || c == '\'') {
            out += c;
            for (++i; i < line.size() && line[i] != c; ++i)
                if (line[i] == '\\') ++i;
            out += c;
            continue;
        }
        out += c;
    }
    return out;
}

// The text with every <...> removed (template arguments may hold parentheses).
std::string withoutAngles(std::string s) {
    for (;;) {
        const auto close = s.find('>');
        if (close == std::string::npos) return s;
        const auto open = s.rfind('<', close);
        if (open == std::string::npos) return s;
        s.erase(open, close - open + 1);
    }
}

// The name a class head opens ("class X : public Y {" gives X), or empty.
std::string classHead(const std::string& line) {
    std::string t = trimmed(line);
    if (t.rfind("template", 0) == 0) {
        const auto close = t.find('>');
        if (close == std::string::npos) return {};
        t = trimmed(t.substr(close + 1));
    }
    for (std::string_view key : {"class ", "struct "}) {
        if (t.rfind(key, 0) != 0) continue;
        std::string rest = trimmed(t.substr(key.size()));
        if (rest.rfind("[[", 0) == 0) rest = trimmed(rest.substr(rest.find("]]") + 2));
        std::size_t n = 0;
        while (n < rest.size() && identChar(rest[n])) ++n;
        if (n == 0 || t.find('{') == std::string::npos) return {};
        const std::string between = trimmed(rest.substr(n, rest.find('{') - n));
        if (!between.empty() && between[0] != ':' && between != "final") return {};
        return rest.substr(0, n);
    }
    return {};
}

// The member a class-level "static ..." line declares when it is mutable data (not a function,
// a constant or an assertion), or empty.
std::string staticDataName(const std::string& line) {
    const std::string t = trimmed(line);
    if (t.rfind("static ", 0) != 0 || t.rfind("static_assert", 0) == 0) return {};
    const std::string rest = trimmed(t.substr(7));
    if (rest.rfind("constexpr", 0) == 0 || rest.rfind("const ", 0) == 0) return {};
    std::string head = withoutAngles(rest);
    head = head.substr(0, head.find_first_of("={;"));
    head = trimmed(head);
    if (head.empty() || head.find('(') != std::string::npos ||
        head.find("operator") != std::string::npos || !identChar(head.back()))
        return {};
    std::size_t b = head.size();
    while (b > 0 && identChar(head[b - 1])) --b;
    return head.substr(b);
}

// Static data members declared directly in a class or struct of `text`. Preprocessor lines
// (and their continuations) are skipped: members a macro declares come from their own list.
std::vector<StaticMember> staticMembers(const std::string& text) {
    std::vector<StaticMember> out;
    struct Open {
        std::string name;
        int depth;
    };
    std::vector<Open> open;
    int depth = 0;
    bool continued = false;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const bool directive = continued || trimmed(raw).rfind('#', 0) == 0;
        continued = directive && !raw.empty() && raw.back() == '\\';
        if (directive) continue;
        const std::string line = code(raw);
        if (std::string head = classHead(line); !head.empty()) open.push_back({head, depth});
        if (!open.empty() && depth == open.back().depth + 1)
            if (std::string name = staticDataName(line); !name.empty())
                out.push_back({open.back().name, name, number});
        for (char c : line) {
            if (c == '{') ++depth;
            if (c == '}') {
                --depth;
                if (!open.empty() && depth == open.back().depth) open.pop_back();
            }
        }
    }
    return out;
}

// What the restore covers of each registered class, by member name.
std::map<std::string, std::set<std::string>> coveredByRegistry() {
    std::map<std::string, std::set<std::string>> covered;
    for (const fw::TypeInfo* type : fw::Registry::get().all()) {
        auto& names = covered[type->name];
        for (const auto& f : type->statics)
            if (f.save) names.insert(f.name);
        for (const auto& c : type->classState) names.insert(c.members.begin(), c.members.end());
    }
    return covered;
}

// Static members that are not state: keys whose address is all that is used.
const std::set<std::string> kNotState = {
    "Sandbox.typeKey",  // One per type, only its address is read.
};

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ClassStateScan, FindsStaticDataMembersAndNothingElse) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> found;  // "Owner.name"
    };
    const std::vector<Case> cases = {
        {"plain and inline fields",
         "class A : public fw::Component {\n  public:\n    static inline int count = 0;\n"
         "    static std::string label;\n};\n",
         {"A.count", "A.label"}},
        {"template arguments with parentheses are a type",
         "struct H {\n    static inline std::function<std::size_t()> hook;\n"
         "    static inline fw::Color sky{0.5f, 0.5f, 0.5f, 1};\n};\n",
         {"H.hook", "H.sky"}},
        {"functions, constants and assertions are not state",
         "struct F {\n    static void Reset();\n    static F* live();\n"
         "    static std::string kind() { return \"x\"; }\n    static constexpr int k = 3;\n"
         "    static const F Empty;\n    static_assert(true);\n"
         "    static GlContext* shared(std::string* why = nullptr);\n};\n",
         {}},
        {"a nested struct owns its members; locals and macros are not members",
         "class Outer {\n    struct Inner {\n        static inline bool flag = false;\n    };\n"
         "    void f() {\n        static int calls = 0;\n    }\n"
         "#define FIELD(T, N) \\\n    static inline T N{};\n    static inline int after = 1;\n};\n",
         {"Inner.flag", "Outer.after"}},
        {"comments and strings do not open classes",
         "// class Fake {\nconst char* s = \"struct S {\";\nstruct Real {\n"
         "    static inline int x = 0;  // static inline int y;\n};\n",
         {"Real.x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        for (const StaticMember& m : staticMembers(c.text)) found.push_back(m.owner + "." + m.name);
        EXPECT_EQ(found, c.found);
    }
}

TEST(ClassStateCoverage, EveryStaticMemberOfTheGameIsRestored) {
    const std::filesystem::path root = std::filesystem::path(FW_CONTENT_DIR).parent_path();
    const auto covered = coveredByRegistry();
    std::size_t scanned = 0;
    for (const char* folder :
         {"platform", "startup", "menu", "gameplay", "presentation", "ads", "houseads"}) {
        ASSERT_TRUE(std::filesystem::is_directory(root / folder)) << root / folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string where = std::filesystem::relative(entry.path(), root).string();
            for (const StaticMember& m : staticMembers(readFile(entry.path()))) {
                ++scanned;
                const std::string member = m.owner + "." + m.name;
                if (kNotState.count(member)) continue;
                auto it = covered.find(m.owner);
                if (it == covered.end()) {
                    ADD_FAILURE() << where << ":" << m.line << ": " << member
                                  << " is class-wide state of a class that is not registered: "
                                     "register the class and the member (FW_REGISTER with "
                                     "staticField, classState or classStateReset)";
                } else if (!it->second.count(m.name)) {
                    ADD_FAILURE() << where << ":" << m.line << ": " << member
                                  << " is class-wide state the restore does not cover: register "
                                     "it with staticField, classState or classStateReset";
                }
            }
        }
    }
    // The scan saw the game's class-wide state at all (a moved source tree would pass empty).
    EXPECT_GT(scanned, 50u);
}

TEST(ClassStateCoverage, EveryResetHookNamesMembersOfItsClass) {
    // A reset hook lists the members it puts back; a name that is no static member of the class
    // (a typo, a renamed member) would leave the real one uncovered.
    const std::filesystem::path root = std::filesystem::path(FW_CONTENT_DIR).parent_path();
    std::map<std::string, std::set<std::string>> declared;
    for (const char* folder :
         {"platform", "startup", "menu", "gameplay", "presentation", "ads", "houseads"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() &&
                (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
                for (const StaticMember& m : staticMembers(readFile(entry.path())))
                    declared[m.owner].insert(m.name);
    for (const fw::TypeInfo* type : fw::Registry::get().all()) {
        auto it = declared.find(type->name);
        if (it == declared.end()) continue;  // Its state is not members (a table in its source).
        for (const auto& c : type->classState)
            for (const auto& name : c.members)
                EXPECT_TRUE(it->second.count(name)) << type->name << " registers class-wide state '"
                                                    << name << "', which is no static member of it";
    }
}
