#pragma once
// The cloud behind the AR service's cloud anchors: a hosted anchor is a pose in the room kept under an
// id, which any phone sharing the cloud can resolve. Phones of one process share an in-process store;
// phones in separate processes share the one their relay serves. Answers come back through Poll, on
// the caller's thread, never inside Host or Resolve.
#include "platform/ar/Pose.h"

#include <functional>
#include <string>

namespace platform {

/// The error of a resolve whose id the cloud does not hold (any other error: the cloud was not reached).
inline constexpr const char* CLOUD_ANCHOR_NOT_FOUND = "no such cloud anchor";

struct CloudAnchorAnswer {
    bool ok = false;
    std::string cloudId; ///< hosting: the new id; resolving: the id asked for
    Pose roomPose;       ///< resolving: where the anchor was hosted
    std::string error;   ///< when not ok: why
};

using CloudAnchorDone = std::function<void(const CloudAnchorAnswer&)>;

class CloudAnchorStore {
public:
    virtual ~CloudAnchorStore() = default;
    /// Keeps the pose (room space) under a new id.
    virtual void Host(const Pose& roomPose, CloudAnchorDone done) = 0;
    /// Finds a hosted anchor by its id; an unknown or malformed id is answered not ok.
    virtual void Resolve(const std::string& cloudId, CloudAnchorDone done) = 0;
    /// Runs the answers that have arrived by now.
    virtual void Poll(double nowSeconds) = 0;
};

} // namespace platform
