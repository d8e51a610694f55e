#pragma once
// The simulated room as the phone's camera pictures it: a wooden floor, painted walls with skirting
// boards and a walnut table, lit by the key light, drawn from the phone's pose in the room. The game's
// own objects are drawn over it from the AR camera, so both line up as on a phone.
#include "apps/play/SceneRenderer.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace platform {
class SimulatedRoom;
}

namespace dribbix::play {

class RoomStage {
public:
    explicit RoomStage(const platform::SimulatedRoom& room);

    /// The view of a camera at a room pose with the camera picture's field of view.
    static RenderView ViewFrom(const glm::vec3& position, const glm::quat& rotation, float fieldOfView,
                               glm::ivec2 screen);
    void Draw(SceneRenderer& renderer, const RenderView& view) const;
    const std::vector<RoomSolid>& solids() const { return solids_; }

    /// The floor's extent (x and z), for keeping the phone inside the walls.
    glm::vec2 floorMin() const { return floorMin_; }
    glm::vec2 floorMax() const { return floorMax_; }

private:
    std::vector<RoomSolid> solids_;
    RoomBounds bounds_;
    glm::vec2 floorMin_{0.0f}, floorMax_{0.0f};
};

} // namespace dribbix::play
