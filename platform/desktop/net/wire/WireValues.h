#pragma once
// Serialize helpers for every value the wire carries. One template per value runs on the write, read
// and measure streams, so encoder and decoder cannot drift. Every read checks its range: a ranged
// integer above its maximum, a float that is not finite, a quantised value outside its declared range
// or a text that is too long or not ASCII fails the read.
#include "engine/core/BitCast.h"
#include "platform/desktop/net/wire/BitStream.h"
#include "platform/net/NetSchema.h"
#include "platform/net/PropertyValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace platform::net::wire {

/// The one place a float becomes a quantised integer: trunc((v + offset) * scale), in double so that
/// no compiler contraction changes the wire bytes, held inside [0, QuantisedMax(q)]. Quantising what
/// Dequantise returned gives the same integer.
std::uint32_t Quantise(float value, const Quantisation& q);
/// The largest integer of the declared range (the value +offset).
std::uint32_t QuantisedMax(const Quantisation& q);
float Dequantise(std::uint32_t n, const Quantisation& q);

template <class Stream>
bool SerializeRanged(Stream& s, std::int64_t& value, std::int64_t min, std::int64_t max) {
    const std::uint64_t range = std::uint64_t(max - min);
    const int bits = BitsFor(range);
    std::uint64_t n = Stream::IsReading ? 0 : std::uint64_t(value - min);
    std::uint32_t low = std::uint32_t(n & 0xffffffffu), high = std::uint32_t(n >> 32);
    if (!s.Bits(low, bits > 32 ? 32 : bits)) return false;
    if (bits > 32 && !s.Bits(high, bits - 32)) return false;
    if constexpr (Stream::IsReading) {
        n = (std::uint64_t(bits > 32 ? high : 0) << 32) | low;
        if (n > range) return false;
        value = min + std::int64_t(n);
    }
    return true;
}

template <class Stream, class Int>
bool SerializeInt(Stream& s, Int& value, std::int64_t min, std::int64_t max) {
    std::int64_t wide = Stream::IsReading ? 0 : std::int64_t(value);
    if (!SerializeRanged(s, wide, min, max)) return false;
    if constexpr (Stream::IsReading) value = Int(wide);
    return true;
}

template <class Stream> bool SerializeBool(Stream& s, bool& value) {
    std::uint32_t bit = value ? 1 : 0;
    if (!s.Bits(bit, 1)) return false;
    if constexpr (Stream::IsReading) value = bit != 0;
    return true;
}

template <class Stream> bool SerializeU32(Stream& s, std::uint32_t& value) {
    return s.Bits(value, 32);
}

template <class Stream> bool SerializeU64(Stream& s, std::uint64_t& value) {
    std::uint32_t low = std::uint32_t(value), high = std::uint32_t(value >> 32);
    if (!s.Bits(low, 32) || !s.Bits(high, 32)) return false;
    if constexpr (Stream::IsReading) value = (std::uint64_t(high) << 32) | low;
    return true;
}

/// Full precision; a read fails on NaN or infinity, so a write sends 0 for them (one bad value must not
/// cost the whole datagram its other messages).
template <class Stream> bool SerializeFloat(Stream& s, float& value) {
    std::uint32_t bits = engine::BitCast<std::uint32_t>(std::isfinite(value) ? value : 0.0f);
    if (!s.Bits(bits, 32)) return false;
    if constexpr (Stream::IsReading) {
        value = engine::BitCast<float>(bits);
        if (!std::isfinite(value)) return false;
    }
    return true;
}

template <class Stream> bool SerializeQuantised(Stream& s, float& value, const Quantisation& q) {
    std::uint32_t n = Stream::IsReading ? 0 : Quantise(value, q);
    if (!s.Bits(n, q.bits)) return false;
    if constexpr (Stream::IsReading) {
        if (n > QuantisedMax(q)) return false;
        value = Dequantise(n, q);
    }
    return true;
}

/// How a text's bytes travel: the session's own texts (names of sessions and devices, versions, reasons)
/// are ASCII, 7 bits a byte; the values of states and events are UTF-8, whole bytes (the receiving
/// state checks them).
enum class TextBytes : int { Ascii = 7, Utf8 = 8 };

/// Length first, then each byte; a read fails on a length over maxLength.
template <class Stream>
bool SerializeString(Stream& s, std::string& text, int maxLength, TextBytes bytes = TextBytes::Ascii) {
    std::uint32_t length = Stream::IsReading ? 0 : std::uint32_t(text.size());
    if constexpr (!Stream::IsReading) {
        if (length > std::uint32_t(maxLength)) length = std::uint32_t(maxLength);
    }
    if (!SerializeInt(s, length, 0, maxLength)) return false;
    if constexpr (Stream::IsReading) text.assign(length, '\0');
    const int bits = int(bytes);
    const std::uint32_t mask = (1u << bits) - 1u;
    for (std::uint32_t i = 0; i < length; ++i) {
        std::uint32_t c = std::uint32_t(static_cast<unsigned char>(text[i])) & mask;
        if (!s.Bits(c, bits)) return false;
        if constexpr (Stream::IsReading) text[i] = char(c);
    }
    return true;
}

template <class Stream> bool SerializeVec3(Stream& s, glm::vec3& v) {
    return SerializeFloat(s, v.x) && SerializeFloat(s, v.y) && SerializeFloat(s, v.z);
}

/// A unit quaternion at full precision; a read fails when a component lies outside [-1, 1] by more than
/// rounding.
template <class Stream> bool SerializeQuat(Stream& s, glm::quat& q) {
    if constexpr (!Stream::IsReading)
        for (int i = 0; i < 4; ++i)
            q[i] = std::clamp(q[i], -1.0f, 1.0f);
    if (!(SerializeFloat(s, q.x) && SerializeFloat(s, q.y) && SerializeFloat(s, q.z) &&
          SerializeFloat(s, q.w)))
        return false;
    if constexpr (Stream::IsReading) {
        for (float c : {q.x, q.y, q.z, q.w})
            if (std::fabs(c) > 1.001f) return false;
    }
    return true;
}

/// A position at full precision; a read fails outside the range positions are quantised in (±1024).
/// A write holds it inside that range, as quantising does.
template <class Stream> bool SerializePosition(Stream& s, glm::vec3& p) {
    const float limit = POSITION_AXIS_QUANTISATION.offset;
    if constexpr (!Stream::IsReading) p = glm::clamp(p, glm::vec3(-limit), glm::vec3(limit));
    if (!SerializeVec3(s, p)) return false;
    if constexpr (Stream::IsReading) {
        if (std::fabs(p.x) > limit || std::fabs(p.y) > limit || std::fabs(p.z) > limit) return false;
    }
    return true;
}

template <class Stream> bool SerializePose(Stream& s, PoseValue& pose, const PropertyDesc& desc) {
    glm::vec3& p = pose.position;
    if (desc.position) {
        if (!(SerializeQuantised(s, p.x, *desc.position) && SerializeQuantised(s, p.y, *desc.position) &&
              SerializeQuantised(s, p.z, *desc.position)))
            return false;
    } else if (!SerializePosition(s, p)) {
        return false;
    }
    glm::quat& r = pose.rotation;
    if (desc.rotation)
        return SerializeQuantised(s, r.x, *desc.rotation) && SerializeQuantised(s, r.y, *desc.rotation) &&
               SerializeQuantised(s, r.z, *desc.rotation) && SerializeQuantised(s, r.w, *desc.rotation);
    return SerializeQuat(s, r);
}

/// One property value of the kind its description names (a reading stream fills value in).
template <class Stream> bool SerializeValue(Stream& s, PropertyValue& value, const PropertyDesc& desc) {
    if constexpr (Stream::IsReading)
        value = DefaultValue(desc.kind);
    else if (!HoldsKind(value, desc.kind))
        return false;
    switch (desc.kind) {
    case PropertyKind::Integer: {
        auto& v = std::get<std::int32_t>(value);
        if (desc.intBits < 32) return SerializeInt(s, v, desc.clampMin, desc.clampMax);
        std::uint32_t raw = engine::BitCast<std::uint32_t>(v);
        if (!s.Bits(raw, 32)) return false;
        v = engine::BitCast<std::int32_t>(raw);
        return true;
    }
    case PropertyKind::Bool:
        return SerializeBool(s, std::get<bool>(value));
    case PropertyKind::String:
        return SerializeString(s, std::get<std::string>(value), desc.maxLength, TextBytes::Utf8);
    case PropertyKind::Color: {
        auto& c = std::get<ColorValue>(value);
        return SerializeFloat(s, c.r) && SerializeFloat(s, c.g) && SerializeFloat(s, c.b) &&
               SerializeFloat(s, c.a);
    }
    case PropertyKind::Vector:
        return SerializeVec3(s, std::get<glm::vec3>(value));
    case PropertyKind::Transform:
        return SerializePose(s, std::get<PoseValue>(value), desc);
    case PropertyKind::NetworkId:
        return SerializeU64(s, std::get<NetworkId>(value));
    }
    return false;
}

} // namespace platform::net::wire
