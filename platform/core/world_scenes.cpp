// Scenes: the build list, single and additive loads, held activation, unloads and the scene
// that survives every change.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/scene_file.h"
#include "platform/core/scene_load_job.h"
#include "platform/core/strict_json.h"
#include "platform/core/template_store.h"
#include "platform/core/world.h"

namespace fw {

// Returns the entries sorted by index, or nothing with error filled in. One bad entry rejects the
// whole list, so callers get no partial result.
std::optional<std::vector<BuildEntry>> readBuildList(const std::string& contentDir,
                                                     std::string& error) {
    std::string path = contentDir + "/build.json";
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read; no scenes can be loaded by name or index";
        return std::nullopt;
    }
    try {
        std::stringstream text;
        text << in.rdbuf();
        auto doc = parseStrictJson(text.str());
        std::vector<BuildEntry> out;
        for (const auto& e : doc.at("scenes")) {
            const auto& index = e.at("index");
            // The range is tested on a 64-bit value before narrowing to int, so 4294967296 is
            // reported rather than cut down to 0. A number written as 1.0 is refused as well,
            // since it is not stored as an integer.
            if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
                index.get<std::int64_t>() > std::numeric_limits<int>::max()) {
                error = path + ": scene index " + index.dump() + " is not a whole number from 0";
                return std::nullopt;
            }
            BuildEntry b{index.get<int>(), e.at("name").get<std::string>(),
                         e.at("file").get<std::string>()};
            // Index and name must both be unique because buildEntry returns the first match for
            // either.
            for (const auto& earlier : out) {
                if (earlier.index == b.index) {
                    error = path + ": scene index " + std::to_string(b.index) + " is listed twice";
                    return std::nullopt;
                }
                if (earlier.name == b.name) {
                    error = path + ": scene name '" + b.name + "' is listed twice";
                    return std::nullopt;
                }
            }
            out.push_back(std::move(b));
        }
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.index < b.index; });
        return out;
    } catch (const nlohmann::json::exception& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    } catch (const DuplicateJsonKey& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    }
}

// Text made only of digits is taken as an index, anything else as a name. The index is compared as
// text, so "3" finds index 3 but "03" finds nothing, and a scene whose name is all digits cannot
// be found here by that name. The empty check is needed because all_of is true for an empty range.
std::optional<BuildEntry> World::buildEntry(std::string_view nameOrIndex) const {
    bool digits =
        !nameOrIndex.empty() && std::all_of(nameOrIndex.begin(), nameOrIndex.end(),
                                            [](unsigned char c) { return std::isdigit(c); });
    for (const auto& e : buildList_) {
        if (digits ? std::to_string(e.index) == nameOrIndex : e.name == nameOrIndex) return e;
    }
    return std::nullopt;
}

GameObject* World::templateAsset(const std::string& name) {
    return templates_->get(name);
}

Scene* World::sceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->loaded_ && !s->unloading_ && s.get() != templateScene_ && s->name_ == name)
            return s.get();
    return nullptr;
}

// The persistent scene is left out, and that is what lets it survive: a single load unloads
// exactly what this returns. The result is a separate list, so callers may unload while walking
// it.
std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s.get() != persistent_ && s.get() != templateScene_ && s->loaded_)
            out.push_back(s.get());
    return out;
}

bool World::setActiveScene(Scene& scene) {
    if (!scene.loaded_ || &scene == templateScene_) return false;
    active_ = &scene;
    return true;
}

// Tries the active scene first, then the others in the order of scenes_. Unlike loadedScenes it
// does not filter out the persistent scene.
GameObject* World::find(std::string_view path) const {
    if (active_)
        if (GameObject* o = active_->find(path)) return o;
    for (const auto& s : scenes_)
        if (s.get() != active_ && s.get() != templateScene_ && s->loaded_)
            if (GameObject* o = s->find(path)) return o;
    return nullptr;
}

namespace {
// Every object active in the hierarchy, scene by scene (active scene first), depth first.
template <class Fn>
void forEachActive(const World& w, Fn&& fn) {
    std::vector<Scene*> order;
    if (Scene* a = w.activeScene()) order.push_back(a);
    for (Scene* s : w.loadedScenes())
        if (s != w.activeScene()) order.push_back(s);
    // The persistent scene comes last, so a match in an ordinary scene wins. The const_cast is
    // there only because persistentScene is called on a non-const World.
    order.push_back(&const_cast<World&>(w).persistentScene());
    for (Scene* s : order)
        for (GameObject* r : s->rootObjects()) {
            std::vector<GameObject*> stack{r};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                // Skipping an inactive object skips its whole subtree, which is right because
                // nothing below it can be active in the hierarchy.
                if (!o->activeInHierarchy() || o->removing()) continue;
                // A true result ends the walk through all scenes, not just this one.
                if (fn(*o)) return;
                const auto& kids = o->transform().children();
                // Children are pushed in reverse so the first one is popped first: for A, B the
                // stack receives B, then A, and A's subtree is visited before B.
                for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
            }
        }
}
}  // namespace

GameObject* World::findByName(std::string_view name) const {
    GameObject* found = nullptr;
    // The assignment inside the condition yields a non-null pointer, so the first match both
    // stores the object and stops the walk.
    forEachActive(*this, [&](GameObject& o) { return o.name() == name && (found = &o); });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachActive(*this, [&](GameObject& o) { return o.tag() == tag && (found = &o); });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachActive(*this, [&](GameObject& o) {
        if (o.tag() == tag) out.push_back(&o);
        // Returning false keeps the walk going, so the result holds every match in visiting order.
        return false;
    });
    return out;
}

// Only queues the request; the change happens in applySceneChanges on a later frame, so the
// caller's scene stays loaded for the rest of this one. An unknown scene is logged and nothing is
// queued.
void World::loadScene(std::string_view nameOrIndex, LoadMode mode) {
    auto entry = buildEntry(nameOrIndex);
    if (!entry) {
        log_.error("Scene '" + std::string(nameOrIndex) +
                   "' couldn't be loaded because it is not in the build list");
        return;
    }
    // Nobody receives this operation, but applySceneChanges writes progress and isDone for every
    // kind of request, so it must exist.
    pendingScenes_.push_back({PendingScene::Kind::Load, *entry, mode,
                              std::make_shared<AsyncOperation>(), time_.currentFrame(), false});
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(std::string_view nameOrIndex, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    auto entry = buildEntry(nameOrIndex);
    if (!entry) {
        op->error = "Scene '" + std::string(nameOrIndex) +
                    "' couldn't be loaded because it is not in the build list";
        log_.error(op->error);
        // The operation is finished at once with its error set, so code waiting on isDone does not
        // hang. Callers must check error to tell this from success.
        op->isDone = true;
        return op;
    }
    pendingScenes_.push_back(
        {PendingScene::Kind::Load, *entry, mode, op, time_.currentFrame(), true});
    return op;
}

std::shared_ptr<AsyncOperation> World::unloadSceneAsync(std::string_view nameOrIndex) {
    auto op = std::make_shared<AsyncOperation>();
    Scene* scene = sceneByName(nameOrIndex);
    // The text is tried as the name of a loaded scene first, then looked up in the build list,
    // which lets an index such as "2" stand for that entry's name.
    if (!scene)
        if (auto e = buildEntry(nameOrIndex)) scene = sceneByName(e->name);
    if (!scene) {
        op->error = "Scene '" + std::string(nameOrIndex) + "' is not loaded";
        log_.error("Unloading: " + op->error);
        op->isDone = true;
        return op;
    }
    // The request keeps the scene's name, not a pointer, because the scene may be gone by the time
    // the request runs. It is looked up again then, and a missing scene simply completes the
    // operation.
    pendingScenes_.push_back({PendingScene::Kind::Unload,
                              {scene->buildIndex_, scene->name_, {}},
                              LoadMode::Additive,
                              op,
                              time_.currentFrame(),
                              true});
    return op;
}

// Step 1 of the frame. Requests run in the order they were made; a load that is still building
// or held keeps its place and holds back the requests after it, as the asynchronous queue of a
// real engine does.
void World::applySceneChanges() {
    std::size_t budget = sceneLoadStepWork_;  // Shared by the asynchronous loads of this frame.
    std::size_t i = 0;
    for (; i < pendingScenes_.size(); ++i) {
        PendingScene& p = pendingScenes_[i];
        // Requests are appended in frame order, so everything behind this one is as new. The test
        // also stops the loop at requests made by callbacks of the changes applied here.
        if (p.frame >= time_.currentFrame()) break;  // Made this frame: next frame at the earliest.
        if (p.kind == PendingScene::Kind::Unload) {
            if (Scene* s = sceneByName(p.entry.name)) unloadNow(*s);
            p.op->progress = 1;
            p.op->isDone = true;
            continue;
        }
        if (p.async) {
            // Breaking leaves i on the unfinished load, so the erase below removes only the
            // completed requests before it and this one is tried again next frame.
            if (!advanceLoad(p, budget)) break;
            continue;
        }
        // A synchronous load builds its whole file here without drawing on the budget. A failure
        // is logged and stored in the operation, and the request still counts as done, so the
        // queue moves on.
        bool ok = loadNow(p);
        p.op->progress = 1;
        p.op->isDone = true;
        (void)ok;
    }
    pendingScenes_.erase(pendingScenes_.begin(), pendingScenes_.begin() + static_cast<long>(i));
}

// One frame of an asynchronous load: a slice of building out of what is left of this frame's
// work, then, once built and allowed, the activation. A load built in one slice activates in
// that frame, as a single-frame load did; one that took several slices activates in the frame
// after its last, and nothing more is built in that frame, so that the activation, which cannot
// be spread, never shares a frame with a slice. False while the load stays queued.
bool World::advanceLoad(PendingScene& p, std::size_t& budget) {
    // Set only when a slice of a load that took several was built in this call; it delays
    // activation to the next frame.
    bool sliceThisFrame = false;
    if (!p.job) {
        if (budget == 0) return false;
        p.job = std::make_unique<SceneLoadJob>(*this, config_.contentDir + "/" + p.entry.file);
    }
    // A finished job skips this block, so a load held by allowSceneActivation builds nothing more
    // while it waits and goes straight to the activation test each frame.
    if (!p.job->finished()) {
        if (budget == 0) return false;
        std::size_t before = p.job->spent();
        bool built = p.job->step(budget);
        // A step may spend more than it was given, and the min keeps the unsigned budget from
        // wrapping: with 100 left and 130 spent, it becomes 0.
        budget -= std::min(budget, p.job->spent() - before);
        if (!built) {
            budget = 0;
            // Building covers the first 0.9 of the progress, so a job half built reports 0.45. The
            // value then rests at 0.9 until activation sets it to 1.
            p.op->progress = 0.9f * p.job->fraction();
            return false;
        }
        // A load whose slices fall in frames 10, 11 and 12 sets this in frame 12 and activates in
        // 13. One built in a single slice leaves it false and can activate at once.
        sliceThisFrame = p.job->steps() > 1;
        if (!p.job->ok()) {
            log_.error(p.job->error());
            p.op->error = p.job->error();
            p.op->progress = 1;
            p.op->isDone = true;
            p.job.reset();
            // A failed build returns true, meaning the request is finished, so later requests are
            // not held back. No scene has been unloaded at this point.
            return true;
        }
    }
    p.op->progress = 0.9f;
    if (!p.op->allowSceneActivation || sliceThisFrame) return false;
    const bool spread = p.job->steps() > 1;
    // With no budget left, the asynchronous loads behind this one cannot start building in the
    // activation frame.
    if (spread) budget = 0;
    activateBuilt(p, p.job->take(), spread);
    p.job.reset();
    p.op->progress = 1;
    p.op->isDone = true;
    return true;
}

void World::unloadNow(Scene& scene) {
    scene.unloading_ = true;
    // The roots go through the ordinary removal queue, so the flush runs the usual callbacks.
    // Other removals already waiting are carried out in the same flush.
    for (GameObject* r : scene.roots_) removals_.push_back(r->ref());
    flushRemovals();
    // Cleared only after the flush, so callbacks of the removed objects still see their scene as
    // active.
    if (active_ == &scene) active_ = nullptr;
    // The Scene is destroyed only after its objects have left it, as removeNow still edits roots_
    // through their scene pointers.
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    if (!active_) {
        auto loaded = loadedScenes();
        active_ = loaded.empty() ? nullptr : loaded.front();
    }
}

// Scenes are held by unique_ptr, so the returned reference stays valid when scenes_ grows.
Scene& World::newScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *scenes_.back();
}

bool World::loadNow(PendingScene& p) {
    BuiltObjects built;
    std::string error;
    std::string path = config_.contentDir + "/" + p.entry.file;
    // Build first: a broken file leaves the loaded scenes as they were.
    if (!buildSceneFile(*this, path, built, error)) {
        log_.error(error);
        p.op->error = error;
        return false;
    }
    activateBuilt(p, std::move(built));
    return true;
}

// The replaced scenes go (with their callbacks), then the built objects join the new scene and
// are created and enabled, root by root.
void World::activateBuilt(PendingScene& p, BuiltObjects built, bool spread) {
    if (p.mode == LoadMode::Single) {
        // After a load built in several slices, the old objects are not destroyed here: freeObject
        // moves them to released_ for releaseSome to destroy in later frames. The flag covers only
        // these unloads, so other removals free their memory at once.
        deferRelease_ = spread;
        for (Scene* s : loadedScenes()) unloadNow(*s);
        deferRelease_ = false;
        time_.sceneLoadTime = time_.time;
    }
    Scene& scene = newScene(p.entry.name, p.entry.index);
    scene.loaded_ = true;
    if (p.mode == LoadMode::Single || !active_) active_ = &scene;
    // Placement must come before refreshActive, which treats an object without a scene as
    // inactive. All roots join the scene before the first callback runs.
    for (GameObject* r : built.roots) placeInScene(*r, scene);
    // Callbacks of one root may remove another, so the roots are held as references that can be
    // checked before use; a plain pointer could dangle by its turn.
    std::vector<ObjectRef> roots;
    for (GameObject* r : built.roots) roots.push_back(r->ref());
    for (auto& r : roots)
        if (GameObject* o = r.get()) refreshActive(*o);
}

}  // namespace fw
