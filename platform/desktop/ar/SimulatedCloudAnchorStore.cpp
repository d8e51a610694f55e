/*
 * Keeps hosted poses in a map under generated ids and hands back copies, with the map and the id
 * generator's state guarded by one mutex. Stores built with the same seed start the same id
 * sequence.
 */
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace platform {
namespace {

// splitmix64: a different-looking id for every hosting, repeatable for a seed.
uint64_t NextValue(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

SimulatedCloudAnchorStore::SimulatedCloudAnchorStore(uint64_t seed) : state_(seed) {}

SimulatedCloudAnchorStore& SimulatedCloudAnchorStore::ProcessStore() {
    static SimulatedCloudAnchorStore store;
    return store;
}

std::string SimulatedCloudAnchorStore::Host(const Pose& roomPose) {
    std::lock_guard lock(mutex_);
    std::string id;
    // An id already taken is drawn again, since storing under it would replace the earlier pose.
    // "ua-" and 24 hex digits make 27 characters, which fits the buffer and passes IsWellFormedId.
    do {
        char text[40];
        std::snprintf(text, sizeof text, "ua-%016llx%08llx",
                      static_cast<unsigned long long>(NextValue(state_)),
                      static_cast<unsigned long long>(NextValue(state_) & 0xFFFFFFFFull));
        id = text;
    } while (anchors_.contains(id));
    anchors_[id] = roomPose;
    return id;
}

std::optional<Pose> SimulatedCloudAnchorStore::Find(const std::string& cloudId) const {
    std::lock_guard lock(mutex_);
    auto it = anchors_.find(cloudId);
    if (it == anchors_.end()) return std::nullopt;
    return it->second;
}

size_t SimulatedCloudAnchorStore::size() const {
    std::lock_guard lock(mutex_);
    return anchors_.size();
}

bool SimulatedCloudAnchorStore::IsWellFormedId(const std::string& cloudId) {
    if (cloudId.empty() || cloudId.size() > MAX_ID_LENGTH) return false;
    // The parameter is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can give for bytes above 127.
    return std::all_of(cloudId.begin(), cloudId.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

} // namespace platform
