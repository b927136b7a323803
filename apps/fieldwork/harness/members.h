#pragma once
// Registered fields and operations as scripts name them: TYPE.MEMBER (the first live component
// of TYPE, or the class-wide member) or PATH:TYPE.MEMBER (the first TYPE on the object at PATH,
// active or not).

#include <span>
#include <string>
#include <string_view>

#include "platform/core/registry.h"
#include "platform/core/value.h"

namespace fw {
class World;
}

namespace fw::harness {

struct MemberName {
    std::string path;  // Empty without a path.
    std::string type;
    std::string member;
};

// Splits "[PATH:]TYPE.MEMBER"; a script error when malformed.
MemberName parseMemberName(std::string_view text);

// How a missing object or component is reported: a script error for commands that act, a
// failed expectation for commands that observe.
enum class Missing { ScriptError, ExpectFailure };

Value readField(World& world, const MemberName& name, Missing missing);
void writeField(World& world, const MemberName& name, const Value& value);
CallResult callOperation(World& world, const MemberName& name, std::span<const Value> args);

}  // namespace fw::harness
