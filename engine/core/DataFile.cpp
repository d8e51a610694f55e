/*
 * Opens, reads, replaces and keeps copies of files, turning away whatever is not a regular file.
 * Reading goes through OpenDataFile, which judges the descriptor it got; replacing and keeping
 * aside work on names, so they ask DataFileKindProblem first. No state is shared between calls.
 * Failures come back as phrases built from errno, which therefore has to be read before another
 * system call can change it.
 */
#include "engine/core/DataFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "is a symbolic link";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISSOCK(mode)) return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    return "is not a regular file";
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// A line cut off by a crash is closed, so that the next line is not glued to it.
bool EndCutOffLine(int fd, off_t size) {
    // An empty file has no last byte to look at, and the offset below would be -1.
    if (size == 0) return true;
    char last = 0;
    if (::pread(fd, &last, 1, size - 1) != 1) return false;
    return last == '\n' || WriteAll(fd, "\n");
}

} // namespace

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // Writing nothing sets no errno, so one is supplied for the caller's message; returning
        // also keeps the loop from spinning without progress.
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        // After a short write only the rest is offered again: if 6 of 10 bytes went, the next
        // round writes the last 4.
        text.remove_prefix(size_t(n));
    }
    return true;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Without this test, moving an object onto itself would close the descriptor and then keep its
    // dead number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int UniqueFd::Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

DataFileOpen OpenDataFile(const std::string& path, DataFileMode mode) {
    int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    switch (mode) {
    case DataFileMode::Read:
        flags |= O_RDONLY;
        break;
    case DataFileMode::Append:
        // Read access is needed too, because EndCutOffLine reads the last byte back. O_APPEND puts
        // each write at the end wherever the file offset stands.
        flags |= O_RDWR | O_APPEND | O_CREAT;
        break;
    case DataFileMode::ReadWrite:
        flags |= O_RDWR | O_CREAT;
        break;
    }
    DataFileOpen result;
    UniqueFd fd(::open(path.c_str(), flags, 0666));
    if (!fd) {
        // Saved first, since the lstat below may overwrite errno.
        const int error = errno;
        struct stat st {};
        if (error == ENOENT) {
            result.status = DataFileStatus::Missing;
            result.reason = "does not exist";
        } else if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            // ELOOP for a link, ENXIO for a FIFO without a reader, EISDIR for a folder.
            result.status = DataFileStatus::Refused;
            result.reason = KindOf(st.st_mode);
        } else {
            result.status = DataFileStatus::Unreadable;
            result.reason = "cannot be opened: " + ErrnoText(error);
        }
        return result;
    }
    // Asks about the opened descriptor rather than the path, so the answer holds even if the name
    // has changed hands since the open. A FIFO opened for reading gets this far, because
    // O_NONBLOCK lets that open succeed.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = DataFileStatus::Refused;
        result.reason = KindOf(st.st_mode);
        return result;
    }
    // Regular files never block; later reads and writes wait for the disk as usual.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (mode == DataFileMode::Append && !EndCutOffLine(fd.get(), st.st_size)) {
        result.status = DataFileStatus::Unreadable;
        result.reason = "cannot be written: " + ErrnoText(errno);
        return result;
    }
    result.fd = std::move(fd);
    return result;
}

DataFileText ReadDataFile(const std::string& path, size_t maxBytes) {
    DataFileText result;
    DataFileOpen file = OpenDataFile(path, DataFileMode::Read);
    if (!file.fd) {
        result.status = file.status;
        result.reason = std::move(file.reason);
        return result;
    }
    // Read in chunks up to one byte past the limit, which tells a file at the limit from a longer one
    // without reading (or allocating for) the rest.
    constexpr size_t CHUNK_BYTES = 64 * 1024;
    std::string text;
    size_t filled = 0;
    while (filled <= maxBytes) {
        // With maxBytes 100000 the buffer grows to 65536 and then to 100001. A file of exactly
        // 100000 bytes leaves the last byte unfilled and the next read returns 0; a longer one
        // fills it, which ends the loop with filled above the limit.
        text.resize(std::min(filled + CHUNK_BYTES, maxBytes + 1));
        ssize_t n = ::read(file.fd.get(), text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = DataFileStatus::Unreadable;
            result.reason = "cannot be read: " + ErrnoText(errno);
            return result;
        }
        if (n == 0) break;
        filled += size_t(n);
    }
    if (filled > maxBytes) {
        result.status = DataFileStatus::TooLarge;
        result.reason = "is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    // Cuts off the zero bytes that resize added beyond what was read.
    text.resize(filled);
    result.text = std::move(text);
    return result;
}

std::string DataFileKindProblem(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {}; // absent (or unreachable, which the opener reports)
    return S_ISREG(st.st_mode) ? std::string() : KindOf(st.st_mode);
}

std::string DatabaseFilesProblem(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string name = path + suffix;
        if (std::string problem = DataFileKindProblem(name); !problem.empty()) return name + " " + problem;
    }
    return {};
}

bool WriteDataFileAtomically(const std::string& path, std::string_view text, std::string& reason) {
    // The assignment also clears any reason left from an earlier call, so it is empty on success.
    // The check is needed because rename would replace a link or a FIFO without complaint.
    if (reason = DataFileKindProblem(path); !reason.empty()) return false;
    const std::string temporary = path + ".tmp";
    // Whatever stands under the temporary name is removed, not written through: a link goes, its target
    // stays untouched.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        reason = "cannot remove " + temporary + ": " + ErrnoText(errno);
        return false;
    }
    // O_EXCL makes the open fail if something has taken the name again since the unlink.
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) {
        reason = "cannot create " + temporary + ": " + ErrnoText(errno);
        return false;
    }
    // Atomic against a killed process: the rename shows the whole new file or none of it.
    const bool written = WriteAll(fd.get(), text);
    // Kept because closing the descriptor on the next line may change errno.
    const int writeError = errno;
    fd = UniqueFd();
    if (!written) {
        reason = "cannot write " + temporary + ": " + ErrnoText(writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    // The temporary file sits in the same folder as path, as rename cannot move a file between
    // file systems.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = "cannot replace it: " + ErrnoText(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> KeepDataFileAside(const std::string& path, const std::string& suffix,
                                             std::string& reason) {
    if (reason = DataFileKindProblem(path); !reason.empty()) return std::nullopt;
    constexpr int MAX_TRIES = 100;
    for (int n = 1; n <= MAX_TRIES; ++n) {
        // For the suffix ".old" the names tried are path.old, path.old.2 and so on up to
        // path.old.100.
        const std::string target = path + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
        // A hard link never replaces what is there.
        if (::link(path.c_str(), target.c_str()) == 0) return target;
        // Only a taken name is worth another number; other errors end the search at once.
        if (errno != EEXIST) {
            reason = "cannot keep it as " + target + ": " + ErrnoText(errno);
            return std::nullopt;
        }
    }
    reason = "every name " + path + suffix + ".N up to " + std::to_string(MAX_TRIES) + " is taken";
    return std::nullopt;
}

} // namespace engine
