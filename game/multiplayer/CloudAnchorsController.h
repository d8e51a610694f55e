#pragma once
// One per phone in a multiplayer game scene: drives the shared anchor. The host makes a local anchor
// where it confirmed the hoop, makes it its world origin and spawns the networked anchor and hoop there
// (AnchorSpawner), which starts the hosting; a joining phone never places, its anchor entity resolves
// the host's anchor and makes it the world origin (AnchorEntityController). The results go to the
// intro's panels through CloudAnchorStatus.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/ar/MyARKitHelper.h"
#include "game/multiplayer/ARCoreWorldOriginHelper.h"

#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

namespace engine {
class Transform;
}

namespace game {

class ARAnchor;
class AnchorSpawner;
class CloudAnchorStatus;
class ModelPlacerARCore;
class ModelPlacerARKit;

enum class ApplicationMode { Ready = 0, Hosting = 1, Resolving = 2 };

class CloudAnchorsController : public engine::Component {
public:
    /// The intro switches back to the surface search this long after the host's reset, seconds.
    static constexpr double HOST_RESET_SEARCH_DELAY = 3.0;

    ApplicationMode m_CurrentMode = ApplicationMode::Ready;
    /// The world origin has been set on this phone.
    bool m_IsOriginPlaced = false;
    /// The anchor-instantiated step has been reported; it is reported once.
    bool m_AnchorAlreadyInstantiated = false;
    /// The local anchor made on the host.
    engine::Ref<ARAnchor> m_LastPlacedAnchor;
    /// The hoop's world rotation at its confirmation, copied from the placer with the anchor.
    glm::quat modelRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<ModelPlacerARCore> modelPlacerARCore;
    engine::Ref<ModelPlacerARKit> modelPlacerARKit;
    engine::Ref<AnchorSpawner> anchorSpawner;
    engine::Ref<CloudAnchorStatus> cloudAnchorStatus;
    engine::Ref<engine::GameObject> connectionErrorMessage;
    ARCoreWorldOriginHelper m_WorldOriginHelper;
    std::optional<MyARKitHelper> m_ARKit;
    /// Resolves asked of the AR service on this phone (a joining phone's tries until it finds the anchor).
    int resolveAttempts = 0;

    void Awake() override;
    /// Names its object, decides the mode (host: Hosting; others: Resolving, with the placers off) and
    /// points the world-origin helper at the AR session's object.
    void Start() override;
    /// The session-health check, then on the host: the local anchor once the hoop is placed, the world
    /// origin on it and the shared objects.
    void Update() override;

    /// Forwards the anchor-instantiated step to CloudAnchorStatus, the first time only.
    void OnAnchorInstantiated(bool isHost);
    void OnAnchorHosted(bool success, const std::string& response);
    void OnAnchorResolved(bool success, const std::string& response);
    /// Makes the anchor the world origin (not on iPhone, where no shift is made). A second origin is
    /// refused (logged) unless shouldResetWorldOrigin.
    void SetWorldOrigin(engine::Transform& anchorTransform, bool shouldResetWorldOrigin);
    void ShowConnectionErrorMessage();
    /// Mode toggles for controls: the named mode, or back to Ready and the decision at start when it
    /// is already the mode.
    void OnEnterHostingModeClick();
    void OnEnterResolvingModeClick();
    /// The host's reset: after the delay the shared anchor and hoop go, the origin and the local anchor
    /// are forgotten, and the intro goes back to the surface search so that the host places, and hosts,
    /// again.
    void StartOverHosting();

private:
    void ResetStatus();
    engine::Task SwitchOffPlacers();
    void EnterMode(ApplicationMode mode);
    /// The host's local anchor where the ARCore placer confirmed the hoop: on its last plane hit, or at
    /// the hoop's own pose when it was confirmed in air mode. Null while the session cannot make one.
    ARAnchor* CreateHostAnchor(const ModelPlacerARCore& placer);
    void InstantiateAnchor();
    engine::Task StartOverAfterDelay();
};

} // namespace game
