#pragma once
// The ARCore hoop placer: the tracking service's hit test on planes (inside their polygon) and on
// feature points with a normal; only plane hits create or move the hoop, and a plane seen from behind
// is ignored.
#include "engine/core/Ref.h"
#include "game/ar/ModelPlacer.h"

#include <optional>

namespace engine {
class Camera;
}

namespace game {

class ModelPlacerARCore final : public ModelPlacer {
public:
    /// The camera inside the ARCore root.
    engine::Ref<engine::Camera> arcoreCamera;
    /// The last plane hit the hoop was created at or moved to (world space); empty when it was created
    /// in air mode. The shared anchor is made from it.
    std::optional<platform::TrackableHit> currentHit;

    void Awake() override;

protected:
    engine::Camera* FindRootCamera() const override;
    engine::Camera* RootCamera() const override { return arcoreCamera.get(); }
    void HitTest() override;
    bool BeginCreate(const platform::TrackableHit* hit) override;
    bool MoveAccepts(const platform::TrackableHit& hit) const override;
    void KeepMovedHit(const platform::TrackableHit& hit) override { currentHit = hit; }
    void RemovePlaneVisualizer() override;
    void RemovePointCloud() override;
    void LogFinishing() override;
};

} // namespace game
