/*
 * Maps floats between -offset and +offset onto whole numbers that fit in q.bits bits, and back;
 * values outside the range clamp to its ends.
 */
#include "platform/net/wire/WireValues.h"

#include <algorithm>

namespace platform::net::wire {

// With offset 10, scale 100 and 10 bits, the 2000 steps are capped at 1023.
std::uint32_t QuantisedMax(const Quantisation& q) {
    const double max = std::trunc(2.0 * double(q.offset) * double(q.scale));
    const double cap = double((std::uint64_t(1) << q.bits) - 1);
    return std::uint32_t(std::min(max, cap));
}

std::uint32_t Quantise(float value, const Quantisation& q) {
    if (!std::isfinite(value)) return QuantisedMax(q) / 2; // the middle of the range: zero
    const double n = std::trunc((double(value) + double(q.offset)) * double(q.scale));
    return std::uint32_t(std::clamp(n, 0.0, double(QuantisedMax(q))));
}

float Dequantise(std::uint32_t n, const Quantisation& q) {
    return float(double(n) * double(q.step) - double(q.offset));
}

} // namespace platform::net::wire
