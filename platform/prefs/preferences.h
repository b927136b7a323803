#pragma once
// The player's stored preferences: a typed key-value store (int, float, string) kept in one SQLite
// file. Reads come from an in-memory copy and never touch the disk. Every write is committed
// before the call returns, in WAL mode. By default with synchronous=NORMAL: the commit's log
// frames are in the file when the call returns, so a killed or crashed process loses no write,
// and the file is never corrupted; a power loss can lose the last commits (the database stays
// intact). PrefsSync::Full adds an fsync per write, which also survives power loss but measured
// 100-125 us per write on our reference machine (NORMAL: about 18 us), over the 100 us budget.
// A file that is damaged or not a preferences database is moved aside (to "<path>.damaged-<n>",
// never overwriting an earlier one) with a warning, and the store starts empty. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/log.h"

namespace fw {

enum class PrefType { Int, Float, String };

// How far a returned write is safe: Normal against a killed process, Full also against power loss.
enum class PrefsSync { Normal, Full };

// Alternatives in the order of PrefType.
using PrefValue = std::variant<std::int32_t, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefType type;
    std::string value;  // Decimal int, shortest round-trip float ("nan", "inf"), or the string.
};

std::string_view toString(PrefType type);  // "int", "float", "string".

namespace prefs_detail {
class PrefsDatabase;
struct DbStatus;
}  // namespace prefs_detail

class Preferences {
  public:
    // Opens or creates the store at path (creating missing parent folders). Never null, never
    // throws: when the file cannot be used at all, an error is logged and the store lives in
    // memory only (durable() is false). A file that can be read but not written (a read-only
    // data folder) is read, and each write is logged as not stored. log must outlive the store.
    static std::unique_ptr<Preferences> open(const std::string& path, Log& log,
                                             PrefsSync sync = PrefsSync::Normal);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A missing key, or a key stored with another type, reads as def.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool hasKey(std::string_view key) const;  // Stored with any type.

    // Stores the value (replacing one of any type); true when it is on storage at return. A
    // failed write is logged as an error and the value still reads back in this run.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    bool deleteKey(std::string_view key);  // Removes the key if present; true when stored.
    bool deleteAll();                      // Removes every key; true when stored.

    // Writes the preferences to storage at once: every write already is, so this only reports
    // whether the store is backed by its file.
    bool save() const { return durable(); }

    std::vector<PrefEntry> entries() const;  // Every entry, sorted by key, for state dumps.
    bool durable() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

  private:
    Preferences(std::string path, Log& log, PrefsSync sync);
    bool write(std::string_view key, PrefValue value);
    void openFile();
    prefs_detail::DbStatus replaceDamaged(const std::string& reason, std::string_view outcome);
    bool handleFailure(std::string_view what, const prefs_detail::DbStatus& status);
    bool notStored(std::string_view what);  // False; logged when the file is read-only.

    std::string path_;
    Log& log_;
    PrefsSync sync_;
    std::unique_ptr<prefs_detail::PrefsDatabase> db_;
    bool readOnly_ = false;  // Read from a file that cannot be written.
    bool reportedReadOnlyWrite_ = false;
    std::map<std::string, PrefValue, std::less<>> cache_;
};

}  // namespace fw
