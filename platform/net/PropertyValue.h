#pragma once
// One replicated value of a state or event property, of the kind its description names.
#include "platform/net/NetSchema.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <variant>

namespace platform::net {

/// The session-wide identity of an entity: opaque, compared for equality; 0 is no entity.
using NetworkId = std::uint64_t;

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColorValue&) const = default;
};

/// A pose relative to the object's parent (local space).
struct PoseValue {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const PoseValue& o) const { return position == o.position && rotation == o.rotation; }
};

/// Alternatives in the order of PropertyKind.
using PropertyValue =
    std::variant<std::int32_t, bool, std::string, ColorValue, glm::vec3, PoseValue, NetworkId>;

/// The value a property holds before anything sets it.
inline PropertyValue DefaultValue(PropertyKind kind) {
    switch (kind) {
    case PropertyKind::Integer:
        return std::int32_t{0};
    case PropertyKind::Bool:
        return false;
    case PropertyKind::String:
        return std::string();
    case PropertyKind::Color:
        return ColorValue{};
    case PropertyKind::Vector:
        return glm::vec3(0.0f);
    case PropertyKind::Transform:
        return PoseValue{};
    case PropertyKind::NetworkId:
        return NetworkId{0};
    }
    return std::int32_t{0};
}

inline bool HoldsKind(const PropertyValue& value, PropertyKind kind) {
    return value.index() == static_cast<std::size_t>(kind);
}

} // namespace platform::net
