/*
 * Hands out template roots by name, building each from its JSON file when no living copy is
 * cached. A name is checked before it becomes part of a path, and the finished root goes into the
 * template scene. Failures return null and are not cached, so a later call tries again.
 */
#include "platform/core/template_store.h"

#include "platform/core/scene_file.h"
#include "platform/core/world.h"

namespace fw {

GameObject* TemplateStore::get(const std::string& name) {
    // A cached reference can have lost its object; the template is then built again and line-up in
    // the map is overwritten.
    if (auto it = loaded_.find(name); it != loaded_.end())
        if (GameObject* o = it->second.get()) return o;
    bool safe = !name.empty() && name.find("..") == std::string::npos &&
                name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
    if (!safe) {
        world_.log().error("Template '" + name + "' is not a valid template name");
        return nullptr;
    }
    if (loading_.count(name)) {
        world_.log().error("Template '" + name + "' refers to itself");
        return nullptr;
    }
    loading_.insert(name);
    BuiltObjects built;
    std::string error;
    std::string path = world_.contentDir() + "/templates/" + name + ".json";
    bool ok = buildSceneFile(world_, path, built, error);
    // Erased before the result is checked, so a failed build does not block the name.
    loading_.erase(name);
    if (!ok) {
        world_.log().error(error);
        return nullptr;
    }
    if (built.roots.size() != 1) {
        world_.log().error(path + ": a template holds exactly one root object");
        for (GameObject* r : built.roots) world_.discard(*r);
        return nullptr;
    }
    GameObject* root = built.roots.front();
    world_.placeInScene(*root, *world_.templateScene());
    loaded_[name] = root->ref();
    return root;
}

}  // namespace fw
