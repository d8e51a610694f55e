#pragma once
// The SQLite stores of the data folder (preferences, leaderboards) keep their write-ahead log beside their
// file between runs (path-wal) instead of folding it into the main file at every close: each commit is still
// synced to the log, which is all its durability needs, and a run saves the two syncs of the fold. The log is
// folded on a commit once it passes a size, so it stays small; tools that move or copy a store's file fold it
// first (SqlitePrefStore::FoldLog).
#include <string>

struct sqlite3;

namespace engine {

/// Before db enters WAL mode: a store open for writing holds its file's lock until it is closed (the data
/// folder has one game at a time), so its log needs no shared index file (path-shm) and no lock is taken
/// for each read and write. A store that can only be read locks per read, as a write lock cannot be had.
/// False when SQLite refused (the caller logs).
bool HoldStoreLock(sqlite3* db);

/// Pages in the log after which a commit folds it into the main file (about 256 KiB with 4 KiB pages).
constexpr int WAL_FOLD_PAGES = 64;

/// For db, open in WAL mode: keeps the log at close and folds it on the commit that passes WAL_FOLD_PAGES,
/// truncating it back to that size. False when SQLite refused a setting (the caller logs).
bool KeepWriteAheadLog(sqlite3* db);

/// Before the store at path is opened: a log (path-wal) whose header is none of SQLite's would be read as
/// empty and then overwritten, so it is moved aside to path-wal.damaged first, with one line in the log
/// naming store (e.g. "Preference store"). The store then opens with what its main file holds.
void SetAsideDamagedWriteAheadLog(const std::string& path, const std::string& store);

} // namespace engine
