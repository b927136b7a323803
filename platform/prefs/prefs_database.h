#pragma once
// The SQLite file behind Preferences: one table of (key, kind, value) rows, written through
// prepared statements made once at open; each write is its own durable transaction.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/log.h"
#include "platform/prefs/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fw::prefs_detail {

using PrefRows = std::map<std::string, PrefValue, std::less<>>;

// Outcome of a database call. damaged: the file's content is at fault (corrupt, not a database,
// or not laid out as a preferences database), not the system.
struct DbStatus {
    int code = 0;  // SQLite result code; 0 on success.
    bool damaged = false;
    std::string message;
    bool ok() const { return code == 0; }
};

class PrefsDatabase {
  public:
    // Opens or creates the file at path and reads every row into rows; rows that cannot be read
    // as a typed value are skipped with a warning. out is set only on success.
    static DbStatus open(const std::string& path, PrefsSync sync, Log& log,
                         std::unique_ptr<PrefsDatabase>& out, PrefRows& rows);
    // Reads every row of an existing file that cannot be opened for writing (a read-only file
    // or folder), without changing anything on disk.
    static DbStatus readOnly(const std::string& path, Log& log, PrefRows& rows);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    DbStatus put(std::string_view key, const PrefValue& value);  // Insert or replace.
    DbStatus remove(std::string_view key);
    DbStatus removeAll();
    DbStatus putAll(const PrefRows& rows);  // Every row in one transaction.

  private:
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    explicit PrefsDatabase(sqlite3* db) : db_(db) {}
    DbStatus setUp(const std::string& path, PrefsSync sync, Log& log, PrefRows& rows);
    DbStatus check();
    DbStatus load(const std::string& path, Log& log, PrefRows& rows);
    DbStatus prepare(const char* sql, Statement& stmt, bool atOpen);
    DbStatus run(sqlite3_stmt* stmt);
    DbStatus exec(const char* sql, bool atOpen);
    DbStatus failure(int code, bool atOpen) const;

    sqlite3* db_;
    Statement upsert_;
    Statement delete_;
    Statement clear_;
};

// Renames a damaged file, with its write-ahead log, to the first free "<path>.damaged-<n>" and
// returns that name; on failure returns "" and sets error.
std::string setAside(const std::string& path, std::string& error);

}  // namespace fw::prefs_detail
