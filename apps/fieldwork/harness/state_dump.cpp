/*
 * Gathers a snapshot of a world and of the process-wide type registry into one JSON document, and
 * writes it to a file on request. stateJson fills the sections one after another, and the ordered
 * JSON type keeps them in that order in the output. Parts that may be absent, such as the ad
 * sandbox, the dialog and the trace, still get their key, with an empty or null value. The objects
 * come last, through a single ObjectWalk whose counters run across the scenes.
 */
#include "apps/fieldwork/harness/state_dump.h"

#include <fstream>
#include <vector>

#include "platform/adnet/sandbox.h"
#include "platform/core/world.h"
#include "platform/dialog/dialog_plugin.h"
#include "platform/prefs/preferences.h"

namespace fw::harness {

namespace {

using Json = nlohmann::ordered_json;

// A null scene becomes JSON null, so "active" is present even when no scene is active.
Json sceneJson(const Scene* s) {
    if (!s) return nullptr;
    return Json{{"name", s->name()}, {"buildIndex", s->buildIndex()}};
}

// Field values go through toDisplay, the same conversion matchesExpected uses for plain
// comparisons, so a dump shows the text such a comparison sees.
Json componentJson(const Component& c) {
    Json fields = Json::object();
    for (const FieldInfo* f : c.typeInfo().allFields()) fields[f->name] = toDisplay(f->get(c));
    return Json{{"type", c.typeInfo().name},
                {"enabled", c.enabled()},
                {"live", c.isLive()},
                {"fields", std::move(fields)}};
}

// What the sandbox ad networks have on screen: banners, and full-screen ads until they close.
Json adNetworksJson(const World& world) {
    Json banners = Json::array();
    Json fullScreen = Json::array();
    // Without a sandbox both arrays stay empty but are still written, so a reader of the dump need
    // not test for the keys.
    if (const adnet::Sandbox* sb = adnet::existingSandbox(world)) {
        for (const auto& b : sb->bannersOnScreen())
            banners.push_back({{"network", adnet::networkKey(b.network)},
                               {"unit", b.unit},
                               {"format", b.format},
                               {"position", b.position}});
        for (const auto& f : sb->fullScreenOnScreen())
            fullScreen.push_back({{"network", adnet::networkKey(f.network)},
                                  {"unit", f.unit},
                                  {"kind", adnet::kindName(f.kind)},
                                  {"state", adnet::stateName(f.state)},
                                  {"shownAt", f.shownAt}});
    }
    return Json{{"banners", std::move(banners)}, {"fullScreen", std::move(fullScreen)}};
}

// Holds the limit and the running result for a whole dump. One instance must serve all roots: with
// max 5000 and 5003 objects spread over several scenes, listed ends at 5000 and skipped at 3.
struct ObjectWalk {
    std::size_t max;
    std::size_t listed = 0;
    std::size_t skipped = 0;
    Json out = Json::array();

    // Depth first in sibling order, with an explicit stack: hierarchies may be deep.
    void visit(const GameObject& root) {
        std::vector<const GameObject*> stack{&root};
        while (!stack.empty()) {
            // This refers to the object itself, not to the stack slot, so it stays valid after
            // pop_back and while children are pushed.
            const GameObject& o = *stack.back();
            stack.pop_back();
            // An object being removed is neither listed nor counted, and its children are not
            // visited either, since the loop moves on before pushing them.
            if (o.removing()) continue;
            // Past the limit the walk still goes through the children, so that skipped counts
            // whole subtrees and not just their tops.
            if (listed >= max) {
                ++skipped;
            } else {
                ++listed;
                Json comps = Json::array();
                for (const auto& c : o.components()) comps.push_back(componentJson(*c));
                out.push_back(Json{{"path", o.path()},
                                   {"scene", o.scene() ? o.scene()->name() : ""},
                                   {"active", o.activeInHierarchy()},
                                   {"activeSelf", o.activeSelf()},
                                   {"components", std::move(comps)}});
            }
            const auto& kids = o.transform().children();
            // The stack gives back the last entry first, so children are pushed in reverse: for A,
            // B the push order is B, A, and A's subtree is finished before B.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
    }
};

// The last requests of the ad subsystem's mediation trace, oldest first; reached by name, so a
// build without the ad subsystem dumps an empty list.
Json adTraceJson() {
    constexpr int kLastRecords = 20;
    const TypeInfo* trace = Registry::get().find("MediationTrace");
    const StaticOpInfo* op = trace ? trace->staticOp("LastRecordsJson") : nullptr;
    if (!op) return Json::array();
    const Value count[] = {Value(kLastRecords)};
    CallResult result = op->call(count);
    const std::string* text = result.value.as<std::string>();
    // The call must have succeeded and have returned text; otherwise the dump shows an empty list.
    if (!result.ok || !text) return Json::array();
    return Json::parse(*text, nullptr, false);
}

}  // namespace

Json stateJson(World& world, std::size_t maxObjects) {
    Json j;
    Json loaded = Json::array();
    for (Scene* s : world.loadedScenes()) loaded.push_back(sceneJson(s));
    j["scenes"] = {{"loaded", std::move(loaded)}, {"active", sceneJson(world.activeScene())}};

    const Time& t = world.time();
    j["time"] = {{"game", t.time},
                 {"real", t.unscaledTime},
                 {"sinceSceneLoad", t.timeSinceLevelLoad()},
                 {"timeScale", t.timeScale},
                 {"frameCount", t.frameCount}};

    Json prefs = Json::array();
    for (const PrefEntry& e : world.prefs().entries())
        prefs.push_back({{"key", e.key}, {"type", toString(e.type)}, {"value", e.value}});
    j["preferences"] = std::move(prefs);

    Json events = Json::array();
    for (const AnalyticsEvent& e : world.analytics().events()) {
        Json params = Json::object();
        for (const auto& [k, v] : e.params) params[k] = v;
        events.push_back({{"service", e.service}, {"name", e.name}, {"params", std::move(params)}});
    }
    j["analytics"] = std::move(events);

    Json log = Json::array();
    for (const LogLine& l : world.log().lines())
        log.push_back({{"level", toString(l.level)}, {"text", l.text}});
    j["log"] = std::move(log);

    Json statics = Json::object();
    for (const TypeInfo* type : Registry::get().all()) {
        // Types without class-wide fields are left out, which keeps "classFields" to entries that
        // have something to show.
        if (type->statics.empty()) continue;
        Json fields = Json::object();
        for (const auto& f : type->statics) fields[f.name] = toDisplay(f.get());
        statics[type->name] = std::move(fields);
    }
    j["classFields"] = std::move(statics);
    j["adNetworks"] = adNetworksJson(world);
    // Null stands for no dialog on screen; it is replaced only when the plugin exists and is
    // showing one.
    j["dialog"] = nullptr;
    if (const dialog::DialogPlugin* plugin = dialog::existingPlugin(world))
        if (const auto& d = plugin->shown())
            j["dialog"] = {
                {"title", d->title},       {"message", d->message}, {"yesButton", d->yesButton},
                {"noButton", d->noButton}, {"url", d->url},         {"shownAt", d->shownAt}};

    j["adTrace"] = adTraceJson();

    ObjectWalk walk{maxObjects};
    std::vector<Scene*> scenes = world.loadedScenes();
    // The persistent scene is added to this local list only, so "scenes.loaded" does not gain it.
    // Being last, its objects get what the other scenes leave of the limit.
    scenes.push_back(&world.persistentScene());
    for (Scene* s : scenes)
        for (GameObject* root : s->rootObjects()) walk.visit(*root);
    j["objects"] = std::move(walk.out);
    j["objectsSkipped"] = walk.skipped;
    return j;
}

bool writeState(World& world, const std::string& path, std::string& error) {
    // Opening comes first, so an unwritable path fails before the state is gathered. Opening also
    // empties an existing file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    // Log lines and field text come from content and code; invalid UTF-8 must not stop a dump.
    out << stateJson(world).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    // Buffered output can fail as late as here, for instance on a full disk. Without the flush the
    // check below would miss that, as the destructor reports nothing.
    out.flush();
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace fw::harness
