#pragma once
// The description of a game's network schema as the layer reads it: the replicated states with their
// properties and encodings, the events with the forms and senders they allow, which state each entity
// template carries, and the scenes the layer can load on every phone. The game builds one of these once;
// both ends of a session must hold the same one (the handshake compares its hash).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

/// A 16-byte identifier of a schema type, fixed for the type on every phone.
using TypeKey = std::array<std::uint8_t, 16>;
/// A small integer naming an entity template (compared for equality).
using TemplateId = int;

enum class PropertyKind : std::uint8_t { Integer, Bool, String, Color, Vector, Transform, NetworkId };

/// A float on the wire: it travels as trunc((v + offset) * scale) in `bits` bits and is read back as
/// n * step - offset (step = 1 / scale). Values from -offset to +offset are representable.
struct Quantisation {
    int bits = 0;
    float offset = 0.0f;
    float scale = 1.0f;
    float step = 1.0f;
};

inline constexpr Quantisation ROTATION_COMPONENT_QUANTISATION{8, 1.0f, 100.0f, 0.01f};
inline constexpr Quantisation POSITION_AXIS_QUANTISATION{18, 1024.0f, 100.0f, 0.01f};

enum class Smoothing : std::uint8_t { None, Interpolate };

struct PropertyDesc {
    std::string name;
    PropertyKind kind = PropertyKind::Integer;
    /// Integers: 32 travels uncompressed; below 32 the setter clamps into [clampMin, clampMax].
    int intBits = 32;
    std::int32_t clampMin = 0;
    std::int32_t clampMax = 0;
    /// Strings: the longest text kept, in bytes; longer texts are cut and bytes outside ASCII become '?'.
    int maxLength = 64;
    /// Transforms: absent means full precision.
    std::optional<Quantisation> position = std::nullopt;
    std::optional<Quantisation> rotation = std::nullopt;
    Smoothing smoothing = Smoothing::None;
    /// Transforms with interpolation: a received position farther than this (scene units) from the shown
    /// one is applied at once.
    float snapDistance = 0.0f;
};

struct StateDesc {
    int typeNumber = 0;
    TypeKey key{};
    std::string name;
    std::vector<PropertyDesc> properties;
};

struct EventDesc {
    int typeNumber = 0;
    TypeKey key{};
    std::string name;
    std::vector<PropertyDesc> properties;
    bool global = true;      ///< may be sent as a global event
    bool entity = false;     ///< may be sent as an entity event
    bool serverOnly = false; ///< creating it on a client is refused
    /// Anyone may create it, but only the server may send it: a client's copy is dropped (and counted by
    /// the host when it arrives).
    bool serverSendsOnly = false;
    /// The first property is a network id of the sender's own entity: the host drops (and counts) a
    /// client's copy that names an entity of another phone, so no phone speaks for another.
    bool namesSendersEntity = false;
};

struct TemplateDesc {
    TemplateId id = 0;
    std::string name;
    int stateTypeNumber = 0;
};

struct SchemaDesc {
    std::vector<StateDesc> states;
    std::vector<EventDesc> events;
    std::vector<TemplateDesc> templates;
    /// Scene names by network index; an empty name marks an unused index.
    std::vector<std::string> scenes;

    const StateDesc* State(int typeNumber) const;
    const EventDesc* Event(int typeNumber) const;
    const TemplateDesc* Template(TemplateId id) const;
    const TemplateDesc* TemplateByName(const std::string& name) const;
    /// A hash of everything both ends must agree on (types, keys, properties, encodings, templates,
    /// scenes); FNV-1a over a canonical text.
    std::uint64_t Hash() const;
};

} // namespace platform::net
