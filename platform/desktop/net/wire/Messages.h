#pragma once
// The messages of the session protocol, one Serialize template each. A datagram is a 32-bit sequence
// number, then messages, each led by its 4-bit kind, and ends at kind 0 (the zero padding of the last
// byte reads as that end mark too).
//
// Handshake: a joining phone sends Hello with the protocol version and the schema hash; the host answers
// Welcome (with the network scene it is in) or Refuse. Then the host sends every live entity
// (EntityCreate, reliable), and states flow as StateUpdate in unreliable datagrams that the receiver
// acknowledges (Ack); unacknowledged changes are sent again with the current value.
#include "platform/desktop/net/wire/WireValues.h"
#include "platform/net/NetSchema.h"
#include "platform/net/PropertyValue.h"

#include <bit>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::net::wire {

/// Bumped whenever the bytes of any message change.
inline constexpr std::uint16_t PROTOCOL_VERSION = 2;
/// Longest device name, application version or refusal reason on the wire, in bytes.
inline constexpr int MAX_NAME_BYTES = 64;
/// Per packet, a state carries at most this many properties and this many bits of values.
inline constexpr int MAX_PROPERTIES_PER_PACKET = 16;
inline constexpr std::size_t MAX_STATE_BITS_PER_PACKET = 512;
/// Network scene indices and schema type numbers fit these ranges.
inline constexpr int MAX_SCENE_INDEX = 15;
inline constexpr int MAX_TYPE_NUMBER = 63;
inline constexpr int MAX_ACKS = 64;

enum class MessageKind : std::uint8_t {
    End = 0,
    Hello = 1,
    Welcome = 2,
    Refuse = 3,
    LoadScene = 4,
    EntityCreate = 5,
    EntityDestroy = 6,
    StateUpdate = 7,
    GlobalEvent = 8,
    EntityEvent = 9,
    Ack = 10,
};
inline constexpr int MESSAGE_KIND_BITS = 4;

struct Hello {
    std::uint32_t protocolVersion = PROTOCOL_VERSION;
    std::uint64_t schemaHash = 0;
    std::string deviceName;
    std::string appVersion;
    template <class S> bool Serialize(S& s, const SchemaDesc&) {
        return SerializeInt(s, protocolVersion, 0, 0xffff) && SerializeU64(s, schemaHash) &&
               SerializeString(s, deviceName, MAX_NAME_BYTES) &&
               SerializeString(s, appVersion, MAX_NAME_BYTES);
    }
};

struct Welcome {
    int sceneIndex = -1; ///< -1: the host has loaded no network scene yet
    template <class S> bool Serialize(S& s, const SchemaDesc& schema) {
        if (!SerializeInt(s, sceneIndex, -1, MAX_SCENE_INDEX)) return false;
        // The joining phone loads this scene: only one of the schema's.
        return sceneIndex < 0 ||
               (size_t(sceneIndex) < schema.scenes.size() && !schema.scenes[size_t(sceneIndex)].empty());
    }
};

struct Refuse {
    std::string reason;
    template <class S> bool Serialize(S& s, const SchemaDesc&) {
        return SerializeString(s, reason, MAX_NAME_BYTES);
    }
};

struct LoadScene {
    int sceneIndex = 0;
    template <class S> bool Serialize(S& s, const SchemaDesc& schema) {
        if (!SerializeInt(s, sceneIndex, 0, MAX_SCENE_INDEX)) return false;
        return size_t(sceneIndex) < schema.scenes.size() && !schema.scenes[size_t(sceneIndex)].empty();
    }
};

/// A new entity with its pose at full precision (world space at creation).
struct EntityCreate {
    NetworkId entity = 0;
    std::uint32_t owner = 0;
    TemplateId templateId = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    template <class S> bool Serialize(S& s, const SchemaDesc& schema) {
        if (!(SerializeU64(s, entity) && SerializeU32(s, owner) &&
              SerializeInt(s, templateId, 0, MAX_TYPE_NUMBER)))
            return false;
        if (entity == 0 || !schema.Template(templateId)) return false;
        return SerializePosition(s, position) && SerializeQuat(s, rotation);
    }
};

struct EntityDestroy {
    NetworkId entity = 0;
    template <class S> bool Serialize(S& s, const SchemaDesc&) {
        return SerializeU64(s, entity) && entity != 0;
    }
};

/// The changed properties of one state: bit i of mask is property i; values in index order.
struct StateUpdate {
    NetworkId entity = 0;
    int stateType = 0;
    std::uint32_t mask = 0;
    std::vector<PropertyValue> values;
    template <class S> bool Serialize(S& s, const SchemaDesc& schema) {
        if (!(SerializeU64(s, entity) && SerializeInt(s, stateType, 0, MAX_TYPE_NUMBER))) return false;
        const StateDesc* state = schema.State(stateType);
        if (entity == 0 || !state) return false;
        const int count = int(state->properties.size());
        if (!s.Bits(mask, count)) return false;
        if (mask == 0 || std::popcount(mask) > MAX_PROPERTIES_PER_PACKET) return false;
        if constexpr (S::IsReading) values.resize(size_t(std::popcount(mask)));
        if (values.size() != size_t(std::popcount(mask))) return false;
        size_t next = 0;
        for (int i = 0; i < count; ++i)
            if ((mask >> i) & 1u)
                if (!SerializeValue(s, values[next++], state->properties[size_t(i)])) return false;
        return true;
    }
};

/// An event's properties in order. Global events travel reliably; entity events name their entity.
struct EventMessage {
    NetworkId entity = 0; ///< 0 for a global event
    int eventType = 0;
    bool fromServer = false;
    std::vector<PropertyValue> values;
    template <class S> bool Serialize(S& s, const SchemaDesc& schema, bool entityForm) {
        if (entityForm && !(SerializeU64(s, entity) && entity != 0)) return false;
        if (!(SerializeInt(s, eventType, 0, MAX_TYPE_NUMBER) && SerializeBool(s, fromServer))) return false;
        const EventDesc* event = schema.Event(eventType);
        if (!event || !(entityForm ? event->entity : event->global)) return false;
        if constexpr (S::IsReading) values.resize(event->properties.size());
        if (values.size() != event->properties.size()) return false;
        for (size_t i = 0; i < values.size(); ++i)
            if (!SerializeValue(s, values[i], event->properties[i])) return false;
        return true;
    }
};

struct GlobalEvent : EventMessage {
    template <class S> bool Serialize(S& s, const SchemaDesc& schema) {
        return EventMessage::Serialize(s, schema, false);
    }
};
struct EntityEvent : EventMessage {
    template <class S> bool Serialize(S& s, const SchemaDesc& schema) {
        return EventMessage::Serialize(s, schema, true);
    }
};

/// Sequence numbers of state datagrams received.
struct Ack {
    std::vector<std::uint32_t> sequences;
    template <class S> bool Serialize(S& s, const SchemaDesc&) {
        std::uint32_t count = std::uint32_t(sequences.size());
        if (!SerializeInt(s, count, 1, MAX_ACKS)) return false;
        if constexpr (S::IsReading) sequences.resize(count);
        for (std::uint32_t& seq : sequences)
            if (!SerializeU32(s, seq)) return false;
        return true;
    }
};

/// Alternatives in the order of MessageKind, from Hello.
using Message = std::variant<Hello, Welcome, Refuse, LoadScene, EntityCreate, EntityDestroy, StateUpdate,
                             GlobalEvent, EntityEvent, Ack>;

inline MessageKind KindOf(const Message& m) {
    return MessageKind(m.index() + 1);
}

} // namespace platform::net::wire
