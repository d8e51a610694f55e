#pragma once
// Files of the data folder. Someone may plant anything there under a name the game uses: a link to a
// file elsewhere (which a write would then empty or append to), a FIFO (which a read would wait on for
// ever), a device or a folder. So every open here goes without following a link and without blocking,
// and keeps the file only when it is a regular one; anything else is refused with a reason that the
// caller logs in one line, and the game goes on without that file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A file descriptor that closes itself.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    /// Hands the descriptor over; this then holds none.
    int Release();

private:
    int fd_ = -1;
};

enum class DataFileStatus {
    Ok,
    Missing,    ///< no file of that name
    Refused,    ///< a link, FIFO, folder or device: not a regular file
    Unreadable, ///< a regular file that cannot be opened or read (no permission, an I/O error)
    TooLarge,   ///< longer than the reader's limit
};

enum class DataFileMode {
    Read,
    /// Writing at the end, created when missing. A file whose last line was cut off gets a line break
    /// first, so that what is appended starts on a fresh line.
    Append,
    /// Reading and writing, created when missing; for a file that something else (a lock) keeps open.
    ReadWrite,
};

struct DataFileOpen {
    UniqueFd fd;
    DataFileStatus status = DataFileStatus::Ok;
    /// Why there is no descriptor, e.g. "is a symbolic link"; empty when status is Ok.
    std::string reason;
};

struct DataFileText {
    DataFileStatus status = DataFileStatus::Ok;
    std::string text;
    std::string reason;
};

/// Opens path without following a link or blocking, and only when it is a regular file (or, for the
/// writing modes, absent).
DataFileOpen OpenDataFile(const std::string& path, DataFileMode mode);

/// The whole file, at most maxBytes of it.
DataFileText ReadDataFile(const std::string& path, size_t maxBytes);

/// DataFileKindProblem for a database file and the journal files that its library keeps beside it
/// (path-wal, path-shm, path-journal), each problem naming its file; empty when all are fine.
std::string DatabaseFilesProblem(const std::string& path);

/// Replaces path with text, all or nothing for a killed process: written to path.tmp and renamed over
/// path. Neither is synced: its callers keep settings that the next start rebuilds. Refused (the reason in
/// reason) when path is there and is not a regular file. False when it was not written; the old file then
/// stays.
bool WriteDataFileAtomically(const std::string& path, std::string_view text, std::string& reason);

/// Empty when path is a regular file or absent; else why it is refused. Looks at the name only (it does
/// not open it), for files that a library opens itself.
std::string DataFileKindProblem(const std::string& path);

/// Writes all of text to fd, going on after short writes. False (errno set) when the rest could not go.
bool WriteAll(int fd, std::string_view text);

/// Keeps path's file under a second name as well, path + suffix (or, when that name is taken, path +
/// suffix + ".2", ".3", ...), without replacing anything: a hard link, so that path may then be replaced
/// or removed while the copy stays. The second name, or nullopt (the reason in reason) when none was made.
std::optional<std::string> KeepDataFileAside(const std::string& path, const std::string& suffix,
                                             std::string& reason);

} // namespace engine
