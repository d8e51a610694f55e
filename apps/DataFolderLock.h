#pragma once
// One game per data folder at a time: two games on one folder would each add their XP to a total the
// other had already read, and lose one of them. The lock is an advisory flock on dribbix.lock in the
// folder, held as long as this object lives; the system lets go of it when the process ends in any way,
// so a crashed game never locks the folder out. The file names the holder for the refusal message.
#include "engine/core/DataFile.h"

#include <memory>
#include <string>

namespace dribbix {

class DataFolderLock {
public:
    /// Takes the folder's lock for a game run as command (e.g. "dribbix sim"). Null, with a message for
    /// the player in error, when another process holds it or the lock file cannot be used.
    static std::unique_ptr<DataFolderLock> Take(const std::string& dataDir, const std::string& command,
                                                std::string& error);

private:
    explicit DataFolderLock(engine::UniqueFd fd) : fd_(std::move(fd)) {}
    engine::UniqueFd fd_;
};

} // namespace dribbix
