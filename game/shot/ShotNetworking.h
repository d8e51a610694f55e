#pragma once
// What the thrower, the ball and the bonuses need of a running network session: creating the entities
// this phone throws, ownership, the combo, smoke and bonus removal events, the colour of a ball's thrower
// and the multiplayer round's score. The multiplayer side provides it as the engine service ShotNetworking;
// without a session the shot works on plain scene objects and calls none of this.
#include "engine/core/Color.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

/// The session-wide identity of an entity; opaque, compared only for equality.
using NetworkId = uint64_t;

class ShotNetworking {
public:
    virtual ~ShotNetworking() = default;

    /// Creates the template's object at the pose (world space) as an entity this phone owns, on every
    /// phone of the session. This phone's copy, or null when the layer refused (it logs why).
    virtual engine::GameObject* CreateEntity(const engine::Template& tpl, const glm::vec3& position,
                                             const glm::quat& rotation) = 0;
    /// This phone owns the entity of the object; false for an object that is no entity.
    virtual bool IsOwner(const engine::GameObject& object) const = 0;
    /// Sends ActivateComboEvent with ComboCount on the ball's entity to every phone that has it.
    virtual void SendActivateComboEvent(engine::GameObject& ball, int comboCount) = 0;
    /// The character of the player who threw the ball (its replicated owner id), when known.
    virtual std::optional<NetworkId> BallOwnerId(const engine::GameObject& ball) const = 0;
    /// The colour of the player with that character id in the player registry, when known.
    virtual std::optional<engine::Color> PlayerColor(NetworkId player) const = 0;
    /// Hands a basket's points multiplier to the multiplayer round.
    virtual void IncrementScore(float multiplier) = 0;
    /// Sends SmokeBonusEvent to every phone of the session, this one included.
    virtual void SendSmokeBonusEvent() = 0;
    /// Sends DestroyBonusEvent on the bonus's entity; the host's copy goes, and with it every phone's.
    virtual void SendDestroyBonusEvent(engine::GameObject& bonus) = 0;
    /// Host: tells the phone of another player's marker that the bonus it walked into is its own
    /// (DestroyBonusEvent on the marker's entity).
    virtual void SendBonusCollected(engine::GameObject& marker) = 0;
};

/// The shot's networking while a network session runs; null without a session. A session that runs
/// without the service is logged as an error (the shot then goes on with local objects).
ShotNetworking* RunningShotNetworking(const engine::Engine& engine);

} // namespace game
