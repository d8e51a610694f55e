/*
 * Prepares a SQLite store whose write-ahead log outlives the connection. The order matters: the
 * log's header is checked before SQLite opens the file, the lock mode is set before WAL mode is
 * entered, and the settings that keep and fold the log follow once it is on.
 */
#include "engine/prefs/KeptWriteAheadLog.h"

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <sqlite3.h>
#include <unistd.h>

namespace engine {
namespace {

// SQLite's log header: eight big-endian 32-bit words, the last two a checksum of the first six.
constexpr size_t HEADER_BYTES = 32;
constexpr uint32_t MAGIC = 0x377f0682; // the low bit picks the byte order of the checksum
constexpr uint32_t VERSION = 3007000;

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t LittleEndian(const unsigned char* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

bool IsSoundHeader(const unsigned char* h) {
    const uint32_t magic = BigEndian(h);
    const uint32_t pageSize = BigEndian(h + 8);
    // Masking the low bit lets both magic values through. A power of two shares no bit with the
    // number below it: 4096 & 4095 is 0, while 5000 & 4999 is not.
    if ((magic & ~1u) != MAGIC || BigEndian(h + 4) != VERSION || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0)
        return false;
    // Each sum feeds the other, so the order of the words counts too; unsigned overflow wraps, as
    // the checksum expects. The magic picks the byte order of the summed words only, and the
    // stored sums are read as big-endian either way.
    uint32_t s1 = 0, s2 = 0;
    for (size_t i = 0; i < 24; i += 8) {
        const bool big = magic & 1;
        s1 += (big ? BigEndian(h + i) : LittleEndian(h + i)) + s2;
        s2 += (big ? BigEndian(h + i + 4) : LittleEndian(h + i + 4)) + s1;
    }
    return s1 == BigEndian(h + 24) && s2 == BigEndian(h + 28);
}

} // namespace

bool HoldStoreLock(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") == 1) return true;
    return sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool KeepWriteAheadLog(sqlite3* db) {
    // This limit is in bytes, 64 * 4096 = 262144, while the checkpoint setting below counts pages.
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(WAL_FOLD_PAGES * 4096);
    const std::string fold = "PRAGMA wal_autocheckpoint=" + std::to_string(WAL_FOLD_PAGES);
    return sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
           sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_exec(db, fold.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SetAsideDamagedWriteAheadLog(const std::string& path, const std::string& store) {
    const std::string log = path + "-wal";
    DataFileOpen file = OpenDataFile(log, DataFileMode::Read);
    if (!file.fd) return; // missing; a refused one is the opener's to report
    // The spare byte shows whether anything follows the header: a read of 33 bytes means yes. A
    // failed read gives -1 and leaves the log where it is.
    unsigned char header[HEADER_BYTES + 1];
    const ssize_t n = ::pread(file.fd.get(), header, sizeof header, 0);
    // A log of a header or less holds no commit; SQLite starts it afresh.
    if (n <= ssize_t(HEADER_BYTES) || IsSoundHeader(header)) return;
    std::string reason;
    const auto kept = KeepDataFileAside(log, ".damaged", reason);
    // The log is unlinked only after a kept name has come back, so a failure to keep it never
    // deletes it.
    if (!kept || ::unlink(log.c_str()) != 0) {
        Log::Error(store + " " + path + ": its write-ahead log " + log +
                   " is damaged and cannot be moved aside (" + (kept ? "cannot remove it" : reason) +
                   "); it opens with what its main file holds");
        return;
    }
    Log::Error(store + " " + path + ": its write-ahead log is damaged and was kept as " + *kept +
               "; it opens with what its main file holds");
}

} // namespace engine
