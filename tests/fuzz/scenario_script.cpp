// Any text as a scenario script: parsed into lines of words or refused with a line number.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "apps/fieldwork/harness/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fw::harness::ScriptSyntaxError error;
    auto script = fw::harness::parseScript(text, "fuzz.fws", error);
    if (script) {
        for (const auto& line : script->lines)
            if (line.words.empty()) __builtin_trap();  // Every line has its command word.
    } else if (error.why.empty()) {
        __builtin_trap();
    }
    return 0;
}
