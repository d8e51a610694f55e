/*
 * Turns the simulated room's solids into boxes to draw and collects the measures the room's
 * shading and the phone's movement need. The constructor does this once, choosing each solid's
 * look by its name and adding a skirting board for each wall. Draw then hands the same list and
 * bounds to the renderer, with a view that ViewFrom makes from a camera pose.
 */
#include "apps/play/RoomStage.h"

#include "platform/desktop/ar/SimulatedRoom.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace dribbix::play {
namespace {

constexpr float SKIRTING_HEIGHT = 0.1f;
constexpr float SKIRTING_DEPTH = 0.015f;

bool Named(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The model matrix stretches a unit box to the solid's size and moves it to its centre. Names are
// tested in the order floor, table, wall; a solid that matches none keeps the pale paint and takes
// no part in shadows.
RoomSolid SolidOf(const platform::SimulatedSolid& s, int index) {
    RoomSolid solid{glm::scale(glm::translate(glm::mat4(1.0f), s.centre), s.size),
                    engine::ShapeKind::Box,
                    {0.88f, 0.86f, 0.8f, 1},
                    RoomSurface::Paint,
                    false};
    if (Named(s.name, "floor")) {
        solid.surface = RoomSurface::Floor;
        solid.color = engine::Color::White();
        solid.catchesShadows = true;
    } else if (Named(s.name, "table")) {
        solid.surface = RoomSurface::Wood;
        solid.color = Named(s.name, "leg") ? engine::Color{0.8f, 0.8f, 0.8f, 1} : engine::Color::White();
        solid.castsShadow = true;
        // Legs cast shadows but catch none; the other parts of the table do both.
        solid.catchesShadows = !Named(s.name, "leg");
    } else if (Named(s.name, "wall")) {
        // Each wall a slightly different shade of one paint, so corners read.
        const float shade = 0.86f + 0.03f * float(index % 4);
        solid.color = {shade, shade * 0.96f, shade * 0.9f, 1};
    }
    return solid;
}

} // namespace

RoomStage::RoomStage(const platform::SimulatedRoom& room) {
    int index = 0;
    for (const platform::SimulatedSolid& s : room.solids()) {
        solids_.push_back(SolidOf(s, index++));
        const glm::vec3 lo = s.centre - s.size * 0.5f, hi = s.centre + s.size * 0.5f;
        if (s.name == "floor") {
            floorMin_ = {lo.x, lo.z};
            floorMax_ = {hi.x, hi.z};
        } else if (Named(s.name, "wall")) {
            // This is the height of the highest wall top above y = 0, not half of the room's
            // height.
            bounds_.half.y = std::max(bounds_.half.y, hi.y);
            // A skirting board along the wall's inner face.
            const bool alongX = s.size.x > s.size.z;
            // The inner face is the one towards the origin. A wall 0.1 thick centred at z = 2 has
            // it at 1.95; the sign is then -1, and the board's centre lies at 1.95 - 0.0075 =
            // 1.9425, flush against the wall.
            const float inward = alongX ? (s.centre.z > 0 ? lo.z : hi.z) : (s.centre.x > 0 ? lo.x : hi.x);
            const float sign = (alongX ? s.centre.z : s.centre.x) > 0 ? -1.0f : 1.0f;
            glm::vec3 centre = s.centre, size = s.size;
            centre.y = SKIRTING_HEIGHT / 2;
            size.y = SKIRTING_HEIGHT;
            (alongX ? centre.z : centre.x) = inward + sign * SKIRTING_DEPTH / 2;
            (alongX ? size.z : size.x) = SKIRTING_DEPTH;
            solids_.push_back({glm::scale(glm::translate(glm::mat4(1.0f), centre), size),
                               engine::ShapeKind::Box,
                               {1.0f, 1.0f, 0.98f, 1},
                               RoomSurface::Paint,
                               false});
            // A wall that runs along x bounds the room in z, and the other way round. Opposite
            // walls write the same field, which fits a room centred on the origin.
            if (alongX)
                bounds_.half.z = std::abs(inward);
            else
                bounds_.half.x = std::abs(inward);
        } else if (s.name == "table top") {
            // Packed as half width, half depth, height of the top face and thickness of the top.
            bounds_.table = {s.size.x / 2, s.size.z / 2, hi.y, s.size.y};
        }
    }
}

RenderView RoomStage::ViewFrom(const glm::vec3& position, const glm::quat& rotation, float fieldOfView,
                               glm::ivec2 screen) {
    RenderView view;
    // As engine::Camera builds its matrices: left-handed, GL depth range.
    view.view = glm::inverse(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation));
    // A window without height gets a square aspect instead of a division by zero.
    const float aspect = screen.y > 0 ? float(screen.x) / float(screen.y) : 1.0f;
    view.projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, 0.05f, 100.0f);
    view.eye = position;
    view.viewportHeight = float(std::max(screen.y, 1));
    view.fieldOfView = fieldOfView;
    return view;
}

void RoomStage::Draw(SceneRenderer& renderer, const RenderView& view) const {
    renderer.DrawRoom(solids_, bounds_, view);
}

} // namespace dribbix::play
