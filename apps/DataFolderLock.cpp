/*
 * Wins an exclusive flock without waiting, then writes the process id and command into the locked
 * file. The file is rewritten only after the lock is won, so a refused process never overwrites
 * the holder's line and can quote it in its error.
 */
#include "apps/DataFolderLock.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <unistd.h>

namespace dribbix {
namespace {

// The holder's line: "PID COMMAND".
constexpr size_t MAX_HOLDER_BYTES = 256;

// Reads at most 255 bytes from the start of the file. A failed or empty read gives the "not named
// itself yet" text, which also covers a holder caught between locking and writing.
std::string Holder(int fd) {
    char text[MAX_HOLDER_BYTES] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder(text, n > 0 ? size_t(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0'))
        holder.pop_back();
    // Control characters become spaces so the quoted holder cannot break the message over several
    // lines.
    for (char& c : holder)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return holder.empty() ? "a process that has not named itself yet" : "process " + holder;
}

} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::string& dataDir, const std::string& command,
                                                     std::string& error) {
    const std::string path = dataDir + "/dribbix.lock";
    engine::DataFileOpen file = engine::OpenDataFile(path, engine::DataFileMode::ReadWrite);
    if (!file.fd) {
        error = "cannot lock the data folder " + dataDir + ": " + path + " " + file.reason;
        return nullptr;
    }
    if (::flock(file.fd.get(), LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "the data folder " + dataDir + " is in use by another game (" +
                                           Holder(file.fd.get()) + "); one game per data folder at a time"
                                     : "cannot lock the data folder " + dataDir + ": " + std::strerror(errno);
        return nullptr;
    }
    // The file is cut to nothing before this is written; otherwise "12 dribbix" over a longer old
    // line would keep that line's tail.
    const std::string holder = std::to_string(::getpid()) + " " + command + "\n";
    // The lock holds without it; only a second game's message then lacks the name.
    if (::ftruncate(file.fd.get(), 0) != 0 ||
        ::pwrite(file.fd.get(), holder.data(), holder.size(), 0) != ssize_t(holder.size()))
        engine::Log::Warning("Data folder lock " + path + ": cannot name this process in it");
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(std::move(file.fd)));
}

} // namespace dribbix
