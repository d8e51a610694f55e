/*
 * Describes to the network layer what the game replicates and sends: states, events, entity
 * templates and scenes. Small helpers fill the descriptors, Build assembles them, and
 * NetworkSchema hands out the single finished copy. The order of properties is part of the
 * contract, because the typed events read and write them by index. Type keys depend on nothing but
 * the type number, so each phone running this code arrives at the same ones.
 */
#include "game/multiplayer/NetworkSchema.h"

#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkScenes.h"

namespace game {
namespace {

using platform::net::EventDesc;
using platform::net::PropertyDesc;
using platform::net::PropertyKind;
using platform::net::Smoothing;
using platform::net::StateDesc;
using platform::net::TypeKey;

// Sets no width or clamp, so the descriptor's defaults apply; use Clamped for a value with a known
// small range.
PropertyDesc Int32(const char* name) {
    return {.name = name, .kind = PropertyKind::Integer};
}
// A narrow integer: the setter clamps into [min, max] and the wire carries just enough bits for that.
PropertyDesc Clamped(const char* name, int bits, int min, int max) {
    // The bits must cover the whole range: 0..4 has five values, so two bits (four values) are too
    // few and three are enough.
    return {.name = name, .kind = PropertyKind::Integer, .intBits = bits, .clampMin = min, .clampMax = max};
}
PropertyDesc Of(const char* name, PropertyKind kind) {
    return {.name = name, .kind = kind};
}
// The limit counts bytes, so a name in multi-byte characters holds fewer of them than the number
// suggests.
PropertyDesc Text(const char* name, int maxLength = MAX_TEXT_BYTES) {
    return {.name = name, .kind = PropertyKind::String, .maxLength = maxLength};
}
// Local space; absent quantisations travel at full precision.
PropertyDesc Pose(const char* name, std::optional<platform::net::Quantisation> position,
                  std::optional<platform::net::Quantisation> rotation, Smoothing smoothing, float snap) {
    return {.name = name,
            .kind = PropertyKind::Transform,
            .position = position,
            .rotation = rotation,
            .smoothing = smoothing,
            .snapDistance = snap};
}

// Shared by the two interpolated transforms, ball and self; the anchor has no smoothing and passes
// 0.
constexpr float SNAP_DISTANCE = 10.0f;

StateDesc State(int number, const char* name, std::vector<PropertyDesc> properties) {
    return {number, TypeKeyOf(number), name, std::move(properties)};
}

// Forms are bits, so BOTH is 1 | 2 = 3; a further form would need the next free bit, 4.
enum Forms { GLOBAL = 1, ENTITY = 2, BOTH = 3 };
// Senders are exclusive choices, not bits, and are compared with ==.
enum Senders { ANYONE, SERVER_ONLY, SERVER_SENDS_ONLY, FOR_ITSELF };

EventDesc Event(int number, const char* name, Forms forms, Senders senders,
                std::vector<PropertyDesc> properties) {
    EventDesc e;
    e.typeNumber = number;
    e.key = TypeKeyOf(number);
    e.name = name;
    e.properties = std::move(properties);
    // For ENTITY, 2 & 1 is 0 and 2 & 2 is 2, so global becomes false and entity true.
    e.global = (forms & GLOBAL) != 0;
    e.entity = (forms & ENTITY) != 0;
    // At most one of these three flags is set; ANYONE leaves them all false.
    e.serverOnly = senders == SERVER_ONLY;
    e.serverSendsOnly = senders == SERVER_SENDS_ONLY;
    e.namesSendersEntity = senders == FOR_ITSELF;
    return e;
}

platform::net::SchemaDesc Build() {
    namespace T = TypeNumbers;
    using enum PropertyKind;
    const auto& ROT = platform::net::ROTATION_COMPONENT_QUANTISATION;
    const auto& POS = platform::net::POSITION_AXIS_QUANTISATION;
    platform::net::SchemaDesc schema;
    // A property's place in its list is its index, so inserting one in the middle shifts those
    // after it.
    schema.states = {
        State(T::HoopState, "HoopState", {Of("windDirection", Vector)}),
        State(T::BallState, "BallState",
              {Pose("BallTransform", std::nullopt, ROT, Smoothing::Interpolate, SNAP_DISTANCE),
               Clamped("ComboCount", 8, 0, 255), Of("OwnerId", NetworkId)}),
        State(T::BonusState, "BonusState", {Clamped("id", 8, 0, 255)}),
        State(T::Character, "Character",
              {Text("Name"), Of("Color", Color), Clamped("Level", 8, 0, 255), Int32("Score"),
               Int32("HighScore"), Of("IsServer", Bool), Text("Version"), Clamped("RoundsWon", 8, 0, 255)}),
        State(T::SelfState, "SelfState",
              {Pose("Transform", POS, ROT, Smoothing::Interpolate, SNAP_DISTANCE),
               Of("isSmokeProtected", Bool)}),
        State(T::TorvelState, "TorvelState", {Int32("Score")}),
        State(T::AnchorState, "AnchorState",
              {Pose("AnchorTransform", std::nullopt, std::nullopt, Smoothing::None, 0.0f),
               Text("AnchorCloudid", MAX_CLOUD_ANCHOR_ID_BYTES)}),
    };
    // The indices here must match the accessors: SetColor reads its colour at 0 and clientid at 1.
    // The forms must match the dispatch lists of the listeners too; FlashColorEvent is entity-only
    // and so is absent from the global list.
    schema.events = {
        Event(T::LogEvent, "LogEvent", BOTH, ANYONE, {}),
        Event(T::LobbyCountdown, "LobbyCountdown", BOTH, ANYONE, {}),
        Event(T::LobbyPlayerKick, "LobbyPlayerKick", BOTH, ANYONE, {}),
        Event(T::FlashColorEvent, "FlashColorEvent", ENTITY, ANYONE, {}),
        Event(T::ScaleScene, "ScaleScene", GLOBAL, SERVER_ONLY, {Clamped("SceneSize", 3, 0, 4)}),
        Event(T::AnchorResolved, "AnchorResolved", BOTH, ANYONE, {Of("clientid", NetworkId)}),
        Event(T::SetColor, "SetColor", GLOBAL, SERVER_ONLY,
              {Of("CharacterColor", Color), Of("clientid", NetworkId)}),
        Event(T::ActivateMultiplayerGamePanel, "ActivateMultiplayerGamePanel", GLOBAL, SERVER_ONLY, {}),
        Event(T::MultiPlayerGamePlay, "MultiPlayerGamePlay", GLOBAL, SERVER_ONLY, {Int32("TimeLeft")}),
        Event(T::ActivateComboEvent, "ActivateComboEvent", BOTH, ANYONE, {Clamped("ComboCount", 8, 0, 255)}),
        Event(T::DestroyBonusEvent, "DestroyBonusEvent", BOTH, ANYONE, {}),
        // Anyone may create it, but only the host starts rounds: a client's copy never goes out.
        Event(T::MultiplayerResetGame, "MultiplayerResetGame", BOTH, SERVER_SENDS_ONLY, {}),
        Event(T::SmokeBonusEvent, "SmokeBonusEvent", BOTH, ANYONE, {}),
        // Each phone for its own character only: the host drops a copy that names another's.
        Event(T::FinalScore, "FinalScore", GLOBAL, FOR_ITSELF, {Of("clientid", NetworkId), Int32("Score")}),
    };
    // Template ids start at 1 and include the count itself, so the loop runs to <= and 0 is never
    // registered.
    for (int id = 1; id <= ENTITY_TEMPLATE_COUNT; ++id)
        schema.templates.push_back({id, std::string(EntityTemplateName(id)), EntityTemplateState(id)});
    // Unused indices stay in the table as empty names, which keeps the scenes after them at their
    // agreed numbers.
    schema.scenes = NetworkScenes::Table();
    return schema;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const platform::net::SchemaDesc& NetworkSchema() {
    static const platform::net::SchemaDesc schema = Build();
    return schema;
}

TypeKey TypeKeyOf(int typeNumber) {
    // Three keys are fixed by the protocol; the rest are made from the number and differ from them.
    switch (typeNumber) {
    case TypeNumbers::Character:
        return {0x35, 0xeb, 0xef, 0x7f, 0x56, 0xb0, 0x66, 0x4c,
                0xa3, 0x56, 0x85, 0x2e, 0x23, 0xcf, 0x4a, 0xd6};
    case TypeNumbers::BallState:
        return {0x3e, 0xcf, 0x1f, 0x40, 0x54, 0x65, 0x92, 0x4e,
                0x8d, 0x66, 0x46, 0xfb, 0xeb, 0x90, 0x00, 0x1d};
    case TypeNumbers::SetColor:
        return {0x37, 0x24, 0x05, 0xce, 0x7c, 0x21, 0xd6, 0x4f,
                0xab, 0x95, 0x74, 0x5b, 0x7c, 0x0f, 0xab, 0x89};
    default:
        break;
    }
    TypeKey key{};
    // Mixing the type number into the start value gives each number its own sequence.
    std::uint64_t x = 0xD1B54A32D192ED03ull ^ std::uint64_t(typeNumber);
    for (auto& byte : key) {
        // Shifts and an odd multiplier are reversible on 64 bits, so the sequences of two type
        // numbers never merge; overflow in the product simply wraps.
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 29;
        // Only the low eight bits are kept; the rest of x carries on into the next byte.
        byte = std::uint8_t(x);
    }
    // This gives up the first generated byte, so the remaining ones must tell made keys apart. A
    // new fixed key must not begin with it.
    key[0] = 0xd8; // no fixed key starts with this byte
    return key;
}

// The dot is added even when a part is empty: "Transform" and "x" give "Transform.x", "Transform"
// and "" give "Transform.".
std::string NetworkPath(std::string_view a, std::string_view b) {
    return std::string(a) + "." + std::string(b);
}

// Joins the first two parts, then appends the third, so the separator is defined in one place.
std::string NetworkPath(std::string_view a, std::string_view b, std::string_view c) {
    return NetworkPath(NetworkPath(a, b), c);
}

} // namespace game
