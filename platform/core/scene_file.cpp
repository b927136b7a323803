// The scene-file loader. Pass one makes every object and component detached; pass two sets the
// fields, when every reference has its target. Any error discards all of it, callback-free.

#include "platform/core/scene_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/core/binding.h"
#include "platform/core/strict_json.h"
#include "platform/core/world.h"

namespace fw {

namespace {

using Json = nlohmann::ordered_json;

struct LoadError {
    std::string message;
};

using Doc = std::shared_ptr<const Json>;

// Work of a spread load, in the units of `LoadPacer` (a byte of JSON read is one): what
// building costs beside parsing, measured on the game's scenes (bench_scene_load).
constexpr std::size_t kObjectWork = 60;
constexpr std::size_t kComponentWork = 20;
constexpr std::size_t kFieldWork = 12;
constexpr std::size_t kValueWork = 8;       // Each JSON value a field's value is made of.
constexpr std::size_t kPathWork = 12;       // An object's entry in the reference table.
constexpr std::size_t kIncludeWork = 2048;  // Finding, checking and reading an included file.
// Building a parsed document costs about this many units per byte of its text; a load expects
// that much work of each file it parses (a grid adds its tiles when it starts).
constexpr std::size_t kBuildWorkPerByte = 1;

// Parsed documents by source, reused while the source's text stays the same: a scene parses its
// file and every include again at each load, and lexing costs more than building the objects.
// Shared by every world of the process. Throws what the parser throws.
Doc parseCached(const std::string& key, std::string text, LoadPacer* pacer) {
    struct Entry {
        std::string text;
        Doc doc;
    };
    constexpr std::size_t kMaxDocs = 64;
    static std::mutex lock;
    static std::unordered_map<std::string, Entry> cache;
    if (pacer) pacer->expect(text.size() * kBuildWorkPerByte);
    {
        std::lock_guard hold(lock);
        if (auto it = cache.find(key); it != cache.end() && it->second.text == text)
            return it->second.doc;
    }
    std::function<void(std::size_t)> read;
    if (pacer) {
        pacer->expect(text.size());
        read = [pacer](std::size_t bytes) { pacer->spend(bytes); };
    }
    Doc doc = std::make_shared<const Json>(parseStrictJson(text, read));
    std::lock_guard hold(lock);
    if (cache.size() >= kMaxDocs) cache.clear();
    cache[key] = Entry{std::move(text), doc};
    return doc;
}

struct ConvertedField {
    const FieldInfo* field;
    Value value;
    const std::string* name;
    const Json* json;
};

struct PendingComponent {
    Component* component;
    GameObject* object;
    const Json* fields;
    std::string source;  // The include chain the component came from, "" for the file itself.
};

class Builder {
  public:
    Builder(World& world, std::string label, LoadPacer* pacer)
        : world_(world), label_(std::move(label)), pacer_(pacer) {}

    void build(Doc doc, BuiltObjects& out) {
        const Json& d = *doc;
        docs_.push_back(std::move(doc));
        if (d.is_object() && d.contains("objects")) {
            for (auto it = d.begin(); it != d.end(); ++it)
                if (it.key() != "objects" && it.key() != "name")
                    fail("", "unknown key '" + it.key() + "' at the top level");
            if (!d["objects"].is_array()) fail("", "expected a list of objects");
            for (const Json& o : d["objects"]) buildInto(o, nullptr, out.roots);
        } else if (d.is_object()) {
            buildInto(d, nullptr, out.roots);
        } else {
            fail("", "expected a list of objects");
        }
        for (auto& p : pending_) setFields(p);
    }

    [[noreturn]] void fail(const std::string& path, const std::string& why) {
        std::string m = label_ + source_;
        if (!path.empty()) m += ": object '" + path + "'";
        throw LoadError{m + ": " + why};
    }

    std::vector<GameObject*> made;  // Every root made, for discarding on error.

  private:
    // A grid tile's own name and position, replacing the object's.
    struct Tile {
        std::string name;
        Vec3 position;
    };

    // `over` (includes, tiles of included objects) holds keys that replace the object's own:
    // name and pose; `tile` does the same for a grid tile without a JSON object per tile.
    void buildInto(const Json& j, GameObject* parent, std::vector<GameObject*>& roots,
                   const Json* over = nullptr, const Tile* tile = nullptr) {
        // Hostile files must not exhaust the stack.
        if (++depth_ > kMaxDepth) fail(pathOf(parent), "objects nest too deep");
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        if (j.is_object() && j.contains("grid")) return buildGrid(j, parent, roots);
        if (j.is_object() && j.contains("include")) return buildInclude(j, parent, roots, over);
        if (j.is_object() && j.contains("each")) {
            if (over) fail(pathOf(parent), "an \"each\" cannot be the root of an include");
            const Json& copies = expandEach(j, pathOf(parent), "object");
            for (const Json& c : copies) buildInto(c, parent, roots);
            return;
        }
        if (!j.is_object()) fail(pathOf(parent), "expected an object");
        std::string name;
        if (tile) {
            name = tile->name;
        } else {
            const Json& named = over && over->contains("name") ? *over : j;
            auto given = named.find("name");
            if (given != named.end() && !given->is_string())
                fail(pathOf(parent), "name is not a string");
            name = given != named.end() ? given->get<std::string>() : std::string("GameObject");
        }
        GameObject& o = world_.newObject(std::move(name));
        if (parent) {
            // Linked by hand: the object is detached, not yet in any scene.
            linkChild(*parent, o);
        } else {
            roots.push_back(&o);
            made.push_back(&o);
        }
        order_.push_back(&o);
        spend(kObjectWork);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (tile && it.key() == "position") continue;
            if (!over || !over->contains(it.key())) setKey(o, it.key(), it.value());
        }
        if (over)
            for (auto it = over->begin(); it != over->end(); ++it) setKey(o, it.key(), it.value());
        if (tile) o.transform().setLocalPosition(tile->position);
        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) fail(o.path(), "components is not a list");
            for (const Json& c : *comps) addComponent(o, c);
        }
        if (auto kids = j.find("children"); kids != j.end()) {
            if (!kids->is_array()) fail(o.path(), "children is not a list");
            std::vector<GameObject*> unused;
            for (const Json& c : *kids) buildInto(c, &o, unused);
        }
    }

    static std::string pathOf(const GameObject* o) { return o ? o->path() : std::string(); }

    // Where a value is read, for messages only: the strings are made when one is needed.
    struct Site {
        const GameObject* object;  // The object, or null with `at` its path.
        const std::string* at;
        const TypeInfo* type;  // The component type for a field; null for an object's key.
        std::string_view name;

        std::string path() const { return object ? object->path() : at ? *at : std::string(); }
        std::string where() const {
            if (!type) return std::string(name);
            return "component " + type->name + ": field '" + std::string(name) + "'";
        }
    };
    [[noreturn]] void failAt(const Site& site, const std::string& why) {
        fail(site.path(), site.where() + why);
    }

    void spend(std::size_t work) {
        if (pacer_) pacer_->spend(work);
    }

    // Paths are made only for messages: a million tiles need none.
    void setKey(GameObject& o, const std::string& k, const Json& v) {
        if (k == "name" || k == "components" || k == "children") return;
        if (k == "tag") {
            if (!v.is_string()) fail(o.path(), "tag is not a string");
            o.setTag(v.get<std::string>());
        } else if (k == "layer") {
            // The engine has 32 layers, one bit each in a layer mask.
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 31)
                fail(o.path(), "layer is not a whole number from 0 to 31");
            o.setLayer(v.get<int>());
        } else if (k == "active") {
            if (!v.is_boolean()) fail(o.path(), "active is not true or false");
            setActiveFlag(o, v.get<bool>());
        } else if (k == "position" || k == "rotation" || k == "scale") {
            Vec3 x;
            if (!vec3Of(v, x) && !vec3From(toValue(v, Site{&o, nullptr, nullptr, k}), x))
                fail(o.path(), k + " is not three numbers");
            if (k == "position") o.transform().setLocalPosition(x);
            if (k == "rotation") o.transform().setLocalEulerAngles(x);
            if (k == "scale") o.transform().setLocalScale(x);
        } else {
            fail(o.path(), "unknown key '" + k + "'");
        }
    }

    // Three plain numbers, read without going through a Value; false for anything else.
    static bool vec3Of(const Json& v, Vec3& out) {
        if (!v.is_array() || v.size() != 3) return false;
        for (const Json& x : v)
            if (!x.is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }

    // {"grid": {"rows": R, "columns": C, "spacing": [dx, dz], "origin": [x, y, z],
    //           "name": "Tile_{row}_{col}"}, "object": {...}}
    void buildGrid(const Json& j, GameObject* parent, std::vector<GameObject*>& roots) {
        std::string at = parent ? parent->path() : "";
        const Json& g = j["grid"];
        if (!g.is_object() || !j.contains("object") || !j["object"].is_object())
            fail(at, "a grid needs \"grid\" settings and an \"object\"");
        for (const char* count : {"rows", "columns"})
            if (g.contains(count) && !g[count].is_number_integer())
                fail(at, std::string("grid ") + count + " is not a whole number");
        auto countOf = [&g](const char* key) {
            // Clamped before narrowing, so that a huge count stays out of range.
            std::int64_t n = g.value(key, std::int64_t{0});
            return static_cast<long>(std::clamp<std::int64_t>(n, -1, 1'000'001));
        };
        long rowCount = countOf("rows"), colCount = countOf("columns");
        if (rowCount <= 0 || colCount <= 0 || rowCount * colCount > 1'000'000)
            fail(at, "grid rows and columns must be positive (at most a million tiles)");
        int rows = static_cast<int>(rowCount), cols = static_cast<int>(colCount);
        Vec2 spacing{1, 1};
        Vec3 origin{};
        if (g.contains("spacing") &&
            !vec2From(toValue(g["spacing"], Site{nullptr, &at, nullptr, "spacing"}), spacing))
            fail(at, "grid spacing is not two numbers");
        if (g.contains("origin") &&
            !vec3From(toValue(g["origin"], Site{nullptr, &at, nullptr, "origin"}), origin))
            fail(at, "grid origin is not three numbers");
        std::string pattern = g.value("name", std::string("Tile_{row}_{col}"));
        const Json& proto = j["object"];
        Vec3 base{};
        if (proto.contains("position"))
            vec3From(toValue(proto["position"], Site{nullptr, &at, nullptr, "position"}), base);
        // An included or generated object takes its tile keys as JSON, the way includes merge.
        bool plain = !proto.contains("include") && !proto.contains("grid");
        if (plain) {
            auto tiles = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
            auto comps = proto.find("components");
            std::size_t perTile = comps != proto.end() && comps->is_array() ? comps->size() : 0;
            order_.reserve(order_.size() + tiles);
            pending_.reserve(pending_.size() + tiles * perTile);
            if (parent) reserveChildren(*parent, tiles);
            if (pacer_)
                pacer_->expect(tiles * (kObjectWork + perTile * (kComponentWork + 2 * kFieldWork)));
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                std::string name = pattern;
                replaceAll(name, "{row}", std::to_string(r));
                replaceAll(name, "{col}", std::to_string(c));
                replaceAll(name, "{index}", std::to_string(r * cols + c));
                Vec3 p = origin + base + Vec3{c * spacing.x, 0, r * spacing.y};
                if (plain) {
                    Tile tile{std::move(name), p};
                    buildInto(proto, parent, roots, nullptr, &tile);
                } else {
                    Json tile = {{"name", name}, {"position", Json::array({p.x, p.y, p.z})}};
                    buildInto(proto, parent, roots, &tile);
                }
            }
    }

    // {"include": "levels/level_3.json", "name": ..., "position": ..., "rotation": ...,
    //  "scale": ..., "active": ...}: the root object of that content file, built in place, with
    // the keys given here replacing the file's own.
    void buildInclude(const Json& j, GameObject* parent, std::vector<GameObject*>& roots,
                      const Json* over) {
        std::string at = parent ? parent->path() : "";
        if (!j["include"].is_string()) fail(at, "include is not a content path");
        std::string file = j["include"].get<std::string>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k != "include" && k != "name" && k != "position" && k != "rotation" &&
                k != "scale" && k != "active")
                fail(at, "include '" + file + "': unknown key '" + k + "'");
        }
        if (!safeContentPath(file) || !insideContent(file))
            fail(at, "include '" + file + "' is not a path inside the content folder");
        if (includes_.size() >= kMaxIncludeDepth)
            fail(at, "include '" + file + "': includes nest deeper than " +
                         std::to_string(kMaxIncludeDepth));
        std::string key = std::filesystem::path(file).lexically_normal().generic_string();
        for (const std::string& open : includes_)
            if (open == key) fail(at, "include '" + file + "' includes itself");
        spend(kIncludeWork);
        const Json& root = readInclude(file, at);
        auto keys = std::make_unique<Json>(Json::object());
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "include") (*keys)[it.key()] = it.value();
        if (over)
            for (auto it = over->begin(); it != over->end(); ++it) (*keys)[it.key()] = it.value();
        generated_.push_back(std::move(keys));
        std::string outer = source_;
        includes_.push_back(key);
        source_ += ": included " + file;
        buildInto(root, parent, roots, generated_.back().get());
        source_ = outer;
        includes_.pop_back();
    }

    // The included file's one root object, as a template file holds it; the document stays
    // alive as long as this builder.
    const Json& readInclude(const std::string& file, const std::string& at) {
        const Json& doc = readContent(file, at, "include '" + file + "'");
        if (doc.is_object() && doc.contains("objects")) {
            if (doc.size() != 1 || !doc["objects"].is_array() || doc["objects"].size() != 1)
                fail(at, "include '" + file + "' must hold exactly one root object");
            return doc["objects"][0];
        }
        if (!doc.is_object()) fail(at, "include '" + file + "' must hold exactly one root object");
        return doc;
    }

    // A content file's parsed document, alive as long as this builder; `what` names it in
    // messages.
    const Json& readContent(const std::string& file, const std::string& at,
                            const std::string& what) {
        std::string full = world_.contentDir() + "/" + file;
        std::ifstream in(full, std::ios::binary);
        if (!in) fail(at, what + " cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        try {
            docs_.push_back(parseCached(full, text.str(), pacer_));
        } catch (const Json::exception& e) {
            fail(at, what + " is not valid JSON: " + e.what());
        } catch (const DuplicateJsonKey& e) {
            fail(at, what + " is not valid JSON: " + e.what());
        }
        return *docs_.back();
    }

    // {"each": "levels/levels.json", "list": "levels", "as": "level", "object": {...}} in a list
    // of objects, or the same with "value" as a field value: one copy of the object or value per
    // entry of the list (the document itself when "list" is absent), in order, from entry
    // "from" on (default 0). In the copy's texts "{level.index}" and "{level.number}" stand for
    // the entry's index from 0 and from 1, "{level.KEY}" and "{level.KEY.SUB}" for the entry's
    // members; a text that is just one such name takes the member's value whatever its type,
    // unless the name ends in ":text" ("{level.number:text}" is the text "1"). Returns the list
    // of copies.
    const Json& expandEach(const Json& j, const std::string& at, const char* body,
                           const std::string& context = {}) {
        std::string what = context + "each '" + textOf(j["each"]) + "'";
        const Json& list = contentList(j, "each", {"each", "list", "as", "from", body}, at, what);
        std::size_t first = 0;
        if (auto from = j.find("from"); from != j.end()) {
            if (!from->is_number_unsigned()) fail(at, what + ": from is not an entry index");
            first = from->get<std::size_t>();
        }
        if (!j.contains("as") || !j["as"].is_string() || j["as"].get<std::string>().empty())
            fail(at, what + ": \"as\" names the entry in the copies' texts");
        if (!j.contains(body)) fail(at, what + ": \"" + body + "\" is missing");
        auto copies = std::make_unique<Json>(Json::array());
        std::string prefix = "{" + j["as"].get<std::string>() + ".";
        for (std::size_t i = first; i < list.size(); ++i) {
            Json copy = j[body];
            substitute(copy, list[i], i, prefix, at, what + ": entry " + std::to_string(i));
            copies->push_back(std::move(copy));
        }
        generated_.push_back(std::move(copies));
        return *generated_.back();
    }

    // The list a {"KEY": "FILE", "list": "NAME"} value names: member NAME of the content file's
    // document, or the document itself without "list". Only the keys in `keys` may be given.
    const Json& contentList(const Json& j, const char* key, std::initializer_list<const char*> keys,
                            const std::string& at, const std::string& what) {
        if (!j[key].is_string()) fail(at, what + ": " + key + " is not a content path");
        std::string file = j[key].get<std::string>();
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find_if(keys.begin(), keys.end(),
                             [&](const char* k) { return it.key() == k; }) == keys.end())
                fail(at, what + ": unknown key '" + it.key() + "'");
        if (!safeContentPath(file) || !insideContent(file))
            fail(at, what + " is not a path inside the content folder");
        const Json& doc = readContent(file, at, what);
        const Json* list = &doc;
        if (j.contains("list")) {
            if (!j["list"].is_string()) fail(at, what + ": list is not a member name");
            std::string name = j["list"].get<std::string>();
            auto found = doc.is_object() ? doc.find(name) : doc.end();
            if (!doc.is_object() || found == doc.end())
                fail(at, what + " has no list '" + name + "'");
            list = &*found;
        }
        if (!list->is_array()) fail(at, what + ": not a list");
        return *list;
    }

    // What "{as.NAME}" stands for in entry `index`; fails for a name the entry lacks.
    Json memberOf(const Json& entry, std::size_t index, const std::string& name,
                  const std::string& at, const std::string& what) {
        if (name == "index") return index;
        if (name == "number") return index + 1;
        const Json* v = &entry;
        std::size_t from = 0;
        while (true) {
            std::size_t dot = name.find('.', from);
            std::string key = name.substr(from, dot == std::string::npos ? dot : dot - from);
            auto found = v->is_object() ? v->find(key) : v->end();
            if (!v->is_object() || found == v->end()) fail(at, what + " has no '" + name + "'");
            v = &*found;
            if (dot == std::string::npos) return *v;
            from = dot + 1;
        }
    }

    void substitute(Json& t, const Json& entry, std::size_t index, const std::string& prefix,
                    const std::string& at, const std::string& what) {
        if (t.is_array() || t.is_object()) {
            for (Json& x : t) substitute(x, entry, index, prefix, at, what);
            return;
        }
        if (!t.is_string()) return;
        const std::string s = t.get<std::string>();
        if (s.find(prefix) == std::string::npos) return;
        constexpr std::string_view kText = ":text";
        if (s.starts_with(prefix) && s.back() == '}' && s.find('}') == s.size() - 1) {
            std::string name = s.substr(prefix.size(), s.size() - prefix.size() - 1);
            if (!name.ends_with(kText)) {
                t = memberOf(entry, index, name, at, what);
                return;
            }
        }
        std::string out;
        std::size_t from = 0;
        for (std::size_t p = s.find(prefix); p != std::string::npos; p = s.find(prefix, from)) {
            std::size_t end = s.find('}', p);
            if (end == std::string::npos) break;
            out += s.substr(from, p - from);
            std::string name = s.substr(p + prefix.size(), end - p - prefix.size());
            if (name.ends_with(kText)) name.resize(name.size() - kText.size());
            Json v = memberOf(entry, index, name, at, what);
            if (v.is_string()) {
                out += v.get<std::string>();
            } else if (v.is_number()) {
                out += v.dump();
            } else {
                fail(at, what + ": '" + name + "' is not a text or a number");
            }
            from = end + 1;
        }
        t = out + s.substr(from);
    }

    static bool safeContentPath(const std::string& file) {
        if (file.empty() || file.find('\\') != std::string::npos) return false;
        std::filesystem::path p(file);
        if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
        for (const auto& part : p)
            if (part == "..") return false;
        return true;
    }

    // The file's real path, symbolic links resolved, must still be under the content folder.
    bool insideContent(const std::string& file) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (contentRoot_.empty()) contentRoot_ = fs::canonical(world_.contentDir(), ec);
        if (ec) return false;
        const fs::path& root = contentRoot_;
        fs::path real = fs::weakly_canonical(root / file, ec);
        if (ec) return false;
        auto [end, ignored] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
        return end == root.end();
    }

    static void replaceAll(std::string& s, const std::string& from, const std::string& to) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at))
            s.replace(at, from.size(), to), at += to.size();
    }

    // What a component's JSON asks for, checked once per JSON object: grid tiles share theirs.
    struct ComponentPlan {
        const TypeInfo* info = nullptr;
        const Json* enabled = nullptr;
        const Json* fields = nullptr;
    };

    const ComponentPlan& planOf(const GameObject& o, const Json& c) {
        auto [at, fresh] = plans_.try_emplace(&c);
        if (!fresh) return at->second;
        ComponentPlan plan;
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(o.path(), "a component needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        plan.info = Registry::get().find(type);
        if (!plan.info) fail(o.path(), "unknown component type '" + type + "'");
        if (!plan.info->create) fail(o.path(), "component type '" + type + "' cannot be created");
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& k = it.key();
            if (k == "type" || k == "fields") continue;
            if (k == "enabled") {
                if (!it.value().is_boolean())
                    fail(o.path(), type + ": enabled is not true or false");
                plan.enabled = &it.value();
            } else {
                fail(o.path(), type + ": unknown key '" + k + "'");
            }
        }
        if (auto f = c.find("fields"); f != c.end()) {
            if (!f->is_object()) fail(o.path(), type + ": fields is not an object");
            plan.fields = &*f;
        }
        return at->second = plan;
    }

    void addComponent(GameObject& o, const Json& c) {
        const ComponentPlan& plan = planOf(o, c);
        Component& comp = world_.attach(o, plan.info->create(), *plan.info);
        spend(kComponentWork);
        if (plan.enabled) setEnabledFlag(comp, plan.enabled->get<bool>());
        if (plan.fields) pending_.push_back({&comp, &o, plan.fields, source_});
    }

    // Components built from one JSON object (the tiles of a grid, a file included twice) get
    // the same values: references are full paths and the tree is complete by now, so each field
    // is converted once and the values are reused.
    void setFields(const PendingComponent& p) {
        source_ = p.source;
        const TypeInfo& t = p.component->typeInfo();
        auto [cached, first] = converted_.try_emplace(p.fields);
        std::vector<ConvertedField>& values = cached->second;
        if (first) {
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                const std::string& name = it.key();
                const FieldInfo* f = t.field(name);
                Site site{p.object, nullptr, &t, name};
                if (!f) fail(site.path(), site.where() + ": unknown field");
                values.push_back({f, toValue(it.value(), site), &it.key(), &it.value()});
                setField(*p.object, *p.component, values.back());
                spend(2 * kFieldWork);
            }
            return;
        }
        for (const ConvertedField& v : values) setField(*p.object, *p.component, v);
        spend(values.size() * kFieldWork);
    }

    void setField(const GameObject& o, Component& c, const ConvertedField& v) {
        if (v.field->set(c, v.value)) return;
        std::string where = "component " + c.typeInfo().name + ": field '" + *v.name + "'";
        if (std::string why = bindingProblem(v.value); !why.empty())
            fail(o.path(), where + ": " + why);
        fail(o.path(), where + ": expected " + v.field->kind + ", got " + describe(*v.json));
    }

    // Why a binding, or a list of them, well formed but not callable was refused; "" otherwise.
    static std::string bindingProblem(const Value& v) {
        auto one = [](const Value& item) -> std::string {
            Binding b;
            if (!RecordCodec<Binding>::from(item, b)) return {};
            return checkBinding(b);
        };
        if (const auto* list = v.as<ValueList>()) {
            for (std::size_t i = 0; i < list->size(); ++i)
                if (std::string why = one((*list)[i]); !why.empty())
                    return "binding " + std::to_string(i) + ": " + why;
            return {};
        }
        return one(v);
    }

    static std::string textOf(const Json& j) {
        return j.is_string() ? j.get<std::string>() : describe(j);
    }

    static std::string describe(const Json& j) {
        std::string s = j.dump();
        return s.size() > 60 ? s.substr(0, 57) + "..." : s;
    }

    Value toValue(const Json& j, const Site& site) {
        if (++depth_ > kMaxDepth) failAt(site, ": values nest too deep");
        spend(kValueWork);
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        switch (j.type()) {
            case Json::value_t::null:
                return {};
            case Json::value_t::boolean:
                return j.get<bool>();
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned:
                return j.get<std::int64_t>();
            case Json::value_t::number_float:
                return j.get<double>();
            case Json::value_t::string:
                return j.get<std::string>();
            case Json::value_t::array: {
                ValueList list;
                for (const Json& x : j) list.push_back(toValue(x, site));
                return list;
            }
            case Json::value_t::object: {
                if (j.contains("ref")) return reference(j, site);
                if (j.contains("each"))
                    return toValue(expandEach(j, site.path(), "value", site.where() + ": "), site);
                if (j.contains("count")) {
                    // {"count": "levels/levels.json", "list": "levels"}: the list's length.
                    std::string what = site.where() + ": count '" + textOf(j["count"]) + "'";
                    return static_cast<std::int64_t>(
                        contentList(j, "count", {"count", "list"}, site.path(), what).size());
                }
                if (j.contains("template")) {
                    if (!j["template"].is_string()) failAt(site, ": template is not a name");
                    GameObject* t = world_.templateAsset(j["template"].get<std::string>());
                    if (!t)
                        failAt(site, ": template '" + j["template"].get<std::string>() +
                                         "' does not exist or does not load");
                    return ObjectValue{t->id()};
                }
                ValueMap map;
                for (auto it = j.begin(); it != j.end(); ++it)
                    map.emplace_back(it.key(), toValue(it.value(), site));
                return map;
            }
            default:
                break;
        }
        failAt(site, ": unsupported value " + describe(j));
    }

    // {"ref": "Canvas/Panel"} or {"ref": "Canvas/Panel", "component": "Text"}.
    Value reference(const Json& j, const Site& site) {
        if (!j["ref"].is_string()) failAt(site, ": ref is not a path");
        std::string target = j["ref"].get<std::string>();
        if (paths_.empty())
            for (GameObject* o : order_) {
                paths_.emplace(o->path(), o);
                spend(kPathWork);
            }
        auto it = paths_.find(target);
        if (it == paths_.end()) failAt(site, ": reference '" + target + "' resolves to nothing");
        if (!j.contains("component")) return ObjectValue{it->second->id()};
        if (!j["component"].is_string()) failAt(site, ": component is not a type name");
        std::string type = j["component"].get<std::string>();
        const TypeInfo* info = Registry::get().find(type);
        Component* c = info ? it->second->getComponent(*info) : nullptr;
        if (!c) failAt(site, ": reference '" + target + "' has no " + type);
        return ComponentValue{c->id()};
    }

    void linkChild(GameObject& parent, GameObject& child);
    void reserveChildren(GameObject& parent, std::size_t more);
    void setActiveFlag(GameObject& o, bool active);
    void setEnabledFlag(Component& c, bool enabled);

    static constexpr int kMaxDepth = 200;
    static constexpr std::size_t kMaxIncludeDepth = 8;
    World& world_;
    std::string label_;
    LoadPacer* pacer_;
    int depth_ = 0;
    std::vector<Doc> docs_;  // Every parsed document the objects are being built from.
    std::vector<std::unique_ptr<Json>> generated_;
    std::vector<PendingComponent> pending_;
    std::unordered_map<const Json*, std::vector<ConvertedField>> converted_;
    std::unordered_map<const Json*, ComponentPlan> plans_;
    std::vector<GameObject*> order_;  // Every object built, in build order.
    // Made from order_ at the first reference, once the tree is whole; the first of equal paths
    // wins.
    std::unordered_map<std::string, GameObject*> paths_;
    std::vector<std::string> includes_;  // The files being included, outermost first.
    std::filesystem::path contentRoot_;  // The content folder's real path, found once.
    std::string source_;                 // ": included A: included B" while inside includes.
};

}  // namespace

// The loader is the one place that builds detached hierarchies, so it sets the raw links itself.
struct SceneFileAccess {
    static void link(GameObject& parent, GameObject& child) {
        child.parent_ = &parent;
        parent.children_.push_back(&child);
    }
    static void reserve(GameObject& parent, std::size_t more) {
        parent.children_.reserve(parent.children_.size() + more);
    }
    static void active(GameObject& o, bool a) { o.activeSelf_ = a; }
    static void enabled(Component& c, bool e) { c.enabled_ = e; }
};

void Builder::linkChild(GameObject& parent, GameObject& child) {
    SceneFileAccess::link(parent, child);
}
void Builder::reserveChildren(GameObject& parent, std::size_t more) {
    SceneFileAccess::reserve(parent, more);
}
void Builder::setActiveFlag(GameObject& o, bool active) {
    SceneFileAccess::active(o, active);
}
void Builder::setEnabledFlag(Component& c, bool enabled) {
    SceneFileAccess::enabled(c, enabled);
}

bool buildSceneText(World& world, const std::string& text, const std::string& label,
                    BuiltObjects& out, std::string& error, LoadPacer* pacer) {
    Builder b(world, label, pacer);
    try {
        b.build(parseCached(label, text, pacer), out);
        return true;
    } catch (const LoadError& e) {
        error = e.message;
    } catch (const Json::exception& e) {
        error = label + ": not valid JSON: " + e.what();
    } catch (const DuplicateJsonKey& e) {
        error = label + ": not valid JSON: " + e.what();
    } catch (...) {
        // The pacer ended the load (it was dropped): nothing built stays behind either.
        for (GameObject* r : b.made) world.discard(*r);
        out.roots.clear();
        throw;
    }
    for (GameObject* r : b.made) world.discard(*r);
    out.roots.clear();
    return false;
}

bool buildSceneFile(World& world, const std::string& path, BuiltObjects& out, std::string& error,
                    LoadPacer* pacer) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return buildSceneText(world, ss.str(), path, out, error, pacer);
}

}  // namespace fw
