/*
 * Keeps typed preferences in a sorted in-memory map and passes changes on to a database file.
 * Opening fills the map from the file; after that, reads look only at the map, while writes and
 * removals change the map first and the database second. A null db_ means changes stay in memory,
 * whether the file was unusable, is read-only or was given up after a failure. Damage found at
 * opening or during a write goes through the same replacement step, and after a failed write the
 * new file is refilled from the map.
 */
#include "platform/prefs/preferences.h"

#include <bit>
#include <charconv>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/prefs/prefs_database.h"

namespace fw {

using prefs_detail::DbStatus;
using prefs_detail::PrefRows;
using prefs_detail::PrefsDatabase;

namespace {

// Bitwise for floats, so that NaN equals itself and -0 differs from 0.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    // This check must come first: std::get<float>(b) below throws if b holds another type.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::string valueText(const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        // The shortest round-trip form of a float fits easily: 0.1f gives "0.1", and even
        // "-1.17549435e-38" takes only 15 characters.
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, *f);
        return std::string(buffer, result.ptr);
    }
    return std::get<std::string>(value);
}

}  // namespace

std::string_view toString(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "int";
}

Preferences::Preferences(std::string path, Log& log, PrefsSync sync)
    : path_(std::move(path)), log_(log), sync_(sync) {}

// Defined here, where PrefsDatabase is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Preferences::~Preferences() = default;

std::unique_ptr<Preferences> Preferences::open(const std::string& path, Log& log, PrefsSync sync) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Preferences> prefs(new Preferences(path, log, sync));
    try {
        prefs->openFile();
    } catch (const std::exception& e) {
        // The exception may have come after rows were loaded or the database was opened, so both
        // are dropped to leave an empty store in memory.
        prefs->db_.reset();
        prefs->cache_.clear();
        log.error("Preferences file " + path + " cannot be used (" + e.what() +
                  "); preferences are kept in memory only");
    }
    return prefs;
}

void Preferences::openFile() {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    // A bare file name has no parent to create. The error code is not checked here, because a
    // folder that is still missing makes the database open below fail.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    DbStatus status = PrefsDatabase::open(path_, sync_, log_, db_, cache_);
    if (!status.ok() && !status.damaged) {
        // A file that cannot be written (a read-only data folder) still holds the player's
        // progress: it is shown, and every change is reported as not stored.
        DbStatus read = PrefsDatabase::readOnly(path_, log_, cache_);
        if (read.ok()) {
            // db_ is still null here, because a failed open does not assign it. This flag is what
            // lets notStored tell a read-only file from a store that has no usable file.
            readOnly_ = true;
            log_.error("Preferences file " + path_ + " cannot be written (" + status.message +
                       "); the stored preferences are read, changes are kept in memory only");
            return;
        }
    }
    // The status is overwritten with the result of opening the replacement, so the check below
    // covers both a first failure and a failed replacement.
    if (status.damaged) status = replaceDamaged(status.message, "started empty");
    if (!status.ok())
        log_.error("Preferences file " + path_ + " cannot be used (" + status.message +
                   "); preferences are kept in memory only");
}

// Called when db_ is null. Without the read-only flag it stays silent, since the error that left
// the store without a database was logged when it happened.
bool Preferences::notStored(std::string_view what) {
    // Once per run: a game may write a value every frame.
    if (readOnly_ && !reportedReadOnlyWrite_) {
        reportedReadOnlyWrite_ = true;
        log_.error("Preferences: could not store " + std::string(what) + " in " + path_ +
                   " (the file is read-only; later changes are not reported)");
    }
    return false;
}

DbStatus Preferences::replaceDamaged(const std::string& reason, std::string_view outcome) {
    // The connection has to be closed before its file is renamed and a new one is opened at the
    // same path.
    db_.reset();
    std::string error;
    std::string aside = prefs_detail::setAside(path_, error);
    // The result is not marked as damaged, so callers report it as an ordinary failure; db_ stays
    // null.
    if (aside.empty()) return {1, false, "cannot move the damaged file aside: " + error};
    log_.warning("Preferences file " + path_ + " is damaged (" + reason + "); moved it to " +
                 aside + " and " + std::string(outcome));
    // The new file's rows go to a throwaway map, because handleFailure still needs cache_ intact
    // to refill the file, and a failed open clears the map it is given.
    PrefRows unused;
    return PrefsDatabase::open(path_, sync_, log_, db_, unused);
}

bool Preferences::handleFailure(std::string_view what, const DbStatus& status) {
    DbStatus last = status;
    if (status.damaged) {
        // Everything this run knows is in the cache, so a fresh file written from it loses
        // nothing that was stored before.
        last = replaceDamaged(status.message, "wrote the current preferences to a new file");
        // The cache already includes the change that failed, so writing all of it also completes
        // that change, and the caller can be told it was stored.
        if (last.ok()) last = db_->putAll(cache_);
        if (last.ok()) return true;
        // A replacement that could not be opened or filled is given up: durable() turns false and
        // later changes go to notStored. A failure without damage skips this and keeps the
        // connection.
        db_.reset();
    }
    log_.error("Preferences: could not store " + std::string(what) + " in " + path_ + " (" +
               last.message + ")");
    return false;
}

int Preferences::getInt(std::string_view key, int def) const {
    // The map's std::less<> comparator accepts a string_view, so the lookup builds no temporary
    // string.
    auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v != nullptr ? *v : def;
}

float Preferences::getFloat(std::string_view key, float def) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : def;
}

std::string Preferences::getString(std::string_view key, std::string_view def) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::string(def);
    const auto* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string(def);
}

bool Preferences::hasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

bool Preferences::setInt(std::string_view key, int value) {
    return write(key, static_cast<std::int32_t>(value));
}

bool Preferences::setFloat(std::string_view key, float value) {
    return write(key, value);
}

bool Preferences::setString(std::string_view key, std::string_view value) {
    // The explicit copy selects the variant's string alternative and gives the cache its own text,
    // independent of the caller's buffer.
    return write(key, std::string(value));
}

bool Preferences::write(std::string_view key, PrefValue value) {
    auto it = cache_.find(key);
    if (it != cache_.end() && sameValue(it->second, value)) return durable();
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    if (!db_) return notStored("\"" + std::string(key) + "\"");
    // The value is taken from the cache because the parameter has been moved from. The cache is
    // updated before this call so that handleFailure, if it rebuilds the file, includes the new
    // value.
    DbStatus status = db_->put(key, it->second);
    return status.ok() || handleFailure("\"" + std::string(key) + "\"", status);
}

bool Preferences::deleteKey(std::string_view key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return durable();
    // Erased before the database is touched; otherwise a file rebuilt by handleFailure would bring
    // the key back.
    cache_.erase(it);
    if (!db_) return notStored("the removal of \"" + std::string(key) + "\"");
    DbStatus status = db_->remove(key);
    return status.ok() || handleFailure("the removal of \"" + std::string(key) + "\"", status);
}

bool Preferences::deleteAll() {
    // Cleared first for the same reason: a rebuild after a failed removal then writes no rows.
    cache_.clear();
    if (!db_) return notStored("the removal of every key");
    DbStatus status = db_->removeAll();
    return status.ok() || handleFailure("the removal of every key", status);
}

std::vector<PrefEntry> Preferences::entries() const {
    std::vector<PrefEntry> out;
    out.reserve(cache_.size());
    // Map order gives the sorting by key. The cast relies on PrefType listing its values in the
    // order of the variant's alternatives: index 1 is float and becomes PrefType::Float, so
    // reordering either one alone would mislabel entries.
    for (const auto& [key, value] : cache_)
        out.push_back({key, static_cast<PrefType>(value.index()), valueText(value)});
    return out;
}

}  // namespace fw
