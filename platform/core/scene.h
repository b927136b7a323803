#pragma once
// Scenes: named sets of root objects. They load by build index or name, single or additive,
// synchronously (effective next frame) or asynchronously, and unload asynchronously.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/async_operation.h"

namespace fw {

class GameObject;
class World;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }  // -1 for scenes outside the build list.
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    GameObject* find(std::string_view path) const;  // Root name first, then children.

  private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<GameObject*> roots_;
};

enum class LoadMode { Single, Additive };

struct BuildEntry {
    int index;
    std::string name;
    std::string file;  // Relative to the content folder.
};

// Reads the build list ("build.json" in the content folder).
std::optional<std::vector<BuildEntry>> readBuildList(const std::string& contentDir,
                                                     std::string& error);

}  // namespace fw
