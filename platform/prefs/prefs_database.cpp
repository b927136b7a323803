#include "platform/prefs/prefs_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

namespace fw::prefs_detail {

namespace {

constexpr const char* kKindNames[] = {"int", "float", "string"};

// The table is WITHOUT ROWID: rows are only ever looked up by key. value has no declared type,
// so SQLite keeps each value in the storage class it was bound with.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kClear = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, so an empty view still gets a real (empty) string.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnString(sqlite3_stmt* stmt, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    int size = sqlite3_column_bytes(stmt, column);
    return data != nullptr && size > 0 ? std::string(data, static_cast<std::size_t>(size))
                                       : std::string();
}

// Reads a stored value as the kind its row names; false when the two do not agree.
bool readValue(sqlite3_stmt* stmt, std::string_view kind, PrefValue& value) {
    int type = sqlite3_column_type(stmt, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return false;
        value = static_cast<std::int32_t>(v);
        return true;
    }
    if (kind == "float") {
        // SQLite stores a bound NaN as NULL.
        if (type == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
        value = static_cast<float>(sqlite3_column_double(stmt, 2));
        return true;
    }
    if (kind == "string" && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
        value = columnString(stmt, 2);
        return true;
    }
    return false;
}

// An SQLite URI for a file path: the bytes a URI gives a meaning to are percent-encoded.
std::string fileUri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x21 || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + query;
}

}  // namespace

void PrefsDatabase::Finalize::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

DbStatus PrefsDatabase::open(const std::string& path, PrefsSync sync, Log& log,
                             std::unique_ptr<PrefsDatabase>& out, PrefRows& rows) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw));
    if (rc != SQLITE_OK) return db->failure(rc, false);
    // Closing checkpoints the write-ahead log into the file; a file found damaged must be set
    // aside as it was, so that only happens once it has opened cleanly.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    DbStatus status = db->setUp(path, sync, log, rows);
    if (!status.ok()) {
        rows.clear();
        return status;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out = std::move(db);
    return status;
}

DbStatus PrefsDatabase::readOnly(const std::string& path, Log& log, PrefRows& rows) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {SQLITE_CANTOPEN, false, "no file"};
    DbStatus status{SQLITE_CANTOPEN, false, "cannot open the file for reading"};
    // A file in write-ahead-log mode needs its shared-memory file, which a read-only folder
    // cannot hold; read as immutable, it shows what was last checkpointed into the file.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* raw = nullptr;
        int rc =
            sqlite3_open_v2(fileUri(path, query).c_str(), &raw,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        PrefsDatabase db(raw);
        if (rc != SQLITE_OK) {
            status = db.failure(rc, false);
            continue;
        }
        sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        PrefRows read;
        status = db.load(path, log, read);
        if (status.ok()) {
            rows = std::move(read);
            return status;
        }
    }
    return status;
}

PrefsDatabase::~PrefsDatabase() {
    // Statements first: a connection with live statements does not close.
    upsert_.reset();
    delete_.reset();
    clear_.reset();
    sqlite3_close(db_);
}

DbStatus PrefsDatabase::setUp(const std::string& path, PrefsSync sync, Log& log, PrefRows& rows) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    // Whatever the file holds is data, never code: no schema-defined triggers or views run, and
    // statements that could corrupt the file are refused.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);

    // The file is checked, and its layout checked by preparing the statements, before the
    // journal mode changes its header, so a damaged file is set aside as it was found.
    DbStatus status = check();
    if (!status.ok()) return status;
    // SQLite quietly opens a write-protected file read-only; every write would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1)
        return {SQLITE_READONLY, false, "the file is write-protected"};
    if (!(status = exec(kCreateTable, true)).ok()) return status;
    if (!(status = prepare(kUpsert, upsert_, true)).ok()) return status;
    if (!(status = prepare(kDelete, delete_, true)).ok()) return status;
    if (!(status = prepare(kClear, clear_, true)).ok()) return status;

    Statement mode;
    if (!(status = prepare("PRAGMA journal_mode=WAL", mode, true)).ok()) return status;
    int rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) return failure(rc, true);
    std::string journal = columnString(mode.get(), 0);
    mode.reset();
    if (journal != "wal")
        log.warning("Preferences file " + path + " runs in journal mode " + journal +
                    " instead of wal");
    // In WAL mode NORMAL has written a commit's frames to the log file before step returns;
    // FULL also fsyncs them.
    const char* syncPragma =
        sync == PrefsSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (!(status = exec(syncPragma, true)).ok()) return status;
    return load(path, log, rows);
}

DbStatus PrefsDatabase::check() {
    Statement stmt;
    DbStatus status = prepare("PRAGMA quick_check", stmt, true);
    if (!status.ok()) return status;
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return failure(rc, true);
    std::string verdict = columnString(stmt.get(), 0);
    if (verdict == "ok") return {};
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    return {SQLITE_CORRUPT, true, "integrity check: " + verdict};
}

DbStatus PrefsDatabase::load(const std::string& path, Log& log, PrefRows& rows) {
    Statement stmt;
    DbStatus status = prepare(kSelectAll, stmt, true);
    if (!status.ok()) return status;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::string key = columnString(stmt.get(), 0);
        std::string kind = columnString(stmt.get(), 1);
        PrefValue value;
        if (sqlite3_column_type(stmt.get(), 0) == SQLITE_NULL ||
            !readValue(stmt.get(), kind, value)) {
            log.warning("Preferences file " + path + ": skipped unreadable entry \"" + key +
                        "\" of kind \"" + kind + "\"");
            continue;
        }
        rows.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) return failure(rc, true);
    return {};
}

DbStatus PrefsDatabase::put(std::string_view key, const PrefValue& value) {
    sqlite3_stmt* stmt = upsert_.get();
    bindText(stmt, 1, key);
    sqlite3_bind_text(stmt, 2, kKindNames[value.index()], -1, SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(stmt, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
    } else {
        bindText(stmt, 3, std::get<std::string>(value));
    }
    return run(stmt);
}

DbStatus PrefsDatabase::remove(std::string_view key) {
    bindText(delete_.get(), 1, key);
    return run(delete_.get());
}

DbStatus PrefsDatabase::removeAll() {
    return run(clear_.get());
}

DbStatus PrefsDatabase::putAll(const PrefRows& rows) {
    DbStatus status = exec("BEGIN IMMEDIATE", false);
    if (!status.ok()) return status;
    for (const auto& [key, value] : rows) {
        if (!(status = put(key, value)).ok()) {
            exec("ROLLBACK", false);
            return status;
        }
    }
    if (!(status = exec("COMMIT", false)).ok()) exec("ROLLBACK", false);
    return status;
}

DbStatus PrefsDatabase::prepare(const char* sql, Statement& stmt, bool atOpen) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    stmt.reset(raw);
    return rc == SQLITE_OK ? DbStatus{} : failure(rc, atOpen);
}

DbStatus PrefsDatabase::run(sqlite3_stmt* stmt) {
    // In autocommit mode the write is committed to the log file by the time step reports
    // SQLITE_DONE.
    int rc = sqlite3_step(stmt);
    DbStatus status = rc == SQLITE_DONE ? DbStatus{} : failure(rc, false);
    sqlite3_reset(stmt);
    // The bound texts point into the caller's strings.
    sqlite3_clear_bindings(stmt);
    return status;
}

DbStatus PrefsDatabase::exec(const char* sql, bool atOpen) {
    Statement stmt;
    DbStatus status = prepare(sql, stmt, atOpen);
    if (!status.ok()) return status;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? DbStatus{} : failure(rc, atOpen);
}

DbStatus PrefsDatabase::failure(int code, bool atOpen) const {
    int primary = code & 0xff;
    // While opening, a plain SQL error means the file is an SQLite database of another layout.
    bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
                   (atOpen && primary == SQLITE_ERROR);
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return {code == 0 ? SQLITE_ERROR : code, damaged, message};
}

std::string setAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec)) break;
    }
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // A log left beside the new, empty file would be replayed into it.
    if (fs::exists(path + "-wal", ec)) {
        fs::rename(path + "-wal", aside + "-wal", ec);
        if (ec) fs::remove(path + "-wal", ec);
    }
    fs::remove(path + "-shm", ec);
    return aside;
}

}  // namespace fw::prefs_detail
