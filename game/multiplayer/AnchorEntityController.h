#pragma once
// The behaviour of the networked cloud anchor (template CloudAnchor, state AnchorState). On the host
// it hosts the local anchor and publishes the cloud id in AnchorCloudid; on a joining phone it watches
// that id and resolves it, again every frame after a failure, until the anchor is found and made the
// world origin.
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/multiplayer/NetworkListeners.h"

#include <string>

namespace game {

class ARAnchor;
class CloudAnchorsController;

class AnchorEntityController : public EntityEventListener {
public:
    std::string m_CloudAnchorId;
    /// This phone hosted the anchor.
    bool m_IsHost = false;
    /// A resolve should be started.
    bool m_ShouldResolve = false;
    /// The scene's controller, looked up when the entity attaches.
    engine::Ref<CloudAnchorsController> m_CloudAnchorsController;

    /// Finds the controller, clears the id on the owner and watches AnchorCloudid. An id published
    /// before this phone's copy attached is taken up at once.
    void OnAttached(platform::net::NetworkEntity& entity) override;
    void OnDetached(platform::net::NetworkEntity& entity) override;
    /// Tries the pending resolve once the AR session tracks.
    void Update() override;

    /// Hosts the anchor with the AR service; the answer publishes the id.
    void HostLastPlacedAnchor(ARAnchor& anchor);
    /// Publishes the hosted anchor's cloud id to every phone.
    void CmdSetCloudAnchorId(const std::string& id);
    /// Asks the AR service to find the cloud anchor in this phone's camera picture.
    void ResolveAnchorFromId(const std::string& id);
    /// The host restarts its AR session; a joining phone restarts its session and resolves again.
    void ResetAR();
    /// The host's reset: AR restarted, and after a while the surface search again, so that the host
    /// places and hosts a new anchor and hoop.
    void ResetServerStartStatusbutton();

private:
    void OnCloudIdChanged();
    engine::Task ResetResolve();

    platform::net::NetworkEntity* entity_ = nullptr;
};

} // namespace game
