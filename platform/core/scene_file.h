#pragma once
// Scene and template files: JSON documents of objects with their components and field values.
// See docs/engine.md for the format. A file either builds completely or not at all.

#include <cstddef>
#include <string>
#include <vector>

namespace fw {

class GameObject;
class World;

struct BuiltObjects {
    std::vector<GameObject*> roots;  // Detached: in no scene, nothing created yet.
};

// Told of the work a build does as it goes, so that a load can be spread over frames. A unit of
// work is about what reading one byte of JSON costs.
class LoadPacer {
  public:
    virtual ~LoadPacer() = default;
    virtual void spend(std::size_t work) = 0;   // Done; may pause the build or throw to end it.
    virtual void expect(std::size_t work) = 0;  // More work is coming (a file, a grid's tiles).
};

// Builds the objects of a scene file. On any error nothing is left behind and `error` holds
// one message naming the file, the object and the field. What a pacer throws passes through,
// after everything built has been discarded.
bool buildSceneFile(World& world, const std::string& path, BuiltObjects& out, std::string& error,
                    LoadPacer* pacer = nullptr);
// The same from text; `label` names the source in messages.
bool buildSceneText(World& world, const std::string& text, const std::string& label,
                    BuiltObjects& out, std::string& error, LoadPacer* pacer = nullptr);

}  // namespace fw
