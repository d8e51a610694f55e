#pragma once
// The cloud of the simulated cloud anchors: hosted anchors by id, at their place in the room, so that
// every simulated phone of the process that shares the store can resolve them in its own tracking frame.
// Phones and an embedded relay may share one store from different threads, so every call takes its lock.
#include "platform/ar/Pose.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class SimulatedCloudAnchorStore {
public:
    /// Longest cloud anchor id accepted for a look-up; ids come from other phones, so they are checked.
    static constexpr size_t MAX_ID_LENGTH = 128;

    explicit SimulatedCloudAnchorStore(uint64_t seed = 1);

    /// The store every simulated phone of the process uses unless it is given its own.
    static SimulatedCloudAnchorStore& ProcessStore();

    /// Keeps the pose (room space) under a new id and returns it.
    std::string Host(const Pose& roomPose);
    /// The hosted pose; none for an unknown id.
    std::optional<Pose> Find(const std::string& cloudId) const;
    /// True for a text that could be an id: 1 to MAX_ID_LENGTH letters, digits, '-' or '_'.
    static bool IsWellFormedId(const std::string& cloudId);
    size_t size() const;

private:
    mutable std::mutex mutex_;
    uint64_t state_;
    std::map<std::string, Pose> anchors_;
};

} // namespace platform
