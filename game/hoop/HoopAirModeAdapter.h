#pragma once
// A hoop hanging in mid-air (air mode): its stand and decorations are hidden, leaving the backboard, the
// rim, the floor and the effects.
namespace engine {
class GameObject;
}

namespace game {

class HoopAirModeAdapter {
public:
    /// Switches off every direct child of the hoop model except those whose name contains "backboard",
    /// those named "rim" or "floor" and those that carry a particle effect. Returns the local height
    /// of the child "backboard" (0, logged, without one): the placer's vertical offset.
    static float AdaptHoop(engine::GameObject& hoop);
    /// Switches the same children on again.
    static void ReactivateHoop(engine::GameObject& hoop);
};

} // namespace game
