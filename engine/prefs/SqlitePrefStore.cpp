#include "engine/prefs/SqlitePrefStore.h"

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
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

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path) {
    // Neither the file nor its journals may be a link or a FIFO planted in the data folder.
    if (std::string problem = DatabaseFilesProblem(path); !problem.empty()) {
        Log::Error("Preference store not opened: " + problem);
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Preference store " + path +
                   " cannot be opened: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, db));
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    if (!store->Exec("PRAGMA journal_mode=WAL") || !store->Exec("PRAGMA synchronous=FULL") ||
        !store->Exec(
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)") ||
        !store->Prepare())
        return nullptr;
    // SQLite opens a write-protected file for reading without a word; every save would then fail.
    if (sqlite3_db_readonly(db, "main") == 1)
        Log::Error("Preference store " + path + " is read-only; progress will not be saved");
    return store;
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

std::optional<std::u16string> SqlitePrefStore::Find(std::u16string_view key) const {
    std::optional<std::string> keyText = Utf8FromUtf16(key);
    if (!keyText) return std::nullopt; // such a key can never have been stored
    StatementReset reset{select_};
    sqlite3_bind_text(select_, 1, keyText->data(), int(keyText->size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        LogError("cannot read " + *keyText);
        return std::nullopt;
    }
    // The type is taken before the size: asking for the size may convert the value.
    bool isBlob = sqlite3_column_type(select_, 0) == SQLITE_BLOB;
    int size = sqlite3_column_bytes(select_, 0);
    if (!isBlob || size % 2 != 0) {
        Log::Warning("Preference store " + path_ + ": value of " + *keyText +
                     " is damaged; reading it as missing");
        return std::nullopt;
    }
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(select_, 0));
    std::u16string value(size_t(size / 2), u'\0');
    for (size_t i = 0; i < value.size(); ++i)
        value[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return value;
}

} // namespace engine
