/*
 * Turns the simulated room into coloured boxes and floor seam lines once, at construction, and
 * hands both to a SceneRenderer on each Draw. The solid named "floor" also supplies the floor's
 * extent. ViewFrom needs no stage: it builds the camera matrices from a pose, and the resulting
 * view is what Draw expects.
 */
#include "apps/play/RoomStage.h"

#include "platform/desktop/ar/SimulatedRoom.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace dribbix::play {
namespace {

// Names are matched by substring and the first hit wins, floor before table before wall. The index
// matters for walls alone.
engine::Color ColourOf(const std::string& name, int index) {
    if (name.find("floor") != std::string::npos) return {0.58f, 0.45f, 0.33f, 1};
    if (name.find("table") != std::string::npos)
        return name.find("leg") != std::string::npos ? engine::Color{0.25f, 0.18f, 0.13f, 1}
                                                     : engine::Color{0.42f, 0.29f, 0.2f, 1};
    if (name.find("wall") != std::string::npos) {
        // Each wall a slightly different shade, so corners read.
        const float shade = 0.8f + 0.04f * float(index % 4);
        // Shades run 0.80, 0.84, 0.88, 0.92 and then repeat.
        return {shade, shade * 0.97f, shade * 0.9f, 1};
    }
    return {0.6f, 0.6f, 0.62f, 1};
}

} // namespace

RoomStage::RoomStage(const platform::SimulatedRoom& room) {
    int index = 0;
    for (const platform::SimulatedSolid& s : room.solids()) {
        solids_.push_back({glm::scale(glm::translate(glm::mat4(1.0f), s.centre), s.size),
                           engine::ShapeKind::Box, ColourOf(s.name, index++)});
        // An exact match, unlike the substring test in ColourOf. The seams lie 2 mm above the
        // floor's top face so that the two do not flicker into each other.
        if (s.name == "floor") {
            const float top = s.centre.y + s.size.y / 2 + 0.002f;
            const glm::vec2 lo(s.centre.x - s.size.x / 2, s.centre.z - s.size.z / 2);
            const glm::vec2 hi(s.centre.x + s.size.x / 2, s.centre.z + s.size.z / 2);
            floorMin_ = lo;
            floorMax_ = hi;
            // Seams fall on multiples of TILE from the room's origin, not from the floor's edge:
            // with lo.x at -1.7 the first is at -1.5. Each pair of points is one line; the y of lo
            // and hi holds the room's z.
            for (float x = std::ceil(lo.x / TILE) * TILE; x <= hi.x; x += TILE) {
                seams_.push_back({x, top, lo.y});
                seams_.push_back({x, top, hi.y});
            }
            for (float z = std::ceil(lo.y / TILE) * TILE; z <= hi.y; z += TILE) {
                seams_.push_back({lo.x, top, z});
                seams_.push_back({hi.x, top, z});
            }
        }
    }
}

RenderView RoomStage::ViewFrom(const glm::vec3& position, const glm::quat& rotation, float fieldOfView,
                               glm::ivec2 screen) {
    RenderView view;
    // As engine::Camera builds its matrices: left-handed, GL depth range.
    view.view = glm::inverse(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation));
    // A window of zero height would otherwise divide by zero.
    const float aspect = screen.y > 0 ? float(screen.x) / float(screen.y) : 1.0f;
    view.projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, 0.05f, 100.0f);
    view.eye = position;
    view.viewportHeight = float(std::max(screen.y, 1));
    view.fieldOfView = fieldOfView;
    return view;
}

void RoomStage::Draw(SceneRenderer& renderer, const RenderView& view) const {
    // The solids go first so that their depth hides the seams lying behind furniture.
    renderer.DrawRoom(solids_, view);
    renderer.DrawLines(seams_, view, {0.3f, 0.22f, 0.15f, 0.5f});
}

} // namespace dribbix::play
