#pragma once
// Reading the game's registered fields by name, as the harness does: the autopilot sees the
// game through the same names that scene files and scenarios use and never writes them. The
// names are those of game_names.h, checked against the registry before the autopilot plays.

#include <string_view>
#include <vector>

#include "apps/fieldwork/autopilot/game_names.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/value.h"

namespace fw {
class World;
}

namespace fw::autopilot {

Value readField(const Component& c, GameField field);  // None when c's type lacks it.
Value readStatic(GameStatic field);                    // None when unknown.

bool asBool(const Value& v);                // False unless a true boolean.
double asNumber(const Value& v);            // 0 unless a number.
GameObject* asObject(const Value& v);       // An object, or a component's object; else null.
Component* asComponent(const Value& v);     // A component reference; else null.
std::vector<Value> asList(const Value& v);  // Empty unless a list.

// Live components of a registered type (and the types derived from it), in creation order;
// empty when the type is not registered in this build.
std::vector<Component*> liveOfType(World& world, GameClass type);
// The first of them, or null.
Component* firstOfType(World& world, GameClass type);
// The first component of that type on the object, or null.
Component* componentOn(const GameObject& object, GameClass type);
// The first component of that type on the object or below it, active or not, or null.
Component* componentBelow(const GameObject& object, GameClass type, bool includeInactive);

}  // namespace fw::autopilot
