/*
 * Builds a complete basketball hoop from one row of a table. The lookup by level returns a
 * template that holds on to its row; when it is instantiated, the builder picks the theme's
 * colours, adds the Hoop component first and then creates ground, mast, backboard, rim, optional
 * flag, effects and origin as children. Hoop is the shared hub: the steps store the parts they
 * made in its fields. Child positions are relative to the parent, so whatever hangs on the rim
 * (ring colliders, scoring volumes, net) tilts along with it.
 */
#include "game/scenes/HoopTemplates.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Visuals.h"
#include "engine/ui/Widgets.h"
#include "game/core/BallType.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/hoop/HoopFlag.h"
#include "game/hoop/HoopOrigin.h"
#include "game/hoop/HoopScoreEffectsController.h"
#include "game/hoop/HoopSubFloor.h"
#include "game/hoop/MovingPartsHandler.h"
#include "game/hoop/Pumkin.h"

#include <array>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

namespace game {

namespace {

using engine::Color;

// --- Geometry, metres at scale 1 -------------------------------------------------------------------
constexpr float RIM_TUBE_RADIUS = 0.01f;
// 0.225 + 0.01 = 0.235 m, so the inner edge of the tube lies exactly on the inner radius and the
// opening stays 0.45 m wide.
constexpr float RIM_RING_RADIUS = RIM_INNER_RADIUS + RIM_TUBE_RADIUS; // centre line of the ring
constexpr int RIM_SEGMENTS = 16;                                      // capsules that make the ring
constexpr float RIM_MASS = 1.5f;                                      // kg
constexpr float RIM_SPRING = 600.0f;                                  // N·m per radian at scale 1
constexpr float RIM_DAMPER = 10.0f;
constexpr float RIM_MAX_ANGLE = 15.0f; // degrees either way

// The entry volume fills the ring's opening; the exit volume hangs lower and narrower in the net, so
// that only a ball that dropped through the ring reaches it.
constexpr float PASS1_RADIUS = 0.2f;
// Must stay narrower than the net at its depth: with a straight taper from 0.225 to 0.14 m over
// 0.4 m, the net is still about 0.17 m in radius there.
constexpr float PASS2_RADIUS = 0.15f;
constexpr float PASS_HEIGHT = 0.1f;
// With a height of 0.1 m, the exit volume spans 0.20 to 0.30 m below the ring while the entry
// volume ends at 0.05 m, so the two never overlap and are entered one after the other.
constexpr float PASS2_DEPTH = 0.25f; // below the ring's centre

constexpr float NET_LENGTH = 0.4f;
constexpr float NET_BOTTOM_RADIUS = 0.14f;

constexpr glm::vec3 BOARD_SIZE{1.8f, 1.05f, 0.05f};
constexpr float BOARD_BOTTOM = RIM_HEIGHT - 0.15f;
constexpr glm::vec3 SHOOTER_SQUARE_SIZE{0.59f, 0.45f, 0.005f};

constexpr float MAST_Z = -1.0f;
constexpr float MAST_HEIGHT = 3.9f;
constexpr float MAST_WIDTH = 0.2f;
constexpr float ARM_HEIGHT = 3.4f;

constexpr float FLOOR_SIZE = 40.0f; // catches every miss from anywhere a player may stand
constexpr float FLOOR_THICKNESS = 0.1f;
constexpr float SUB_FLOOR_THICKNESS = 0.5f;
// Keeps the trigger clear of the solid floor: the floor ends at -0.10 m and the sub-floor begins
// at -0.15 m.
constexpr float SUB_FLOOR_GAP = 0.05f;
constexpr glm::vec3 COURT_SIZE{6.0f, 0.002f, 7.0f};

constexpr float FLAG_POLE_HEIGHT = 0.8f;
constexpr glm::vec2 FLAG_SIZE{0.5f, 0.35f};
constexpr float FLAG_WIND_MULTIPLIER = 3.0f;

constexpr float DECORATION_MASS = 0.4f;
// The length of this array caps the decorations of a hoop; a larger count in the table needs more
// positions here.
constexpr std::array<float, 3> DECORATION_X{-0.65f, 0.65f, -0.3f}; // kept clear of the rim's line

// --- Looks and play values -------------------------------------------------------------------------
enum class Theme { Classic, Forest, Winter, Halloween, Beach };

// LookOf fills this by position, so swapping two colours here would silently recolour the themes
// without a compile error.
struct ThemeLook {
    Color board, square, rim, net, mast, court, flag, decoration;
    const char* decorationName; // the loose parts on top of the backboard
    float decorationRadius;
};

ThemeLook LookOf(Theme theme) {
    switch (theme) {
    case Theme::Classic:
        return {{1, 1, 1, 0.85f},
                {0.85f, 0.1f, 0.1f, 1},
                {0.95f, 0.35f, 0.05f, 1},
                {1, 1, 1, 1},
                {0.35f, 0.35f, 0.4f, 1},
                {0.75f, 0.45f, 0.25f, 1},
                {0.9f, 0.1f, 0.1f, 1},
                {1, 1, 1, 1},
                "ball",
                0.1f};
    case Theme::Forest:
        return {{0.55f, 0.38f, 0.2f, 1},
                {0.95f, 0.9f, 0.6f, 1},
                {0.3f, 0.5f, 0.15f, 1},
                {0.85f, 0.8f, 0.6f, 1},
                {0.4f, 0.26f, 0.13f, 1},
                {0.25f, 0.5f, 0.2f, 1},
                {0.1f, 0.55f, 0.2f, 1},
                {0.5f, 0.3f, 0.15f, 1},
                "pinecone",
                0.08f};
    case Theme::Winter:
        return {{0.85f, 0.95f, 1, 0.8f},
                {0.3f, 0.6f, 0.9f, 1},
                {0.5f, 0.75f, 0.95f, 1},
                {0.95f, 0.98f, 1, 1},
                {0.7f, 0.8f, 0.9f, 1},
                {0.95f, 0.97f, 1, 1},
                {0.2f, 0.45f, 0.85f, 1},
                {1, 1, 1, 1},
                "snowball",
                0.1f};
    case Theme::Halloween:
        return {{0.15f, 0.1f, 0.2f, 1},
                {1.0f, 0.5f, 0.0f, 1},
                {0.45f, 0.1f, 0.6f, 1},
                {0.3f, 0.9f, 0.3f, 1},
                {0.1f, 0.1f, 0.1f, 1},
                {0.2f, 0.15f, 0.1f, 1},
                {0.5f, 0.1f, 0.6f, 1},
                {1.0f, 0.45f, 0.0f, 1},
                "pumpkin",
                0.12f};
    case Theme::Beach:
        return {{0.3f, 0.75f, 0.85f, 1},
                {1, 0.95f, 0.5f, 1},
                {1.0f, 0.5f, 0.3f, 1},
                {1, 1, 1, 1},
                {0.85f, 0.75f, 0.55f, 1},
                {0.95f, 0.85f, 0.6f, 1},
                {1.0f, 0.3f, 0.4f, 1},
                {0.45f, 0.3f, 0.15f, 1},
                "coconut",
                0.1f};
    }
    // Reached only for a value outside the enumerators; the Classic case returns directly, so the
    // call goes one level deep.
    return LookOf(Theme::Classic);
}

// Later tiers help less, blow harder and pay more; a hoop with wind carries a flag.
struct HoopDescription {
    LevelNames level;
    const char* templateName; // also the name the networking layer knows the hoop by
    Theme theme;
    float hoopThrowHelpFactor, backboardBouncing, windForce, hoopScoreUnit;
    LevelCompleteCustomEvents levelCompleteEvent;
    // Number of loose parts on the backboard, capped by the length of DECORATION_X.
    int decorations;
};

using E = LevelCompleteCustomEvents;
using L = LevelNames;
// Within a theme each tier lowers the help by 0.05 and raises both the bounce by 0.05 and the
// score unit by 0.1, and a theme starts at the score unit where the previous one ended: Classic
// runs 1.0, 1.1, 1.2 and Forest goes on with 1.2. The size is spelled out, so a dropped row would
// still compile and leave a zeroed entry with a null name.
constexpr std::array<HoopDescription, 15> HOOPS{{
    {L::LEVEL_CLASSIC_JUNIOR, "ClassicRoot", Theme::Classic, 0.40f, 0.30f, 0.00f, 1.0f,
     E::LEVEL_CLASSIC_JUNIOR_COMPLETED, 0},
    {L::LEVEL_CLASSIC_SENIOR, "ClassicSeniorRoot", Theme::Classic, 0.35f, 0.35f, 0.00f, 1.1f,
     E::LEVEL_CLASSIC_SENIOR_COMPLETED, 0},
    {L::LEVEL_CLASSIC_TORVEL, "ClassicTorvelRoot", Theme::Classic, 0.30f, 0.40f, 0.10f, 1.2f,
     E::LEVEL_CLASSIC_TORVEL_COMPLETED, 0},
    {L::LEVEL_FOREST_JUNIOR, "ForestRoot", Theme::Forest, 0.35f, 0.30f, 0.00f, 1.2f,
     E::LEVEL_FOREST_JUNIOR_COMPLETED, 1},
    {L::LEVEL_FOREST_SENIOR, "ForestSeniorRoot", Theme::Forest, 0.30f, 0.35f, 0.10f, 1.3f,
     E::LEVEL_FOREST_SENIOR_COMPLETED, 2},
    {L::LEVEL_FOREST_TORVEL, "ForestTorvelRoot", Theme::Forest, 0.25f, 0.40f, 0.15f, 1.4f,
     E::LEVEL_FOREST_TORVEL_COMPLETED, 3},
    {L::LEVEL_WINTER_JUNIOR, "WinterRoot", Theme::Winter, 0.30f, 0.45f, 0.10f, 1.4f,
     E::LEVEL_WINTER_JUNIOR_COMPLETED, 1},
    {L::LEVEL_WINTER_SENIOR, "WinterSeniorRoot", Theme::Winter, 0.25f, 0.50f, 0.15f, 1.5f,
     E::LEVEL_WINTER_SENIOR_COMPLETED, 2},
    {L::LEVEL_WINTER_TORVEL, "WinterTorvelRoot", Theme::Winter, 0.20f, 0.55f, 0.20f, 1.6f,
     E::LEVEL_WINTER_TORVEL_COMPLETED, 3},
    {L::LEVEL_HALLOWEEN_JUNIOR, "HalloweenRoot", Theme::Halloween, 0.30f, 0.30f, 0.00f, 1.6f,
     E::LEVEL_HALLOWEEN_JUNIOR_COMPLETED, 1},
    {L::LEVEL_HALLOWEEN_SENIOR, "HalloweenSeniorRoot", Theme::Halloween, 0.25f, 0.35f, 0.15f, 1.7f,
     E::LEVEL_HALLOWEEN_SENIOR_COMPLETED, 2},
    {L::LEVEL_HALLOWEEN_TORVEL, "HalloweenTorvelRoot", Theme::Halloween, 0.20f, 0.40f, 0.20f, 1.8f,
     E::LEVEL_HALLOWEEN_TORVEL_COMPLETED, 3},
    {L::LEVEL_BEACH_JUNIOR, "BeachRoot", Theme::Beach, 0.25f, 0.35f, 0.15f, 1.8f,
     E::LEVEL_BEACH_JUNIOR_COMPLETED, 1},
    {L::LEVEL_BEACH_SENIOR, "BeachSeniorRoot", Theme::Beach, 0.20f, 0.40f, 0.20f, 1.9f,
     E::LEVEL_BEACH_SENIOR_COMPLETED, 2},
    {L::LEVEL_BEACH_TORVEL, "BeachTorvelRoot", Theme::Beach, 0.15f, 0.45f, 0.25f, 2.0f,
     E::LEVEL_BEACH_TORVEL_COMPLETED, 3},
}};

// The look of each kind's combo effect on the hoop, by BallType value.
struct ComboLook {
    // Prefix of both the effect object and its clip: "icy" gives "icyComboEffect" and
    // "icy_combo_score".
    const char* name;
    Color color;
};
// BuildScoreEffects casts the index to BallType, so the order here must follow the enumerators.
constexpr std::array<ComboLook, 6> COMBO_LOOKS{{{"classic", {1, 0.6f, 0.1f, 1}},
                                                {"creamy", {1, 0.7f, 0.85f, 1}},
                                                {"icy", {0.7f, 0.9f, 1, 1}},
                                                {"poison", {0.5f, 1, 0.1f, 1}},
                                                {"mighty", {0.7f, 0.4f, 1, 1}},
                                                {"fury", {1, 0.2f, 0.05f, 1}}}};
constexpr int SCORE_SOUNDS = 3;

// --- Building blocks -----------------------------------------------------------------------------
engine::GameObject& Child(engine::GameObject& parent, std::string name, const glm::vec3& localPosition) {
    auto& child = parent.engine().CreateObject(std::move(name), &parent);
    // Relative to the parent's own origin, which for the mast, board and pole is the middle of the
    // part and not its foot; callers subtract half the height for that reason.
    child.transform().localPosition = localPosition;
    return child;
}

// Sizes are full extents, so a sphere is given its diameter and not its radius.
void Shape(engine::GameObject& object, engine::ShapeKind kind, const glm::vec3& size, const Color& color) {
    auto& shape = object.AddComponent<engine::ShapeRenderer>();
    shape.kind = kind;
    shape.size = size;
    shape.color = color;
}

// Sets nothing but the colour; the reference is returned so that a caller can store the address of
// the new system.
engine::ParticleSystem& Particles(engine::GameObject& object, const Color& color) {
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.startColor = color;
    return particles;
}

void BuildGround(engine::GameObject& root, const ThemeLook& look) {
    // Lowered by half its thickness, so that the top face lies at height 0, the level from which
    // the rim height is measured.
    auto& floor = Child(root, std::string(Hoop::FLOOR), {0, -FLOOR_THICKNESS / 2, 0});
    floor.AddComponent<engine::BoxCollider>().size = {FLOOR_SIZE, FLOOR_THICKNESS, FLOOR_SIZE};

    auto& subFloor =
        Child(root, "subFloor", {0, -FLOOR_THICKNESS - SUB_FLOOR_GAP - SUB_FLOOR_THICKNESS / 2, 0});
    // Centred at -0.1 - 0.05 - 0.25 = -0.40 m, it fills the space from -0.15 to -0.65 m. Being a
    // trigger, it reports a ball that got through the floor without stopping it, and its thickness
    // gives a fast ball more steps in which to be noticed.
    auto& trigger = subFloor.AddComponent<engine::BoxCollider>();
    trigger.size = {FLOOR_SIZE, SUB_FLOOR_THICKNESS, FLOOR_SIZE};
    trigger.isTrigger = true;
    subFloor.AddComponent<HoopSubFloor>().floor = &floor;

    // The painted court the desktop draws; the phone shows the real ground instead.
    auto& court = Child(root, "court", {0, COURT_SIZE.y / 2, COURT_SIZE.z / 2 - 1.5f});
    // Centred 2 m in front of the board, the 7 m court runs from 1.5 m behind the origin, under
    // the mast, to 5.5 m towards the player. It has no collider; the floor does that work.
    Shape(court, engine::ShapeKind::Box, COURT_SIZE, look.court);
}

void BuildMast(engine::GameObject& root, const ThemeLook& look) {
    auto& mast = Child(root, std::string(Hoop::MAST), {0, MAST_HEIGHT / 2, MAST_Z});
    mast.AddComponent<engine::BoxCollider>().size = {MAST_WIDTH, MAST_HEIGHT, MAST_WIDTH};
    Shape(mast, engine::ShapeKind::Box, {MAST_WIDTH, MAST_HEIGHT, MAST_WIDTH}, look.mast);
    // Reaches from the mast's centre line to the back of the board: 1.0 - 0.05 = 0.95 m. The arm
    // is a child of the mast, hence the half mast height taken off its own height.
    const float armLength = -MAST_Z - BOARD_SIZE.z;
    auto& arm = Child(mast, "mastArm", {0, ARM_HEIGHT - MAST_HEIGHT / 2, armLength / 2});
    Shape(arm, engine::ShapeKind::Box, {0.12f, 0.12f, armLength}, look.mast);
}

engine::GameObject& BuildBackboard(engine::GameObject& root, const HoopDescription& d,
                                   const ThemeLook& look) {
    // Moved back by half its thickness, so that the front face lies in the plane z = 0. The rim's
    // offset and its hinge are measured from that plane.
    auto& board =
        Child(root, std::string(Hoop::BACKBOARD), {0, BOARD_BOTTOM + BOARD_SIZE.y / 2, -BOARD_SIZE.z / 2});
    board.AddComponent<engine::BoxCollider>().size = BOARD_SIZE;
    Shape(board, engine::ShapeKind::Box, BOARD_SIZE, look.board);
    // The shooter's square, its lower edge level with the rim.
    auto& square = Child(board, "backboardSquare",
                         {0, RIM_HEIGHT - (BOARD_BOTTOM + BOARD_SIZE.y / 2) + SHOOTER_SQUARE_SIZE.y / 2,
                          BOARD_SIZE.z / 2 + SHOOTER_SQUARE_SIZE.z / 2});
    // In board coordinates the square's centre is at 3.05 - 3.425 + 0.225 = -0.15 m, which puts
    // its lower edge at 3.05 m. It sits on top of the front face so that the two surfaces don't
    // flicker, and has no collider.
    Shape(square, engine::ShapeKind::Box, SHOOTER_SQUARE_SIZE, look.square);

    // Loose parts resting on the top edge, knocked down by a ball.
    for (int i = 0; i < d.decorations && i < int(DECORATION_X.size()); ++i) {
        auto& part = Child(board, std::string(look.decorationName) + std::to_string(i + 1),
                           {DECORATION_X[size_t(i)], BOARD_SIZE.y / 2 + look.decorationRadius, 0});
        auto& body = part.AddComponent<engine::Rigidbody>();
        // A kinematic body ignores gravity and impacts, so the part keeps its place on the edge
        // for as long as this flag is set.
        body.isKinematic = true;
        body.mass = DECORATION_MASS;
        part.AddComponent<engine::SphereCollider>().radius = look.decorationRadius;
        Shape(part, engine::ShapeKind::Sphere, glm::vec3(2 * look.decorationRadius), look.decoration);
        part.AddComponent<MovingPartsHandler>();
        if (d.theme == Theme::Halloween) {
            part.AddComponent<engine::AudioSource>().clip = engine::MakeClip("pumpkin_laugh", 1.5f);
            part.AddComponent<Pumkin>();
        }
    }
    return board;
}

engine::GameObject& BuildRim(engine::GameObject& root, const HoopDescription& d, const ThemeLook& look) {
    auto& rim = Child(root, std::string(Hoop::RIM), {0, RIM_HEIGHT, RIM_OFFSET_FROM_BACKBOARD});
    rim.AddComponent<engine::Rigidbody>().mass = RIM_MASS;
    // Hinged along the backboard's face, so that the front of the rim gives under a ball.
    auto& hinge = rim.AddComponent<engine::HingeJoint>();
    // The rim's origin is the ring's centre, so the anchor goes back by the full offset to z = 0,
    // the face of the board.
    hinge.anchor = {0, 0, -RIM_OFFSET_FROM_BACKBOARD};
    hinge.axis = {1, 0, 0};
    hinge.useSpring = true;
    hinge.spring = {RIM_SPRING, RIM_DAMPER, 0};
    hinge.useLimits = true;
    // At the 15 degree limit (0.262 rad) the spring answers with about 157 N·m, which is roughly
    // 250 N at the front of the ring, 0.62 m from the hinge.
    hinge.minAngle = -RIM_MAX_ANGLE;
    hinge.maxAngle = RIM_MAX_ANGLE;
    Shape(rim, engine::ShapeKind::Torus, {2 * RIM_RING_RADIUS, 2 * RIM_TUBE_RADIUS, 2 * RIM_RING_RADIUS},
          look.rim);
    if (d.theme == Theme::Halloween) rim.AddComponent<engine::Animator>();

    // The ring itself: short capsules laid round the circle, each along its tangent.
    const float chord = 2 * RIM_RING_RADIUS * std::sin(glm::pi<float>() / RIM_SEGMENTS);
    for (int i = 0; i < RIM_SEGMENTS; ++i) {
        // The half step puts segment 0 at 11.25 degrees and makes two segments meet at 90 degrees,
        // the point of the ring nearest the player.
        const float phi = (float(i) + 0.5f) * glm::two_pi<float>() / RIM_SEGMENTS;
        auto& segment = Child(rim, "rimSegment" + std::to_string(i),
                              {RIM_RING_RADIUS * std::cos(phi), 0, RIM_RING_RADIUS * std::sin(phi)});
        // The right-hand rotation applies first and lays the upright capsule along +x; the left
        // one then turns it about the vertical to (-sin phi, 0, cos phi), the tangent at phi. At
        // 90 degrees that is -x, straight across the front. Swapping the factors would break this.
        segment.transform().localRotation = glm::angleAxis(-phi - glm::half_pi<float>(), glm::vec3(0, 1, 0)) *
                                            glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 0, 1));
        auto& capsule = segment.AddComponent<engine::CapsuleCollider>();
        capsule.radius = RIM_TUBE_RADIUS;
        // The chord is 0.47 × sin(11.25°) = 0.092 m; a round cap at each end brings the capsule to
        // 0.112 m. The caps of neighbours overlap and close the corners of the 16-sided ring.
        capsule.height = chord + 2 * RIM_TUBE_RADIUS;
    }
    // Fills the 0.385 - 0.235 = 0.15 m between ring and board. As a child of the rim it swings
    // with it, and it is only drawn.
    const float bracketLength = RIM_OFFSET_FROM_BACKBOARD - RIM_RING_RADIUS;
    auto& bracket = Child(rim, "rimBracket", {0, 0, -RIM_RING_RADIUS - bracketLength / 2});
    Shape(bracket, engine::ShapeKind::Box, {0.12f, 0.03f, bracketLength}, look.rim);

    // Both volumes hang on the rim and not on the root, so they stay lined up with the opening
    // while the rim gives under a ball.
    auto addPass = [&](std::string_view name, float depth, float radius) {
        auto& pass = Child(rim, std::string(name), {0, -depth, 0});
        auto& volume = pass.AddComponent<engine::CylinderCollider>();
        volume.isTrigger = true;
        volume.radius = radius;
        volume.height = PASS_HEIGHT;
    };
    addPass(Hoop::PASS1, 0.0f, PASS1_RADIUS);
    addPass(Hoop::PASS2, PASS2_DEPTH, PASS2_RADIUS);

    auto& net = Child(rim, "net", {0, -NET_LENGTH / 2, 0});
    auto& cloth = net.AddComponent<engine::Cloth>();
    cloth.columns = 12;
    cloth.rows = 5;
    // The sheet is as wide as the rim's circumference, 2π × 0.225 = 1.41 m, so that it closes into
    // a tube at the top; the two radii then narrow it to 0.14 m at the bottom.
    cloth.size = {glm::two_pi<float>() * RIM_INNER_RADIUS, NET_LENGTH};
    cloth.tubeRadiusTop = RIM_INNER_RADIUS;
    cloth.tubeRadiusBottom = NET_BOTTOM_RADIUS;
    // Row 0 is the upper edge, held at ring height because the net's centre hangs half its length
    // lower. Without the pin the cloth would have nothing to hang from.
    cloth.pinnedRows = {0};
    Shape(net, engine::ShapeKind::Quad, {cloth.size, 0}, look.net);
    return rim;
}

engine::GameObject& BuildFlag(engine::GameObject& root, const ThemeLook& look) {
    // Stands on top of the mast: centred at 3.9 + 0.4 = 4.3 m, it ends at 4.7 m.
    auto& pole = Child(root, "flagPole", {0, MAST_HEIGHT + FLAG_POLE_HEIGHT / 2, MAST_Z});
    Shape(pole, engine::ShapeKind::Cylinder, {0.03f, FLAG_POLE_HEIGHT, 0.03f}, look.mast);
    // A banner hanging from the pole's top, pinned along its upper edge.
    auto& flag = Child(pole, "flag", {FLAG_SIZE.x / 2, FLAG_POLE_HEIGHT / 2 - FLAG_SIZE.y / 2, 0});
    auto& cloth = flag.AddComponent<engine::Cloth>();
    cloth.columns = 8;
    cloth.rows = 6;
    cloth.size = FLAG_SIZE;
    cloth.pinnedRows = {0};
    Shape(flag, engine::ShapeKind::Quad, {FLAG_SIZE, 0}, look.flag);
    flag.AddComponent<HoopFlag>().windForceMultiplier = FLAG_WIND_MULTIPLIER;
    return flag;
}

void BuildScoreEffects(engine::GameObject& root, Hoop& hoop) {
    root.AddComponent<engine::AudioSource>();
    auto& effects = root.AddComponent<HoopScoreEffectsController>();
    const glm::vec3 atRim{0, RIM_HEIGHT, RIM_OFFSET_FROM_BACKBOARD};
    auto& standard = Child(root, "scoreParticle", atRim);
    effects.standart_particle = &Particles(standard, Color::White());
    // The controller and Hoop share this one particle system, so a change made through either
    // shows in both.
    hoop.standart_Score_particle_Effect = effects.standart_particle;
    for (int i = 1; i <= SCORE_SOUNDS; ++i)
        effects.scoreSounds.push_back(engine::MakeClip("score_swish_" + std::to_string(i), 1.0f));
    for (size_t kind = 0; kind < COMBO_LOOKS.size(); ++kind) {
        const ComboLook& look = COMBO_LOOKS[kind];
        // The result holds pointers to the particle and clip slots of this kind, so the two writes
        // below reach those slots even though combo itself is a const copy.
        const HoopScoreEffectsController::ComboEffect combo = effects.ComboEffectOf(BallType(kind));
        auto& object = Child(root, std::string(look.name) + "ComboEffect", atRim);
        *combo.particle = &Particles(object, look.color);
        *combo.audio = engine::MakeClip(std::string(look.name) + "_combo_score", 1.5f);
    }
}

void BuildOrigin(engine::GameObject& root) {
    auto& origin = Child(root, "HoopOrigin", glm::vec3(0.0f));
    origin.AddComponent<engine::AudioSource>().clip = engine::MakeClip("hoop_appear", 1.0f);
    auto& sparkle = Child(origin, "nextLevelSparkle", {0, RIM_HEIGHT, 0});
    Particles(sparkle, {1, 0.9f, 0.4f, 1});
    // The right side of an assignment is evaluated first, so the origin already carries its
    // particle system, as well as its audio source and sparkle child, when HoopOrigin is added.
    origin.AddComponent<HoopOrigin>().NextLevelParticle = &Particles(origin, {1, 1, 1, 1});
}

void BuildHoop(engine::GameObject& root, const HoopDescription& d) {
    const ThemeLook look = LookOf(d.theme);
    // Comes before the parts because the steps below store what they build in this component.
    auto& hoop = root.AddComponent<Hoop>();
    root.AddComponent<HoopBehaviour>();
    hoop.hoopThrowHelpFactor = d.hoopThrowHelpFactor;
    hoop.backboardBouncing = d.backboardBouncing;
    hoop.windForce = d.windForce;
    hoop.hoopScoreUnit = d.hoopScoreUnit;
    hoop.levelCompleteCustomEvent = d.levelCompleteEvent;

    BuildGround(root, look);
    BuildMast(root, look);
    hoop.backBoard = &BuildBackboard(root, d, look);
    hoop.rim = &BuildRim(root, d, look);
    // A hoop without wind leaves Hoop's flag field at its initial value, so code that uses it must
    // allow for a missing flag. ClassicRoot (0.00) gets none, ClassicTorvelRoot (0.10) does.
    if (d.windForce > 0) hoop.flag = &BuildFlag(root, look);
    BuildScoreEffects(root, hoop);
    BuildOrigin(root);
}

} // namespace

// The template builds later, whenever it is instantiated, and refers to its row instead of copying
// it; that holds because HOOPS lives as long as the program.
engine::Template HoopTemplate(LevelNames level) {
    for (const HoopDescription& d : HOOPS)
        if (d.level == level) return {d.templateName, [&d](engine::GameObject& root) { BuildHoop(root, d); }};
    // A level without a row yields an empty template, with neither name nor builder, so the caller
    // has to check for it.
    return {};
}

} // namespace game
