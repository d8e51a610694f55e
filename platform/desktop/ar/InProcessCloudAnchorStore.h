#pragma once
// Each phone's door to the cloud its process shares: the anchors live in one locked
// SimulatedCloudAnchorStore, and every phone's answers wait for that phone's own Poll.
#include "platform/ar/CloudAnchorStore.h"
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"

#include <utility>
#include <vector>

namespace platform {

class InProcessCloudAnchorStore final : public CloudAnchorStore {
public:
    explicit InProcessCloudAnchorStore(
        SimulatedCloudAnchorStore& shared = SimulatedCloudAnchorStore::ProcessStore())
        : shared_(shared) {}

    void Host(const Pose& roomPose, CloudAnchorDone done) override;
    void Resolve(const std::string& cloudId, CloudAnchorDone done) override;
    void Poll(double nowSeconds) override;

private:
    SimulatedCloudAnchorStore& shared_;
    std::vector<std::pair<CloudAnchorDone, CloudAnchorAnswer>> answers_;
};

} // namespace platform
