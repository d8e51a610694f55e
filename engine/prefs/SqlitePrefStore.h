#pragma once
// The preference store in an SQLite file. Keys are stored as UTF-8 text; values as BLOBs of
// little-endian 16-bit code units, so that a value with unpaired surrogates survives unchanged.
// The file runs in WAL mode with synchronous=FULL: a write is on disk (in the write-ahead log) when it
// returns, and a process killed at any moment leaves every value either old or new, never torn. The log
// stays beside the file between runs (KeptWriteAheadLog.h): the store is the file and its log together.
// An open store holds the file's lock until it is closed: no other process reads it meanwhile.
#include "engine/prefs/PrefStore.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefStore : public PrefStore {
public:
    enum class OpenProblem {
        None,
        Refused,    ///< the file or a journal beside it is a link, a FIFO or any other non-regular file
        Damaged,    ///< not a database, or one that fails SQLite's quick check
        InUse,      ///< another process (a running game) has it open
        Unopenable, ///< anything else (no permission, a missing folder)
    };
    /// Opens (creating when missing) the store at path. Null (logged, and the kind in problem) when the
    /// file cannot be opened or is not a sound preference store; nothing is written to it then.
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, OpenProblem* problem = nullptr);

    /// Every value that can still be read from a damaged store, which is opened for reading only: a scan
    /// of the table up to the first unreadable part, then a look-up of each of knownKeys not found yet,
    /// through the key's index and through the table. Values that are no text of ours are left out.
    static PrefEntries Salvage(const std::string& path, const std::vector<std::u16string_view>& knownKeys);
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    bool SetString(std::u16string_view key, std::u16string_view value) override;
    std::optional<std::u16string> Find(std::u16string_view key) const override;
    bool WriteBatch(const PrefEntries& entries) override;

    /// Folds the write-ahead log into the main file and removes it, so that the file alone holds every
    /// value, as it must before it is moved or copied. Later writes go to the file through a rollback
    /// journal until it is opened again. False (logged) when it failed; the log then stays.
    bool FoldLog();

    /// What is stored under a key, for tools that show damage rather than read past it.
    struct Stored {
        enum class State { Missing, Damaged, Ok } state = State::Missing;
        std::u16string value; ///< when Ok
        std::string problem;  ///< when Damaged, e.g. "is no BLOB"
    };
    /// The stored value of key, telling a missing value from one of the wrong type or length (which Find
    /// reads as missing, with a warning).
    Stored Read(std::u16string_view key) const;

    const std::string& path() const { return path_; }

private:
    SqlitePrefStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}
    bool Prepare();
    bool QuickCheck() const;
    bool Exec(const char* sql) const;
    bool Upsert(std::u16string_view key, std::u16string_view value);
    void LogError(std::string_view what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

} // namespace engine
