#pragma once
// The ARKit hoop placer: MyARKitHelper's plane raycast aims, and the hoop hangs below a user anchor
// made where it was created.
#include "engine/core/Ref.h"
#include "game/ar/ModelPlacer.h"
#include "game/ar/MyARKitHelper.h"
#include "platform/ar/Pose.h"

#include <optional>

namespace engine {
class Camera;
}

namespace game {

class ModelPlacerARKit final : public ModelPlacer {
public:
    /// The camera inside the ARKit root.
    engine::Ref<engine::Camera> arkitCamera;
    /// The last pose the hoop was created at or moved to (world space); empty for a create in air mode.
    platform::Pose currentPose;
    std::optional<MyARKitHelper> m_ARKit;

    void Awake() override;

protected:
    engine::Camera* FindRootCamera() const override;
    engine::Camera* RootCamera() const override { return arkitCamera.get(); }
    void HitTest() override;
    bool BeginCreate(const platform::TrackableHit* hit) override;
    void OnModelCreated(engine::GameObject& model) override;
    bool MoveAccepts(const platform::TrackableHit& /*hit*/) const override { return true; }
    void KeepMovedHit(const platform::TrackableHit& hit) override { currentPose = hit.pose; }
    void RemovePlaneVisualizer() override;
    void RemovePointCloud() override;
};

} // namespace game
