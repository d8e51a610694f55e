#pragma once
// The two persistent AR roots as templates, so any scene can add them: each root carries its marker
// component and its AR session object, and an AR camera child whose pose follows the AR tracking
// service while a session runs (without the service, whoever drives the camera sets it: a test).
#include "engine/core/Template.h"

#include <string_view>

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace game {

/// Tag of the AR camera objects (the placer's physics move looks it up).
inline constexpr std::string_view AR_CAMERA_TAG = "ARCamera";

/// Root "ARCore" with ARCoreRoot and ARCoreSession, and its camera child "ARCore Camera".
engine::Template ARCoreRootTemplate();
/// Root "ARKit" with ARKitRoot and ARKitSession, and its camera child "ARKit Camera".
engine::Template ARKitRootTemplate();

/// The first camera under the ARCore root (inactive ones included); null without that root.
engine::Camera* FindARCoreCamera(const engine::Engine& engine);
/// The first camera under the ARKit root (inactive ones included); null without that root.
engine::Camera* FindARKitCamera(const engine::Engine& engine);

} // namespace game
