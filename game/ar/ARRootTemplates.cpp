#include "game/ar/ARRootTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/ar/ARCoreRoot.h"
#include "game/ar/ARCoreSession.h"
#include "game/ar/ARKitRoot.h"
#include "game/ar/ARKitSession.h"
#include "game/ar/ARPoseDriver.h"

#include <string>

namespace game {

namespace {

// A phone camera: the balls of a table-size scene are held a few centimetres in front of it, so the
// near plane sits closer than a desktop camera's.
constexpr float AR_CAMERA_NEAR_CLIP = 0.01f;
constexpr float AR_CAMERA_FAR_CLIP = 200.0f;
constexpr float AR_CAMERA_FIELD_OF_VIEW = 60.0f;
// Floors and table tops; cloud anchors for the shared hoop of a multiplayer game.
constexpr platform::ARSessionConfig AR_SESSION_CONFIG{
    .planeFindingMode = platform::PlaneFindingMode::Horizontal, .cloudAnchorsEnabled = true};

void AddARCamera(engine::GameObject& root, std::string name) {
    auto& cameraObject = root.engine().CreateObject(std::move(name), &root);
    cameraObject.tag = std::string(AR_CAMERA_TAG);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.nearClip = AR_CAMERA_NEAR_CLIP;
    camera.farClip = AR_CAMERA_FAR_CLIP;
    camera.fieldOfView = AR_CAMERA_FIELD_OF_VIEW;
    cameraObject.AddComponent<ARPoseDriver>();
}

template <class Root> engine::Camera* CameraUnder(const engine::Engine& engine) {
    Root* root = engine.FindObjectOfType<Root>(true);
    return root ? root->gameObject().template GetComponentInChildren<engine::Camera>(true) : nullptr;
}

} // namespace

engine::Template ARCoreRootTemplate() {
    return {"ARCore", [](engine::GameObject& root) {
                root.AddComponent<ARCoreRoot>();
                root.AddComponent<ARCoreSession>(AR_SESSION_CONFIG);
                AddARCamera(root, "ARCore Camera");
            }};
}

engine::Template ARKitRootTemplate() {
    return {"ARKit", [](engine::GameObject& root) {
                root.AddComponent<ARKitRoot>();
                root.AddComponent<ARKitSession>(AR_SESSION_CONFIG);
                AddARCamera(root, "ARKit Camera");
            }};
}

engine::Camera* FindARCoreCamera(const engine::Engine& engine) {
    return CameraUnder<ARCoreRoot>(engine);
}

engine::Camera* FindARKitCamera(const engine::Engine& engine) {
    return CameraUnder<ARKitRoot>(engine);
}

} // namespace game
