/*
 * Turns a content folder's level table into checked entries, refusing the whole table at the first
 * fault. Callers go through active(), which keeps one table per folder and has load() read the
 * file, parse() check its text and load() then look for the level files. The entry checks throw,
 * parse() turns that into an error text, and load() puts the path in front. The light block is
 * checked but not stored, since LevelEntry has no member for it.
 */
#include "gameplay/level/level_table.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/strict_json.h"
#include "platform/core/world.h"

namespace {

using Json = nlohmann::ordered_json;

// Carries the fault text from the nested checks up to the catch in parse(), so the helpers need no
// error results.
struct Damaged {
    std::string why;
};

[[noreturn]] void damaged(std::string why) {
    throw Damaged{std::move(why)};
}

// A relative path that stays inside the content folder, the way scene includes must be.
bool contentPath(const std::string& file) {
    // A backslash separates folders on Windows but is an ordinary character elsewhere, so such a
    // path would mean different files per platform.
    if (file.empty() || file.find('\\') != std::string::npos) return false;
    std::filesystem::path p(file);
    // On Windows "C:a.json" and "/a.json" are not absolute, yet both leave the content folder when
    // joined to it; the two root checks catch them.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return p.extension() == ".json";
}

void checkColour(const Json& light, const char* key, const std::string& at) {
    auto c = light.find(key);
    bool ok = c != light.end() && c->is_array() && c->size() == 4;
    // Runs only when ok already holds, as c may be the end iterator otherwise.
    if (ok)
        for (const Json& x : *c) ok = ok && x.is_number();
    if (!ok) damaged(at + ": light: " + key + " is not four numbers (RGBA)");
}

void checkLight(const Json& light, const std::string& at) {
    if (!light.is_object()) damaged(at + ": light is not an object");
    for (auto it = light.begin(); it != light.end(); ++it)
        if (it.key() != "SkyColor" && it.key() != "EquatorColor" && it.key() != "GroundColor" &&
            it.key() != "Skybox")
            damaged(at + ": light: unknown key '" + it.key() + "'");
    for (const char* key : {"SkyColor", "EquatorColor", "GroundColor"}) checkColour(light, key, at);
    auto sky = light.find("Skybox");
    if (sky == light.end() || !sky->is_object()) damaged(at + ": light: Skybox is not an object");
}

LevelEntry entryOf(const Json& e, const std::string& at) {
    if (!e.is_object()) damaged(at + ": not an object");
    for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "file" && it.key() != "levelTime" && it.key() != "missionText" &&
            it.key() != "reward" && it.key() != "light")
            damaged(at + ": unknown key '" + it.key() + "'");
    // Must stay ahead of the e["..."] reads below: on a const object, operator[] with an absent
    // key is undefined behaviour.
    for (const char* key : {"file", "levelTime", "missionText", "reward", "light"})
        if (!e.contains(key)) damaged(at + ": " + key + " is missing");
    LevelEntry out;
    const Json& file = e["file"];
    if (!file.is_string() || !contentPath(file.get<std::string>()))
        damaged(at + ": file is not a .json path inside the content folder");
    out.file = file.get<std::string>();
    const Json& time = e["levelTime"];
    // Written as !(x > 0) so that NaN is refused along with 0 and negatives. The upper bound is
    // there because the value is stored as a float: 1e39 is a finite double but too large for one.
    if (!time.is_number() || !(time.get<double>() > 0) || !std::isfinite(time.get<double>()) ||
        time.get<double>() > std::numeric_limits<float>::max())
        damaged(at + ": levelTime is not a number of seconds above 0");
    out.levelTime = time.get<float>();
    const Json& text = e["missionText"];
    if (!text.is_string() || text.get<std::string>().empty())
        damaged(at + ": missionText is not a non-empty text");
    out.missionText = text.get<std::string>();
    const Json& reward = e["reward"];
    // Compared in 64 bits before narrowing, so 2147483648 is refused instead of wrapping. A value
    // written as 100.0 is refused too, being a floating-point number in JSON terms.
    if (!reward.is_number_integer() || reward.get<std::int64_t>() < 0 ||
        reward.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        damaged(at + ": reward is not a whole number of coins from 0 to 2147483647");
    out.reward = static_cast<std::int32_t>(reward.get<std::int64_t>());
    checkLight(e["light"], at);
    return out;
}

std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<LevelTable> LevelTable::parse(const std::string& text, std::string& error) {
    try {
        const Json doc = fw::parseStrictJson(text);
        if (!doc.is_object()) damaged("expected an object with a list \"levels\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "levels") damaged("unknown key '" + it.key() + "' at the top level");
        auto list = doc.find("levels");
        if (list == doc.end() || !list->is_array()) damaged("expected a list \"levels\"");
        // A table that parses therefore has at least one entry, and its lastLevel() is 0 or more.
        if (list->empty()) damaged("the list \"levels\" is empty: the game needs one level");
        LevelTable table;
        // Messages count levels from 0, like the level index. A fault in a later entry discards
        // the ones already read, because the table is local.
        for (std::size_t i = 0; i < list->size(); ++i)
            table.entries_.push_back(entryOf((*list)[i], "level " + std::to_string(i)));
        return table;
    } catch (const Damaged& d) {
        error = d.why;
    } catch (const Json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
    } catch (const fw::DuplicateJsonKey& e) {
        error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

std::optional<LevelTable> LevelTable::load(const std::string& contentDir, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(contentDir) / kPath;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // bundled() itself calls load() on FW_CONTENT_DIR, so falling back to it for that same
        // folder would re-enter its static while it is being initialised. equivalent() compares
        // the actual folders, so a different spelling of the path is still recognised.
        if (fs::equivalent(contentDir, FW_CONTENT_DIR, ec)) {
            error = path.string() + ": cannot be read";
            return std::nullopt;
        }
        return bundled();
    }
    std::optional<std::string> text = readText(path);
    if (!text) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::optional<LevelTable> table = parse(*text, error);
    if (!table) {
        error = path.string() + ": " + error;
        return std::nullopt;
    }
    // Done here and not in parse(), which has only the text and no folder to look in. A directory
    // with a .json name fails as well.
    for (std::size_t i = 0; i < table->entries_.size(); ++i) {
        const std::string& file = table->entries_[i].file;
        if (!fs::is_regular_file(fs::path(contentDir) / file, ec)) {
            error = path.string() + ": level " + std::to_string(i) + ": file '" + file +
                    "' is not in the content folder";
            return std::nullopt;
        }
    }
    return table;
}

const LevelTable& LevelTable::bundled() {
    // Read on first use; the repository's table is checked by the tests.
    static const LevelTable table = [] {
        std::string error;
        std::optional<LevelTable> t = load(FW_CONTENT_DIR, error);
        // A failed load leaves an empty table: count() is 0, lastLevel() is -1 and at() gives null
        // for every index.
        return t ? *t : LevelTable{};
    }();
    return table;
}

const LevelTable& LevelTable::active() {
    fw::World* world = fw::World::currentOrNull();
    if (!world) return bundled();
    static std::map<std::string, std::unique_ptr<LevelTable>> byFolder;
    // A new folder gets a null slot here, filled once below. The table sits on the heap and its
    // slot is not replaced, so returned references stay valid as other folders are added.
    std::unique_ptr<LevelTable>& slot = byFolder[world->contentDir()];
    if (!slot) {
        std::string error;
        std::optional<LevelTable> t = load(world->contentDir(), error);
        if (!t) world->log().error("Level table: " + error);
        // The empty table of a failed load is cached too, so the error is logged once per folder
        // and a file corrected later is not read again in the same run.
        slot = std::make_unique<LevelTable>(t ? std::move(*t) : LevelTable{});
    }
    return *slot;
}

const LevelEntry* LevelTable::at(std::int32_t level) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. With 5 levels, 0
    // to 4 give an entry.
    if (level < 0 || level >= count()) return nullptr;
    return &entries_[static_cast<std::size_t>(level)];
}
