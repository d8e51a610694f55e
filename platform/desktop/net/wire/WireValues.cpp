#include "platform/desktop/net/wire/WireValues.h"

#include <algorithm>

namespace platform::net::wire {

std::uint32_t QuantisedMax(const Quantisation& q) {
    const double max = std::trunc(2.0 * double(q.offset) * double(q.scale));
    const double cap = double((std::uint64_t(1) << q.bits) - 1);
    return std::uint32_t(std::min(max, cap));
}

std::uint32_t Quantise(float value, const Quantisation& q) {
    if (!std::isfinite(value)) return QuantisedMax(q) / 2; // the middle of the range: zero
    // A hundredth of a step of headroom: a value read back from the wire (a float that may lie half an
    // ulp below its step) quantises to the same integer again, so a host forwarding what it received
    // loses nothing.
    const double n = std::trunc((double(value) + double(q.offset)) * double(q.scale) + 1e-2);
    return std::uint32_t(std::clamp(n, 0.0, double(QuantisedMax(q))));
}

float Dequantise(std::uint32_t n, const Quantisation& q) {
    // n / scale is n * step with the step exact (0.01 has no float of its own), in double.
    return float(double(n) / double(q.scale) - double(q.offset));
}

} // namespace platform::net::wire
