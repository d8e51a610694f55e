/*
 * Packs integers into bytes lowest bit first and reads them back in the same order.
 */
#include "platform/desktop/net/wire/BitStream.h"

namespace platform::net::wire {

void BitWriter::Write(std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
        if (bits_ % 8 == 0) bytes_.push_back(0);
        // Writing 5 in 3 bits to an empty writer sets bits 0 and 2, giving the byte 0x05.
        if ((value >> i) & 1u) bytes_.back() |= std::uint8_t(1u << (bits_ % 8));
        ++bits_;
    }
}

bool BitReader::Read(std::uint32_t& value, int bits) {
    // Checked before the loop, so a failed read leaves value and pos_ as they were.
    if (bits < 0 || bits > 32 || std::size_t(bits) > bitsLeft()) return false;
    std::uint32_t out = 0;
    for (int i = 0; i < bits; ++i, ++pos_)
        if ((bytes_[pos_ / 8] >> (pos_ % 8)) & 1u) out |= 1u << i;
    value = out;
    return true;
}

} // namespace platform::net::wire
