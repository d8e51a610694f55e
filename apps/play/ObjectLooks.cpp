/*
 * Decides how scene shapes are finished when drawn and builds extra solids that belong to no scene
 * object. DressContextOf gathers the game time and the hoop being placed; that context goes into
 * DressOf, which answers for one shape, and into RoomExtras, which returns the added solids. Both
 * read the engine without changing it, and the context is a snapshot, so it has to be taken afresh
 * for a new frame. In RoomExtras the shadows and the reticle take ground height and scale from one
 * hoop, so without a hoop there are no extras.
 */
#include "apps/play/ObjectLooks.h"

#include "apps/play/BallLooks.h"
#include "engine/core/Engine.h"
#include "game/ar/ModelPlacer.h"
#include "game/hoop/Hoop.h"
#include "game/shot/BasketBall.h"
#include "game/shot/BonusBehaviour.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <string_view>

namespace dribbix::play {
namespace {

// A hoop being placed is drawn this see-through.
constexpr float PREVIEW_ALPHA = 0.5f;
// Radians a second a bonus turns.
constexpr float BONUS_TURN_SPEED = 1.6f;
// A shadow fades out as its caster rises this high above the ground, metres at scene size 1.
constexpr float SHADOW_FADE_HEIGHT = 1.5f;
const glm::vec4 BONUS_GLOW{1.0f, 0.9f, 0.5f, 0.6f};

// The loose parts on a themed backboard, by the hoop templates' names: a lit pumpkin, a frosty
// snowball; the others keep their plain colour.
struct DecorationGlow {
    // A prefix rather than a whole name: an object called "pumpkin_2" matches "pumpkin" too.
    std::string_view name;
    glm::vec4 glow;
};
constexpr DecorationGlow DECORATION_GLOWS[] = {
    {"pumpkin", {1.0f, 0.5f, 0.1f, 0.55f}},
    {"snowball", {0.8f, 0.9f, 1.0f, 0.3f}},
};

// True for the root itself as well as for its descendants. A null object gives false, since the
// walk up the parents ends at once.
bool Under(const engine::GameObject* object, const engine::GameObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

// Looks at the object first and then up its parents, so the nearest component wins; null when the
// whole chain has none. This lets a shape on a child object take its look from a component on its
// parent.
template <class T> const T* InSelfOrParents(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (const T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

// A soft round shadow: three stacked discs, each smaller and as faint, just above the ground.
void AddShadow(std::vector<ExtraSolid>& out, glm::vec3 ground, float diameter, float strength) {
    // Strength scales the discs' opacity, so a nearly faded shadow is dropped instead of adding
    // three invisible solids.
    if (strength <= 0.01f || diameter <= 0) return;
    for (int i = 0; i < 3; ++i) {
        // Diameters are 1, 0.75 and 0.5 of the full one, so the middle is covered three times and
        // the outer edge once, which softens the border. The discs are 0.0005 thick and centred
        // 0.001 apart, so their faces do not coincide.
        const float d = diameter * (1.0f - 0.25f * float(i));
        const glm::mat4 model =
            glm::scale(glm::translate(glm::mat4(1.0f), ground + glm::vec3(0, 0.001f * float(i + 1), 0)),
                       glm::vec3(d, 0.0005f, d));
        out.push_back({engine::ShapeKind::Cylinder, model, {0, 0, 0, 0.16f * strength}, {}});
    }
}

} // namespace

// Takes the hoop from a placer whose model exists but is not yet placed. If several placers
// qualify, the last one found wins; if none does, previewRoot stays null.
DressContext DressContextOf(const engine::Engine& engine) {
    DressContext context;
    context.now = engine.time().time;
    for (const game::ModelPlacer* placer : engine.FindObjectsOfType<game::ModelPlacer>())
        if (placer->isModelCreated && !placer->isModelPlaced) context.previewRoot = placer->placedModel.get();
    return context;
}

// The finish comes from the first branch that fits: ball, rim or bracket, decoration, then bonus.
// A shape that fits none keeps the plain finish. The preview opacity is set after the chain, so it
// combines with whichever finish was chosen.
ShapeDress DressOf(const engine::ShapeRenderer& shape, const DressContext& context) {
    ShapeDress dress;
    const engine::GameObject& object = shape.gameObject();
    if (const auto* ball = object.GetComponent<game::BasketBall>()) {
        const BallLook& look = BallLookOf(ball->ballName);
        dress.finish = {SurfaceFinish::Ball, look.seam, look.sheen,
                        ball->isComboActive ? look.glow : glm::vec4(0.0f)};
        // A ball kind whose look has no glow strength still has to show that the combo is active,
        // so it gets this default glow.
        if (ball->isComboActive && dress.finish.glow.a == 0) dress.finish.glow = {1, 0.8f, 0.3f, 0.4f};
    } else if (object.name() == game::Hoop::RIM || object.name().starts_with("rimBracket")) {
        dress.finish.kind = SurfaceFinish::Metal;
    } else if (const auto decoration =
                   std::find_if(std::begin(DECORATION_GLOWS), std::end(DECORATION_GLOWS),
                                [&](const DecorationGlow& d) { return object.name().starts_with(d.name); });
               decoration != std::end(DECORATION_GLOWS)) {
        dress.finish = {SurfaceFinish::Glow, {}, 0, decoration->glow};
    } else if (InSelfOrParents<game::BonusBehaviour>(object)) {
        dress.finish = {SurfaceFinish::Glow, {}, 0, BONUS_GLOW};
        const glm::vec3 at = shape.transform().position();
        const float angle = float(context.now) * BONUS_TURN_SPEED;
        // Read right to left: move the shape's position to the origin, turn about y, move back.
        // Without the two translations the shape would circle the world origin. At 1.6 radians a
        // second a full turn takes about 3.9 seconds.
        dress.turn = glm::translate(glm::mat4(1.0f), at) * glm::rotate(glm::mat4(1.0f), angle, {0, 1, 0}) *
                     glm::translate(glm::mat4(1.0f), -at);
    }
    if (context.previewRoot && Under(&object, context.previewRoot)) dress.alpha = PREVIEW_ALPHA;
    return dress;
}

std::vector<ExtraSolid> RoomExtras(const engine::Engine& engine, const DressContext& context,
                                   const std::function<bool(const engine::GameObject&)>& drawn) {
    std::vector<ExtraSolid> out;
    // The last active, drawn hoop found is used. It supplies the ground height and the scale for
    // what follows.
    const game::Hoop* hoop = nullptr;
    for (const game::Hoop* h : engine.FindObjectsOfType<game::Hoop>())
        if (h->isActiveAndEnabled() && drawn(h->gameObject())) hoop = h;
    if (!hoop) return out;
    const engine::Transform& root = hoop->transform();
    // The x scale stands for all three axes, so the hoop's root is taken to be scaled uniformly.
    const float scale = root.lossyScale().x;
    const float groundY = root.position().y;

    // Under the hoop's post, and a wide faint one under the whole hoop.
    if (const engine::GameObject* mast = hoop->gameObject().FindChild(game::Hoop::MAST)) {
        const glm::vec3 base = mast->transform().position();
        AddShadow(out, {base.x, groundY, base.z}, 0.7f * scale, 1.0f);
    }
    for (const game::BasketBall* ball : engine.FindObjectsOfType<game::BasketBall>()) {
        if (!drawn(ball->gameObject())) continue;
        const glm::vec3 p = ball->transform().position();
        // Height is converted back to scene size 1 so that the fade looks alike at any scale. With
        // scale 0.5, a ball 0.3 above the ground counts as 0.6 high and gets strength 1 - 0.6 /
        // 1.5 = 0.6. The lower limit on scale avoids a division by zero.
        const float height = (p.y - groundY) / std::max(scale, 1e-3f);
        if (height < -0.05f) continue; // below the hoop's ground: nothing to fall on here
        AddShadow(out, {p.x, groundY, p.z}, 0.3f * scale,
                  std::clamp(1.0f - height / SHADOW_FADE_HEIGHT, 0.0f, 1.0f));
    }
    for (const game::BonusBehaviour* bonus : engine.FindObjectsOfType<game::BonusBehaviour>()) {
        if (!drawn(bonus->gameObject())) continue;
        const glm::vec3 p = bonus->transform().position();
        // A bonus below the ground is not skipped as a ball is; the clamp keeps its shadow at full
        // strength.
        const float height = (p.y - groundY) / std::max(scale, 1e-3f);
        AddShadow(out, {p.x, groundY, p.z}, 0.35f * scale,
                  std::clamp(1.0f - height / SHADOW_FADE_HEIGHT, 0.0f, 1.0f));
    }

    // A frame round the backboard's face.
    if (const engine::GameObject* board = hoop->backBoard.get())
        if (const auto* shape = board->GetComponent<engine::ShapeRenderer>()) {
            const glm::mat4 world = board->transform().LocalToWorld();
            const glm::vec3 s = shape->size;
            // The bars are centred on the board's edges and made longer by one bar width, so they
            // close the corners. A board 1.8 by 1.2 gets bars 0.06 wide, the horizontal ones 1.86
            // long. Offsets and sizes are in the board's local axes, because they are applied to
            // its world matrix.
            const float bar = s.y * 0.05f;
            const engine::Color frame{0.92f, 0.92f, 0.95f, shape->color.a};
            const glm::vec3 offsets[] = {
                {0, s.y / 2, 0}, {0, -s.y / 2, 0}, {s.x / 2, 0, 0}, {-s.x / 2, 0, 0}};
            const glm::vec3 sizes[] = {{s.x + bar, bar, s.z * 1.2f},
                                       {s.x + bar, bar, s.z * 1.2f},
                                       {bar, s.y + bar, s.z * 1.2f},
                                       {bar, s.y + bar, s.z * 1.2f}};
            for (int i = 0; i < 4; ++i)
                out.push_back({engine::ShapeKind::Box,
                               glm::scale(glm::translate(world, offsets[i]), sizes[i]),
                               frame,
                               {SurfaceFinish::Metal, {}, 0, {}}});
        }

    // The reticle where the hoop will stand, pulsing while it follows the aim; opaque, so the
    // see-through court under it cannot veil it.
    if (context.previewRoot && Under(&hoop->gameObject(), context.previewRoot)) {
        // Over the court the hoop stands on, so the see-through court does not veil it.
        const glm::vec3 at{root.position().x, groundY + 0.03f * scale, root.position().z};
        // Swings between 0.92 and 1.08 about every 1.26 seconds, so at scale 1 the ring's diameter
        // runs from about 0.83 to 0.97.
        const float pulse = 1.0f + 0.08f * std::sin(float(context.now) * 5.0f);
        const float d = 0.9f * scale * pulse;
        out.push_back({engine::ShapeKind::Torus,
                       glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(d, 0.02f * scale, d)),
                       {0.3f, 0.9f, 1.0f, 1.0f},
                       {SurfaceFinish::Glow, {}, 0, {0.3f, 0.9f, 1.0f, 0.5f}}});
        // A small dot marks the exact centre; its diameter leaves out the pulse, so it holds still
        // while the ring breathes.
        out.push_back(
            {engine::ShapeKind::Cylinder,
             glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.08f * scale, 0.001f, 0.08f * scale)),
             {0.3f, 0.9f, 1.0f, 1.0f},
             {}});
    }
    return out;
}

} // namespace dribbix::play
