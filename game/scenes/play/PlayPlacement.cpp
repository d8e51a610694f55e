#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/ar/ARKitPlaneGenerator.h"
#include "game/ar/ARKitPointCloudParticles.h"
#include "game/ar/DetectedPlaneGenerator.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/ModelPlacerARKit.h"
#include "game/ar/PointCloudVisualizer.h"
#include "game/scenes/PlaySceneParts.h"

#include <string>

namespace game {
namespace {

// In front of the camera in air mode before the scene's scale: an outdoor hoop hangs 2.7 m away, a
// table hoop 36 cm.
constexpr float AIR_MODE_PLACE_DISTANCE = 3.0f;
// The found surface's stand-in: wide enough to reach past any room, thin, its top face at its origin.
constexpr float INFINITE_PLANE_SIDE = 200.0f;
constexpr float INFINITE_PLANE_THICKNESS = 0.02f;

engine::Template InfinitePlaneTemplate() {
    return {"InfinitePlane", [](engine::GameObject& root) {
                root.tag = std::string(ModelPlacer::INFINITE_PLANE_TAG);
                auto& collider = root.AddComponent<engine::BoxCollider>();
                collider.size = {INFINITE_PLANE_SIDE, INFINITE_PLANE_THICKNESS, INFINITE_PLANE_SIDE};
                collider.center = {0.0f, -INFINITE_PLANE_THICKNESS * 0.5f, 0.0f};
            }};
}

template <class Placer> void AddPlacer(engine::Engine& engine, const char* name) {
    auto& placer = engine.CreateObject(name).AddComponent<Placer>();
    placer.infinitePlane = InfinitePlaneTemplate();
    placer.airModePlaceDistance = AIR_MODE_PLACE_DISTANCE;
}

} // namespace

void AddPlayPlacement(engine::Engine& engine) {
    // Both platforms' pieces: the placer of the platform not running removes itself, the other
    // platform's visualisers show nothing.
    engine.CreateObject("DetectedPlaneGenerator").AddComponent<DetectedPlaneGenerator>();
    engine.CreateObject("PointCloud").AddComponent<PointCloudVisualizer>();
    engine.CreateObject("ARKitPlaneGenerator").AddComponent<ARKitPlaneGenerator>();
    engine.CreateObject("PointCloudParticles").AddComponent<ARKitPointCloudParticles>();
    AddPlacer<ModelPlacerARCore>(engine, "ModelPlacerARCore");
    AddPlacer<ModelPlacerARKit>(engine, "ModelPlacerARKit");
}

} // namespace game
