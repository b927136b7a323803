#pragma once
// Scene and template files: JSON documents of objects with their components and field values.
// See docs/engine.md for the format. A file either builds completely or not at all.

#include <string>
#include <vector>

namespace fw {

class GameObject;
class World;

struct BuiltObjects {
    std::vector<GameObject*> roots;  // Detached: in no scene, nothing created yet.
};

// Builds the objects of a scene file. On any error nothing is left behind and `error` holds
// one message naming the file, the object and the field.
bool buildSceneFile(World& world, const std::string& path, BuiltObjects& out, std::string& error);
// The same from text; `label` names the source in messages.
bool buildSceneText(World& world, const std::string& text, const std::string& label,
                    BuiltObjects& out, std::string& error);

}  // namespace fw
