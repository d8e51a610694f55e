#pragma once
// On the host: spawns the networked cloud anchor and the shared hoop at the world origin, and starts
// hosting the local anchor through the anchor entity's controller.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "platform/net/PropertyValue.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

class ARAnchor;
class AnchorEntityController;

class AnchorSpawner : public engine::Component {
public:
    /// The current level's hoop, taken when the spawner is created.
    engine::Template hoopToBePlaced;
    /// The spawned anchor entity (its network id; 0 before) and its controller.
    platform::net::NetworkId cloudAnchorEntity = 0;
    engine::Ref<AnchorEntityController> anchorEntityController;

    void Awake() override;
    /// Creates the CloudAnchor entity and the hoop entity at the pose (world space) and hosts the anchor.
    void SpawnAnchor(const glm::vec3& position, const glm::quat& rotation, ARAnchor& anchor);
    /// The reset button: the anchor entity's AR reset (the host restarts its session, a joining phone
    /// resolves again).
    void ResetAR();
    /// Detaches the spawned anchor and hoop entities, for a host that places again.
    void RemoveSharedObjects();

private:
    engine::Task HostAnchorAfterCloudAnchorInstantiated(engine::Ref<ARAnchor> anchor);
    AnchorEntityController* AnchorController() const;

    platform::net::NetworkId hoopEntity_ = 0;
};

} // namespace game
