#pragma once
// The world: every object and component, the frame, both clocks, routines, delayed calls,
// scenes and the platform services. One world is current per thread; handles resolve in it.
//
// Sections: services · the frame · objects · scenes · delayed calls · internals.

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/analytics_log.h"
#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/frame_profile.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"

namespace fw {

class Preferences;
class HttpClient;
class GifService;
class PictureDecoder;
class Input;
class Device;
class PhysicsWorld;
class PhysicsBridge;
class TemplateStore;
class SceneLoadJob;

// Work an asynchronous scene load may do in one frame, in the scene loader's units (about a
// byte of JSON read each): a slice of the game's scenes takes 0.2 to 0.7 ms on the build machine
// (bench_scene_load, BM_LevelLoad).
constexpr std::size_t kSceneLoadStepWork = 48 * 1024;
// Removed objects whose memory the end of one frame releases (the rest waits for later frames).
constexpr std::size_t kReleasedPerFrame = 64;

std::string defaultDataDir();  // Where a player's progress lives when no folder is given.

struct WorldConfig {
    std::string contentDir;           // Scenes, templates and the build list; default: the repo's.
    std::string streamingDir;         // Shipped, read-only content.
    std::string dataDir;              // Writable persistent data; preferences live here.
    std::unique_ptr<Clock> clock;     // Default: a stepped clock of 1/60 s.
    std::ostream* echoLog = nullptr;  // Prints each log line there.
};

class World {
  public:
    explicit World(WorldConfig config = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    static World& current();  // The world of this thread; aborts when there is none.
    static World* currentOrNull();

    // --- services ---
    Log& log() { return log_; }
    const Log& log() const { return log_; }
    AnalyticsLog& analytics() { return analytics_; }
    const AnalyticsLog& analytics() const { return analytics_; }
    const Time& time() const { return time_; }
    void setTimeScale(double scale);  // Negative values read as 0.
    void setFixedDeltaTime(double seconds);
    Clock& clock() { return *clock_; }
    RoutineScheduler& routines() { return routines_; }
    Preferences& prefs() { return *prefs_; }
    HttpClient& http() { return *http_; }
    GifService& gifs() { return *gifs_; }  // GIF decodes, advanced in step 2.
    // PNG and JPEG decodes on a worker thread; a stepped world waits for them before a frame.
    PictureDecoder& pictures() { return *pictures_; }
    Input& input() { return *input_; }
    Device& device() { return *device_; }
    PhysicsWorld& physics();
    PhysicsBridge& physicsBridge() { return *physicsBridge_; }
    const std::string& contentDir() const { return config_.contentDir; }
    const std::string& streamingAssetsPath() const { return config_.streamingDir; }
    const std::string& persistentDataPath() const { return config_.dataDir; }

    // --- the frame ---
    void frame();                         // One frame, steps 1 to 9 of the engine contract.
    void runFrames(std::uint64_t count);  // Fewer when the game quits meanwhile.
    void runFor(double realSeconds);      // Frames until that much real time has passed or a quit.
    std::function<void()> drawHook;       // Step 8, after the GUI passes; the window draws here.
    int guiPasses = 1;
    // Where each frame's work goes; off until started (docs/engine.md, Frame profile).
    FrameProfile& frameProfile() { return profile_; }

    // --- objects ---
    // A new active object at the root of the active scene, or under `parent`.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    void destroy(GameObject& object);                // Deferred to the end of the frame.
    void destroy(Component& component);              // Deferred to the end of the frame.
    void destroy(GameObject& object, double delay);  // After `delay` s of game time.
    // Copies the hierarchy with every component and its fields; references inside the copy
    // are remapped to the copies, references outside stay.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* find(std::string_view path) const;  // Active scene first, then the others.
    // The first object active in the hierarchy with that name (anywhere) or tag, or null.
    GameObject* findByName(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Components of a type in creation order (live only unless asked), over every scene.
    std::vector<Component*> componentsOfType(const TypeInfo& type, bool liveOnly = true) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        auto all = componentsOfType(Registry::get().of<T>(), !includeInactive);
        return all.empty() ? nullptr : static_cast<T*>(all.front());
    }
    std::size_t objectCount() const { return liveObjects_; }
    std::size_t componentCount() const { return liveComponents_; }
    // Moves the root of `object` into the scene that is never unloaded.
    void dontDestroyOnLoad(GameObject& object);
    // A named template asset from content/templates, loaded on first use; null (with an error
    // logged) when it does not exist or does not load.
    GameObject* templateAsset(const std::string& name);

    // --- scenes ---
    void loadScene(std::string_view nameOrIndex, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view nameOrIndex,
                                                   LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view nameOrIndex);
    Scene* activeScene() const { return active_; }  // Never null: "Untitled" before any load.
    bool setActiveScene(Scene& scene);
    Scene* sceneByName(std::string_view name) const;
    std::vector<Scene*> loadedScenes() const;  // In load order, the persistent scene excluded.
    Scene& persistentScene() { return *persistent_; }
    const std::vector<BuildEntry>& buildList() const { return buildList_; }
    // The work an asynchronous load does per frame before activation (default
    // kSceneLoadStepWork); a load needs about its files' bytes twice over in all.
    std::size_t sceneLoadStepWork() const { return sceneLoadStepWork_; }
    void setSceneLoadStepWork(std::size_t work) { sceneLoadStepWork_ = work == 0 ? 1 : work; }
    std::optional<BuildEntry> buildEntry(std::string_view nameOrIndex) const;

    // --- delayed calls ---
    void invoke(Component& c, const std::string& op, double delay, double rate = 0);
    void cancelInvoke(const Component& c, const std::string* op);
    bool isInvoking(const Component& c, const std::string& op) const;

    // --- internals used by the other engine files ---
    GameObject* objectAt(SlotId id) const;
    Component* componentAt(SlotId id) const;
    void onActiveChanged(GameObject& object);
    void onEnabledChanged(Component& c);
    void onAdded(Component& c);  // A component added by code: created at once if active.
    Component& attach(GameObject& object, std::unique_ptr<Component> c, const TypeInfo& type);
    GameObject& newObject(std::string name);  // Detached, inactive in the hierarchy, no scene.
    void placeInScene(GameObject& root, Scene& scene);
    void activateLoaded(GameObject& root);  // Runs created/enabled for a placed hierarchy.
    void discard(GameObject& root);         // Frees a never-placed hierarchy, no callbacks.
    Scene* templateScene() const { return templateScene_; }

  private:
    struct Invocation {
        SlotId component;
        std::string op;
        double due;
        double rate;
        std::uint64_t seq;
        std::int64_t frame;
    };
    struct PendingScene {
        enum class Kind { Load, Unload } kind;
        BuildEntry entry;
        LoadMode mode;
        std::shared_ptr<AsyncOperation> op;
        std::int64_t frame;
        bool async;
        std::unique_ptr<SceneLoadJob> job;  // The asynchronous build, once begun.
    };
    struct ObjectSlot {
        std::unique_ptr<GameObject> object;  // The slot owns its object.
        std::uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* component = nullptr;  // Owned by its object.
        std::uint32_t generation = 1;
    };

    void applySceneChanges();
    bool loadNow(PendingScene& p);
    bool advanceLoad(PendingScene& p, std::size_t& budget);
    // `spread`: the replaced scenes' memory is released over the next frames (see released_).
    void activateBuilt(PendingScene& p, BuiltObjects built, bool spread = false);
    void unloadNow(Scene& scene);
    void fixedStep();
    void runStarts();
    void fireInvocations();
    template <auto Callback>
    void runCallbacks(const std::vector<Component*>& list, FrameProfile* profile);
    void flushRemovals();
    void create(Component& c);
    void becomeLive(Component& c);
    void becomeUnlive(Component& c);
    void refreshActive(GameObject& root);
    void removeNow(GameObject& root);
    void freeObject(GameObject& object);
    void freeComponent(Component& c);
    Scene& newScene(std::string name, int buildIndex);

    WorldConfig config_;
    bool ownsDataDir_ = false;  // The folder was made for this world and goes with it.
    World* previous_ = nullptr;
    Log log_;
    AnalyticsLog analytics_;
    Time time_;
    std::unique_ptr<Clock> clock_;
    FrameProfile profile_;
    RoutineScheduler routines_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<GifService> gifs_;
    std::unique_ptr<PictureDecoder> pictures_;
    bool settleDecodes_ = false;  // The stepped clock: each frame ends with its decodes done.
    std::unique_ptr<Input> input_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<PhysicsBridge> physicsBridge_;
    std::unique_ptr<TemplateStore> templates_;

    std::vector<ObjectSlot> objectSlots_;
    std::vector<ComponentSlot> componentSlots_;
    std::vector<std::uint32_t> freeObjects_, freeComponents_;
    // Objects removed while deferRelease_ is set (the scenes a spread load replaces), with the
    // frame that removed them: their slots and handles are gone at once, their memory (whose
    // release, big textures among it, costs about a millisecond for a whole menu) goes at the end
    // of later frames, kReleasedPerFrame at a time, so that it never shares the activation frame.
    struct Released {
        std::uint64_t frame;
        std::unique_ptr<GameObject> object;
    };
    std::deque<Released> released_;
    bool deferRelease_ = false;
    void releaseSome(std::size_t count);
    // First generation of this world's new slots. Class-wide handles outlive a world (a process
    // that runs worlds in turn, as the layout check and the tests do): each world starts its
    // slots at a generation earlier worlds did not hand out, so such a handle reads empty
    // instead of naming whatever the new world put in the same slot.
    std::uint32_t firstGeneration_ = 1;
    std::size_t liveObjects_ = 0, liveComponents_ = 0;
    std::uint64_t nextOrder_ = 1;

    std::vector<Component*> created_;  // Every created component, in creation order.
    std::vector<Component*> updates_, lateUpdates_, guis_, fixedUpdates_;
    std::vector<SlotId> startQueue_;
    std::vector<ObjectRef> removals_;
    std::vector<SlotId> componentRemovals_;

    std::vector<Invocation> invocations_;
    std::uint64_t nextInvokeSeq_ = 1;
    std::vector<std::pair<ObjectRef, double>> timedRemovals_;

    std::vector<std::unique_ptr<Scene>> scenes_;  // Loaded scenes, persistent one first.
    Scene* persistent_ = nullptr;
    Scene* templateScene_ = nullptr;  // Holds template assets; never active, never unloaded.
    Scene* active_ = nullptr;
    std::vector<PendingScene> pendingScenes_;
    std::vector<BuildEntry> buildList_;
    std::size_t sceneLoadStepWork_ = kSceneLoadStepWork;
    double fixedAccumulator_ = 0;
};

}  // namespace fw
