/*
 * Works out how scene objects are drawn beyond their plain shapes, reading the scene without
 * changing it. DressContextOf collects what a frame's drawing shares: the time, the shadow mode
 * and the root of a hoop still being placed. DressOf takes that context and gives one shape its
 * finish, opacity, stretch and turn, while RoomExtras returns additional solids such as post,
 * board frame, court-side shadows and reticle. The two belong together: DressOf hides the mast,
 * its arm and the board's square because RoomExtras draws detailed parts in their place.
 */
#include "apps/play/ObjectLooks.h"

#include "apps/play/BallLooks.h"
#include "engine/core/Engine.h"
#include "game/ar/ModelPlacer.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/MovingPartsHandler.h"
#include "game/shot/BasketBall.h"
#include "game/shot/BonusBehaviour.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

namespace dribbix::play {
namespace {

// A hoop being placed is drawn this see-through.
constexpr float PREVIEW_ALPHA = 0.5f;
// Radians a second a bonus turns.
constexpr float BONUS_TURN_SPEED = 1.6f;
// A shadow fades out as its caster rises this high above the ground, metres at scene size 1.
constexpr float SHADOW_FADE_HEIGHT = 1.5f;
// With the key light's shadows, only the soft dark of a contact remains, this near the ground.
constexpr float CONTACT_HEIGHT = 0.35f;
const glm::vec4 BONUS_GLOW{1.0f, 0.9f, 0.5f, 0.6f};
// A see-through board is glass: this much of its colour's opacity is left, the rest is its sheen.
constexpr float GLASS_OPACITY = 0.3f;
// The dark metal that frames a glass board.
const engine::Color FRAME_METAL{0.24f, 0.25f, 0.27f, 1};
const engine::Color BASE_COLOUR{0.16f, 0.17f, 0.19f, 1};
// Metres at the hoop's scale 1, as regulation boards and posts are.
constexpr float LINE_WIDTH = 0.05f;
// Measured from the board's edge to the outer side of the border line.
constexpr float BORDER_INSET = 0.04f;
constexpr float POLE_DIAMETER = 0.14f;
constexpr glm::vec3 PAD_SIZE{0.3f, 1.9f, 0.3f};
// The padding starts 0.3 above the post's foot, just clear of the base, whose top is at 0.28, and
// ends at 2.2.
constexpr float PAD_LIFT = 0.3f;
constexpr glm::vec3 BASE_SIZE{0.8f, 0.28f, 1.2f};
// With a depth of 1.2 the base runs from 0.8 behind the pole to 0.4 in front of it.
constexpr float BASE_BACK = 0.2f; // the base reaches back from the pole, away from the board
constexpr float STRUT_DIAMETER = 0.07f;
constexpr float STRUT_SPREAD = 0.25f; // above and below the arm's line
// These names tie the scene to its drawing: DressOf picks shapes by them and the builders below
// find the same objects by them, so they must match the names the scene gives.
const std::string_view SQUARE = "backboardSquare";
const std::string_view ARM = "mastArm";
const std::string_view COURT = "court";

// How a decoration is drawn beside its round collider: flatter, longer, with a stem.
struct DecorationShape {
    std::string_view name;
    glm::vec3 stretch;
    bool stem;
};
// Names are matched by their beginning and the first match wins, so an entry that is the beginning
// of another must come after it.
constexpr DecorationShape DECORATION_SHAPES[] = {
    {"pumpkin", {1.0f, 0.8f, 1.0f}, true},
    {"pinecone", {0.75f, 1.2f, 0.75f}, false},
    {"coconut", {1.0f, 0.92f, 1.0f}, false},
};

// An object counts as under itself, so the root's own shape is included. A null object gives
// false.
bool Under(const engine::GameObject* object, const engine::GameObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

// The nearest holder wins, starting with the object itself, so a shape nested inside a bonus is
// still recognised as part of it.
template <class T> const T* InSelfOrParents(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (const T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

// A soft round shadow: three stacked discs, each smaller and as faint, just above the ground.
void AddShadow(std::vector<ExtraSolid>& out, glm::vec3 ground, float diameter, float strength) {
    if (strength <= 0.01f || diameter <= 0) return;
    // The diameters are 1, 0.75 and 0.5 of the full one. The discs overlap, so the middle is
    // darkened three times and the rim once, which makes the soft edge. Each lies 0.001 above the
    // last so that they do not flicker against each other or the ground.
    for (int i = 0; i < 3; ++i) {
        const float d = diameter * (1.0f - 0.25f * float(i));
        const glm::mat4 model =
            glm::scale(glm::translate(glm::mat4(1.0f), ground + glm::vec3(0, 0.001f * float(i + 1), 0)),
                       glm::vec3(d, 0.0005f, d));
        ExtraSolid disc{engine::ShapeKind::Cylinder, model, {0, 0, 0, 0.16f * strength}, {}};
        // A disc that stands for a shadow must not throw one itself.
        disc.castsShadow = false;
        out.push_back(disc);
    }
}

// The size scales only the unit shape, not the offset; any scale within the frame applies to both.
glm::mat4 At(const glm::mat4& frame, glm::vec3 offset, glm::vec3 size) {
    return glm::scale(glm::translate(frame, offset), size);
}

ExtraSolid Rounded(const glm::mat4& frame, glm::vec3 offset, glm::vec3 size, float radius,
                   const engine::Color& color) {
    // The size travels beside the matrix instead of in it, so uneven proportions do not stretch
    // the corner radius.
    ExtraSolid solid{engine::ShapeKind::Box, glm::translate(frame, offset), color, {}};
    solid.rounded = size;
    solid.roundRadius = radius;
    return solid;
}

// A rectangle's outline of lines of the given width, lying on a face at depth z of the frame.
void AddOutline(std::vector<ExtraSolid>& out, const glm::mat4& frame, glm::vec2 centre, glm::vec2 size,
                float width, float z, const engine::Color& color) {
    const glm::vec2 h = size * 0.5f;
    const float t = 0.004f;
    // The size is the outline's outer edge. The upright lines are shortened by two widths so that
    // corners are not covered twice, which would show once a preview makes the lines see-through.
    // For 0.6 by 0.45 and width 0.05, the level lines are 0.6 long at 0.2 above and below the
    // centre, and the upright ones 0.35 long at 0.275 to each side.
    for (float side : {-1.0f, 1.0f}) {
        out.push_back({engine::ShapeKind::Box,
                       At(frame, {centre.x, centre.y + side * (h.y - width / 2), z}, {size.x, width, t}),
                       color,
                       {}});
        out.push_back(
            {engine::ShapeKind::Box,
             At(frame, {centre.x + side * (h.x - width / 2), centre.y, z}, {width, size.y - 2 * width, t}),
             color,
             {}});
    }
}

// The post: a steel pole, the padding round its lower part, a heavy base, two struts out to the board.
void AddPost(std::vector<ExtraSolid>& out, const engine::GameObject& mast, const engine::Color& padColour) {
    const auto* shape = mast.GetComponent<engine::ShapeRenderer>();
    if (!shape) return;
    const glm::mat4 frame = mast.transform().LocalToWorld();
    // The mast's origin is at half its height, so everything that stands on the ground is measured
    // up from here. Only the height and colour come from the shape; the thickness is fixed.
    const float height = shape->size.y, bottom = -height / 2;
    const engine::Color steel = shape->color;
    out.push_back({engine::ShapeKind::Cylinder,
                   At(frame, {0, 0, 0}, {POLE_DIAMETER, height, POLE_DIAMETER}),
                   steel,
                   {SurfaceFinish::Metal, 0, {}, nullptr}});
    out.push_back(Rounded(frame, {0, bottom + PAD_LIFT + PAD_SIZE.y / 2, 0}, PAD_SIZE, 0.06f, padColour));
    out.push_back(Rounded(frame, {0, bottom + BASE_SIZE.y / 2, -BASE_BACK}, BASE_SIZE, 0.06f, BASE_COLOUR));
    if (const engine::GameObject* arm = mast.FindChild(ARM))
        if (const auto* armShape = arm->GetComponent<engine::ShapeRenderer>()) {
            const glm::mat4 armFrame = arm->transform().LocalToWorld();
            // A cylinder stands along y, while the arm runs along z. The scale is applied before
            // this turn, so the strut's length goes into the y place of its size.
            const glm::mat4 alongZ = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), {1, 0, 0});
            for (float side : {-1.0f, 1.0f})
                out.push_back({engine::ShapeKind::Cylinder,
                               glm::scale(glm::translate(armFrame, {0, side * STRUT_SPREAD, 0}) * alongZ,
                                          {STRUT_DIAMETER, armShape->size.z, STRUT_DIAMETER}),
                               steel,
                               {SurfaceFinish::Metal, 0, {}, nullptr}});
        }
}

// The board's frame, the border line round its face, the shooter's square as an outline and the plate
// the rim is bolted to.
void AddBoardParts(std::vector<ExtraSolid>& out, const engine::GameObject& board) {
    const auto* shape = board.GetComponent<engine::ShapeRenderer>();
    if (!shape) return;
    const glm::mat4 world = board.transform().LocalToWorld();
    const glm::vec3 s = shape->size;
    // DressOf uses the same limit to give the board its glass finish; the two must agree, or a
    // glass board would get the frame of a solid one.
    const bool glass = shape->color.a < 0.999f;
    const float bar = s.y * 0.045f;
    const engine::Color frame = glass ? FRAME_METAL : engine::Color{0.92f, 0.92f, 0.95f, 1};
    // The bars are centred on the board's edges, half of each lying outside, and are one bar
    // longer than the side so that the corners are filled. At 1.4 times the board's depth they
    // stand out in front and behind.
    const glm::vec3 offsets[] = {{0, s.y / 2, 0}, {0, -s.y / 2, 0}, {s.x / 2, 0, 0}, {-s.x / 2, 0, 0}};
    const glm::vec3 sizes[] = {{s.x + bar, bar, s.z * 1.4f},
                               {s.x + bar, bar, s.z * 1.4f},
                               {bar, s.y + bar, s.z * 1.4f},
                               {bar, s.y + bar, s.z * 1.4f}};
    for (int i = 0; i < 4; ++i)
        out.push_back({engine::ShapeKind::Box,
                       At(world, offsets[i], sizes[i]),
                       frame,
                       {SurfaceFinish::Metal, 0, {}, nullptr}});

    const engine::GameObject* square = board.FindChild(SQUARE);
    const auto* squareShape = square ? square->GetComponent<engine::ShapeRenderer>() : nullptr;
    engine::Color line = squareShape ? squareShape->color : engine::Color::White();
    line.a = 1;
    // The lines are 0.004 thick, so with this centre their back stays 0.001 clear of the board and
    // does not flicker against it.
    const float face = s.z / 2 + 0.003f;
    AddOutline(out, world, {0, 0}, {s.x - 2 * BORDER_INSET, s.y - 2 * BORDER_INSET}, LINE_WIDTH, face, line);
    // Without a square there is still a border, in white, but no plate, as the plate's height is
    // taken from the square.
    if (!squareShape) return;
    // The square's local position is used as a place on the board, which holds while the square is
    // a direct child of it.
    const glm::vec3 at = square->transform().localPosition;
    const glm::vec2 size{squareShape->size.x, squareShape->size.y};
    AddOutline(out, world, {at.x, at.y}, size, LINE_WIDTH, face, line);
    // The plate reaches from 0.02 above the square's lower edge to 0.12 below it, and from the
    // board's face 0.016 outwards. It is centred on the board, even if the square is not.
    out.push_back({engine::ShapeKind::Box,
                   At(world, {0, at.y - size.y / 2 - 0.05f, s.z / 2 + 0.008f}, {0.24f, 0.14f, 0.016f}),
                   FRAME_METAL,
                   {SurfaceFinish::Metal, 0, {}, nullptr}});
}

const DecorationShape* DecorationShapeOf(std::string_view name) {
    for (const DecorationShape& d : DECORATION_SHAPES)
        if (name.starts_with(d.name)) return &d;
    return nullptr;
}

} // namespace

// The context holds a bare pointer into the scene and the current time, so it should be made anew
// for each frame. If several hoops are being placed, the last one found is the preview.
DressContext DressContextOf(const engine::Engine& engine, bool realShadows) {
    DressContext context;
    context.now = engine.time().time;
    context.realShadows = realShadows;
    for (const game::ModelPlacer* placer : engine.FindObjectsOfType<game::ModelPlacer>())
        if (placer->isModelCreated && !placer->isModelPlaced) context.previewRoot = placer->placedModel.get();
    return context;
}

// The first matching branch decides, so their order matters: a basketball is treated as a ball
// whatever its name, and the bonus test, which climbs the parents, comes last. The preview's
// fading is applied after them all.
ShapeDress DressOf(const engine::ShapeRenderer& shape, const DressContext& context) {
    ShapeDress dress;
    const engine::GameObject& object = shape.gameObject();
    const std::string& name = object.name();
    if (const auto* ball = object.GetComponent<game::BasketBall>()) {
        const BallLook& look = BallLookOf(ball->ballName);
        dress.finish = {SurfaceFinish::Ball, look.sheen, ball->isComboActive ? look.glow : glm::vec4(0.0f),
                        &look};
        // A combo must be visible on every ball, so a look without a glow of its own gets this
        // warm one.
        if (ball->isComboActive && dress.finish.glow.a == 0) dress.finish.glow = {1, 0.8f, 0.3f, 0.4f};
    } else if (name == game::Hoop::RIM || name.starts_with("rimBracket")) {
        dress.finish.kind = SurfaceFinish::Metal;
    } else if (name == game::Hoop::MAST || name == ARM || name == SQUARE) {
        dress.hidden = true; // modelled by AddPost and AddBoardParts
    } else if (name == game::Hoop::BACKBOARD && shape.color.a < 0.999f) {
        dress.finish.kind = SurfaceFinish::Glass;
        dress.alpha = GLASS_OPACITY;
    } else if (name == COURT) {
        dress.castsShadow = false;
    } else if (const BallLook* look =
                   shape.kind == engine::ShapeKind::Sphere ? DecorationLookOf(name) : nullptr;
               look && object.GetComponent<game::MovingPartsHandler>()) {
        // Only a sphere with a known look and a moving-parts handler gets here. Its look's glow is
        // on all the time, while a basketball's waits for a combo.
        dress.finish = {SurfaceFinish::Ball, look->sheen, look->glow, look};
        if (const DecorationShape* d = DecorationShapeOf(name)) dress.stretch = d->stretch;
    } else if (InSelfOrParents<game::BonusBehaviour>(object)) {
        dress.finish = {SurfaceFinish::Glow, 0, BONUS_GLOW, nullptr};
        const glm::vec3 at = shape.transform().position();
        const float angle = float(context.now) * BONUS_TURN_SPEED;
        // Read from right to left: move the object to the origin, turn it about the vertical, move
        // it back. It therefore spins in place, once in about 3.9 seconds at 1.6 radians a second,
        // and the matrix is meant for world coordinates.
        dress.turn = glm::translate(glm::mat4(1.0f), at) * glm::rotate(glm::mat4(1.0f), angle, {0, 1, 0}) *
                     glm::translate(glm::mat4(1.0f), -at);
    }
    // Multiplying keeps what a branch has set: a glass board in preview ends at 0.3 * 0.5 = 0.15.
    if (context.previewRoot && Under(&object, context.previewRoot)) dress.alpha *= PREVIEW_ALPHA;
    return dress;
}

// The order of the steps counts: hoop parts and stems go in first, are faded together for a
// preview, and only then come the ball and bonus shadows and the reticle, which keep their own
// opacity.
std::vector<ExtraSolid> RoomExtras(const engine::Engine& engine, const DressContext& context,
                                   const std::function<bool(const engine::GameObject&)>& drawn) {
    std::vector<ExtraSolid> out;
    const game::Hoop* hoop = nullptr;
    for (const game::Hoop* h : engine.FindObjectsOfType<game::Hoop>())
        if (h->isActiveAndEnabled() && drawn(h->gameObject())) hoop = h;
    // The hoop's root supplies the ground height and the scene's scale, so without a drawn hoop
    // there is nothing to place even a ball's shadow by.
    if (!hoop) return out;
    const engine::Transform& root = hoop->transform();
    // One axis stands for all three, so the hoop must be scaled evenly.
    const float scale = root.lossyScale().x;
    const float groundY = root.position().y;
    const bool preview = context.previewRoot && Under(&hoop->gameObject(), context.previewRoot);
    const size_t firstPart = out.size();

    const engine::GameObject* board = hoop->backBoard.get();
    if (const engine::GameObject* mast = hoop->gameObject().FindChild(game::Hoop::MAST)) {
        const engine::GameObject* square = board ? board->FindChild(SQUARE) : nullptr;
        const auto* squareShape = square ? square->GetComponent<engine::ShapeRenderer>() : nullptr;
        engine::Color pad = squareShape ? squareShape->color : engine::Color{0.2f, 0.3f, 0.6f, 1};
        // The padding in a deep shade of the board's line colour.
        pad = {0.12f + pad.r * 0.45f, 0.12f + pad.g * 0.45f, 0.14f + pad.b * 0.45f, 1};
        AddPost(out, *mast, pad);
        // Where the base meets the ground.
        const glm::vec3 base = mast->transform().position();
        AddShadow(out, {base.x, groundY, base.z}, (context.realShadows ? 1.1f : 0.7f) * scale,
                  context.realShadows ? 0.6f : 1.0f);
    }
    if (board) AddBoardParts(out, *board);
    for (const engine::ShapeRenderer* shape : engine.FindObjectsOfType<engine::ShapeRenderer>()) {
        const engine::GameObject& part = shape->gameObject();
        const DecorationShape* d = DecorationShapeOf(part.name());
        if (!d || !d->stem || !shape->visible || !drawn(part) ||
            !part.GetComponent<game::MovingPartsHandler>())
            continue;
        // The stem spans 0.625 to 1.075 of the radius, so its foot is sunk in a pumpkin flattened
        // to 0.8 and its tip stands out. Turning the frame before the offset leans it about the
        // pumpkin's centre by 0.25 radians, about 14 degrees.
        const float r = shape->size.x / 2;
        ExtraSolid stem{engine::ShapeKind::Cylinder,
                        At(glm::rotate(part.transform().LocalToWorld(), 0.25f, {0, 0, 1}), {0, r * 0.85f, 0},
                           {r * 0.2f, r * 0.45f, r * 0.2f}),
                        {0.35f, 0.3f, 0.12f, 1},
                        {}};
        out.push_back(stem);
    }
    if (preview)
        for (size_t i = firstPart; i < out.size(); ++i)
            out[i].color.a *= PREVIEW_ALPHA;

    for (const game::BasketBall* ball : engine.FindObjectsOfType<game::BasketBall>()) {
        if (!drawn(ball->gameObject())) continue;
        const glm::vec3 p = ball->transform().position();
        // Dividing by the scale makes the fade look alike at any scene size: 0.35 above the ground
        // at scale 0.5 counts as 0.7. The lower bound prevents a division by zero.
        const float height = (p.y - groundY) / std::max(scale, 1e-3f);
        if (height < -0.05f) continue; // below the hoop's ground: nothing to fall on here
        // At a height of 0.7 the fading shadow has a strength of about 0.53, while the contact
        // shadow is already down to 0, for which AddShadow adds nothing.
        if (context.realShadows)
            AddShadow(out, {p.x, groundY, p.z}, 0.22f * scale,
                      0.7f * std::clamp(1.0f - height / CONTACT_HEIGHT, 0.0f, 1.0f));
        else
            AddShadow(out, {p.x, groundY, p.z}, 0.3f * scale,
                      std::clamp(1.0f - height / SHADOW_FADE_HEIGHT, 0.0f, 1.0f));
    }
    // Bonuses get no contact shadow, so with real shadows they need nothing here.
    if (!context.realShadows)
        for (const game::BonusBehaviour* bonus : engine.FindObjectsOfType<game::BonusBehaviour>()) {
            if (!drawn(bonus->gameObject())) continue;
            const glm::vec3 p = bonus->transform().position();
            const float height = (p.y - groundY) / std::max(scale, 1e-3f);
            AddShadow(out, {p.x, groundY, p.z}, 0.35f * scale,
                      std::clamp(1.0f - height / SHADOW_FADE_HEIGHT, 0.0f, 1.0f));
        }

    // The reticle where the hoop will stand, pulsing while it follows the aim; opaque, so the
    // see-through court under it cannot veil it.
    if (preview) {
        // The lift puts the ring above the shadow discs, which lie within 0.003 of the ground at
        // any scale.
        const glm::vec3 at{root.position().x, groundY + 0.03f * scale, root.position().z};
        // The ring swells and shrinks by 8 percent, one beat in about 1.26 seconds; the dot in its
        // middle keeps its size.
        const float pulse = 1.0f + 0.08f * std::sin(float(context.now) * 5.0f);
        const float d = 0.9f * scale * pulse;
        out.push_back({engine::ShapeKind::Torus,
                       glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(d, 0.02f * scale, d)),
                       {0.3f, 0.9f, 1.0f, 1.0f},
                       {SurfaceFinish::Glow, 0, {0.3f, 0.9f, 1.0f, 0.5f}, nullptr}});
        out.push_back(
            {engine::ShapeKind::Cylinder,
             glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.08f * scale, 0.001f, 0.08f * scale)),
             {0.3f, 0.9f, 1.0f, 1.0f},
             {}});
    }
    return out;
}

} // namespace dribbix::play
