/*
 * Looks up or stores the anchor in the shared store at once, but holds the answer until the next
 * Poll, so no callback runs inside Host or Resolve.
 */
#include "platform/desktop/ar/InProcessCloudAnchorStore.h"

namespace platform {

void InProcessCloudAnchorStore::Host(const Pose& roomPose, CloudAnchorDone done) {
    CloudAnchorAnswer answer;
    answer.ok = true;
    answer.cloudId = shared_.Host(roomPose);
    answer.roomPose = roomPose;
    answers_.emplace_back(std::move(done), std::move(answer));
}

void InProcessCloudAnchorStore::Resolve(const std::string& cloudId, CloudAnchorDone done) {
    CloudAnchorAnswer answer;
    answer.cloudId = cloudId;
    // A badly formed id is not looked up; it gets the same error as an unknown one.
    const auto pose =
        SimulatedCloudAnchorStore::IsWellFormedId(cloudId) ? shared_.Find(cloudId) : std::nullopt;
    answer.ok = pose.has_value();
    if (pose)
        answer.roomPose = *pose;
    else
        answer.error = CLOUD_ANCHOR_NOT_FOUND;
    answers_.emplace_back(std::move(done), std::move(answer));
}

void InProcessCloudAnchorStore::Poll(double) {
    // An answer's callback may ask again; what it asks is answered on the next Poll.
    auto ready = std::move(answers_);
    // A moved-from vector may hold anything, so it is emptied before callbacks add to it.
    answers_.clear();
    for (auto& [done, answer] : ready)
        if (done) done(answer);
}

} // namespace platform
