#include "engine/prefs/SqlitePrefStore.h"

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/prefs/KeptWriteAheadLog.h"
#include "engine/prefs/TextEncoding.h"

#include <sqlite3.h>

namespace engine {
namespace {

// Milliseconds to wait for another process (a tool reading the file) to let go of its lock.
constexpr int BUSY_TIMEOUT_MS = 1000;

std::string ValueBytes(std::u16string_view value) {
    std::string bytes;
    bytes.reserve(value.size() * 2);
    for (char16_t c : value) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    return bytes;
}

// Resets a statement on every path out of a call so that it holds no read lock afterwards.
struct StatementReset {
    sqlite3_stmt* stmt;
    ~StatementReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

} // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path, OpenProblem* problem) {
    OpenProblem ignored;
    OpenProblem& outcome = problem ? *problem : ignored;
    outcome = OpenProblem::None;
    // Neither the file nor its journals may be a link or a FIFO planted in the data folder.
    if (std::string refused = DatabaseFilesProblem(path); !refused.empty()) {
        Log::Error("Preference store not opened: " + refused);
        outcome = OpenProblem::Refused;
        return nullptr;
    }
    SetAsideDamagedWriteAheadLog(path, "Preference store");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Preference store " + path +
                   " cannot be opened: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        outcome = OpenProblem::Unopenable;
        return nullptr;
    }
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, db));
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    auto damagedOr = [&](OpenProblem other) {
        const int code = sqlite3_errcode(db) & 0xFF;
        outcome = code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenProblem::Damaged
                  : code == SQLITE_BUSY                           ? OpenProblem::InUse
                                                                  : other;
        return nullptr;
    };
    if (!HoldStoreLock(db)) {
        store->LogError("cannot hold its lock");
        return damagedOr(OpenProblem::Unopenable);
    }
    if (!store->Exec("PRAGMA journal_mode=WAL") || !store->Exec("PRAGMA synchronous=FULL"))
        return damagedOr(OpenProblem::Unopenable);
    if (!KeepWriteAheadLog(db)) {
        store->LogError("cannot keep its write-ahead log");
        return damagedOr(OpenProblem::Unopenable);
    }
    // A damaged file is found here, before anything is written to it; a small store checks in no time.
    if (!store->QuickCheck()) return damagedOr(OpenProblem::Damaged);
    if (!store->Exec(
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)") ||
        !store->Prepare())
        return damagedOr(OpenProblem::Unopenable);
    // SQLite opens a write-protected file for reading without a word; every save would then fail.
    if (sqlite3_db_readonly(db, "main") == 1)
        Log::Error("Preference store " + path + " is read-only; progress will not be saved");
    return store;
}

bool SqlitePrefStore::QuickCheck() const {
    sqlite3_stmt* check = nullptr;
    bool sound = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0) &&
                 std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!sound) Log::Error("Preference store " + path_ + " is damaged (it fails SQLite's quick check)");
    return sound;
}

namespace {

// A value column as our text: a BLOB of whole 16-bit units; nullopt for anything else.
std::optional<std::u16string> ValueOf(sqlite3_stmt* stmt, int column) {
    // The type is taken before the size: asking for the size may convert the value.
    if (sqlite3_column_type(stmt, column) != SQLITE_BLOB) return std::nullopt;
    const int size = sqlite3_column_bytes(stmt, column);
    if (size % 2 != 0) return std::nullopt;
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
    std::u16string value(size_t(size / 2), u'\0');
    for (size_t i = 0; i < value.size(); ++i)
        value[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return value;
}

} // namespace

PrefEntries SqlitePrefStore::Salvage(const std::string& path,
                                     const std::vector<std::u16string_view>& knownKeys) {
    PrefEntries found;
    if (!DatabaseFilesProblem(path).empty()) return found;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return found;
    }
    auto has = [&found](std::u16string_view key) {
        for (const auto& entry : found)
            if (entry.first == key) return true;
        return false;
    };
    // The table in storage order, as far as it can be read.
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs NOT INDEXED", -1, &scan, nullptr) == SQLITE_OK) {
        while (sqlite3_step(scan) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(scan, 0));
            std::optional<std::u16string> keyText;
            if (key) keyText = Utf16FromUtf8(std::string_view(key, size_t(sqlite3_column_bytes(scan, 0))));
            std::optional<std::u16string> value = ValueOf(scan, 1);
            if (keyText && value && !has(*keyText))
                found.emplace_back(std::move(*keyText), std::move(*value));
        }
    }
    sqlite3_finalize(scan);
    // Rows past a damaged page may still be reached one by one, through the index or the table.
    for (const char* sql :
         {"SELECT value FROM prefs WHERE key = ?1", "SELECT value FROM prefs NOT INDEXED WHERE key = ?1"}) {
        sqlite3_stmt* lookup = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &lookup, nullptr) != SQLITE_OK) {
            sqlite3_finalize(lookup);
            continue;
        }
        for (std::u16string_view key : knownKeys) {
            std::optional<std::string> keyText = Utf8FromUtf16(key);
            if (has(key) || !keyText) continue;
            sqlite3_reset(lookup);
            sqlite3_bind_text(lookup, 1, keyText->data(), int(keyText->size()), SQLITE_TRANSIENT);
            if (sqlite3_step(lookup) != SQLITE_ROW) continue;
            if (std::optional<std::u16string> value = ValueOf(lookup, 0))
                found.emplace_back(std::u16string(key), std::move(*value));
        }
        sqlite3_finalize(lookup);
    }
    sqlite3_close(db);
    return found;
}

SqlitePrefStore::~SqlitePrefStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

bool SqlitePrefStore::Prepare() {
    const char* selectSql = "SELECT value FROM prefs WHERE key = ?1";
    const char* upsertSql = "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if (sqlite3_prepare_v3(db_, selectSql, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
        LogError("cannot prepare its statements");
        return false;
    }
    return true;
}

bool SqlitePrefStore::Exec(const char* sql) const {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    LogError(sql);
    return false;
}

void SqlitePrefStore::LogError(std::string_view what) const {
    Log::Error("Preference store " + path_ + ": " + std::string(what) + ": " + sqlite3_errmsg(db_));
}

bool SqlitePrefStore::Upsert(std::u16string_view key, std::u16string_view value) {
    std::optional<std::string> keyText = Utf8FromUtf16(key);
    if (!keyText) {
        Log::Error("Preference store " + path_ + ": key " + Utf8FromUtf16Lossy(key) +
                   " holds an unpaired surrogate and cannot be stored");
        return false;
    }
    std::string bytes = ValueBytes(value);
    StatementReset reset{upsert_};
    if (sqlite3_bind_text(upsert_, 1, keyText->data(), int(keyText->size()), SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_bind_blob(upsert_, 2, bytes.data(), int(bytes.size()), SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_step(upsert_) != SQLITE_DONE) {
        LogError("cannot write " + *keyText);
        return false;
    }
    return true;
}

bool SqlitePrefStore::SetString(std::u16string_view key, std::u16string_view value) {
    // Outside a transaction every statement commits on its own, which is atomic and durable.
    return Upsert(key, value);
}

bool SqlitePrefStore::WriteBatch(const PrefEntries& entries) {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    for (const auto& [key, value] : entries) {
        if (!Upsert(key, value)) {
            Exec("ROLLBACK");
            return false;
        }
    }
    if (Exec("COMMIT")) return true;
    // A failed COMMIT may leave the transaction open; end it so that nothing of the batch stays.
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return false;
}

bool SqlitePrefStore::FoldLog() {
    // Leaving WAL mode folds the whole log in and removes it and its index.
    sqlite3_stmt* mode = nullptr;
    const bool folded =
        sqlite3_prepare_v2(db_, "PRAGMA journal_mode=DELETE", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW && sqlite3_column_text(mode, 0) &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))) == "delete";
    sqlite3_finalize(mode);
    if (!folded) LogError("cannot fold its write-ahead log into the main file");
    return folded;
}

SqlitePrefStore::Stored SqlitePrefStore::Read(std::u16string_view key) const {
    using State = Stored::State;
    std::optional<std::string> keyText = Utf8FromUtf16(key);
    if (!keyText) return {}; // such a key can never have been stored
    StatementReset reset{select_};
    sqlite3_bind_text(select_, 1, keyText->data(), int(keyText->size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return {State::Damaged, {}, std::string("cannot be read: ") + sqlite3_errmsg(db_)};
    if (std::optional<std::u16string> value = ValueOf(select_, 0)) return {State::Ok, std::move(*value), {}};
    return {State::Damaged,
            {},
            sqlite3_column_type(select_, 0) != SQLITE_BLOB ? "is no BLOB" : "has an odd number of bytes"};
}

std::optional<std::u16string> SqlitePrefStore::Find(std::u16string_view key) const {
    Stored stored = Read(key);
    if (stored.state == Stored::State::Damaged) {
        Log::Warning("Preference store " + path_ + ": value of " + Utf8FromUtf16Lossy(key) + " " +
                     stored.problem + "; reading it as missing");
        return std::nullopt;
    }
    if (stored.state == Stored::State::Missing) return std::nullopt;
    return std::move(stored.value);
}

} // namespace engine
