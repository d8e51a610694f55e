#pragma once
// The preference store in an SQLite file. Keys are stored as UTF-8 text; values as BLOBs of
// little-endian 16-bit code units, so that a value with unpaired surrogates survives unchanged.
// The file runs in WAL mode with synchronous=FULL: a write is on disk when it returns, and a process
// killed at any moment leaves every value either old or new, never torn.
#include "engine/prefs/PrefStore.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefStore : public PrefStore {
public:
    /// Opens (creating when missing) the store at path. Null (logged) when the file cannot be opened
    /// or is not a preference store.
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path);
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    bool SetString(std::u16string_view key, std::u16string_view value) override;
    std::optional<std::u16string> Find(std::u16string_view key) const override;
    bool WriteBatch(const PrefEntries& entries) override;

    const std::string& path() const { return path_; }

private:
    SqlitePrefStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}
    bool Prepare();
    bool Exec(const char* sql) const;
    bool Upsert(std::u16string_view key, std::u16string_view value);
    void LogError(std::string_view what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

} // namespace engine
