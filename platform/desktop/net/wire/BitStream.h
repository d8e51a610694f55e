#pragma once
// The bit packer under the wire format, and the three streams one Serialize template runs on: writing,
// reading (every read checks the bits left and the range, and fails instead of guessing) and measuring
// (the size a message will take, before it is written).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::net::wire {

class BitWriter {
public:
    /// Appends the low `bits` bits of value (1..32), least significant first.
    void Write(std::uint32_t value, int bits);
    std::size_t bitCount() const { return bits_; }
    /// The bytes written so far; the last one padded with zero bits.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t bits_ = 0;
};

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    /// False (and nothing read) when fewer than `bits` bits are left.
    bool Read(std::uint32_t& value, int bits);
    std::size_t bitsLeft() const { return bytes_.size() * 8 - pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

struct WriteStream {
    static constexpr bool IsReading = false;
    BitWriter& writer;
    bool Bits(std::uint32_t& value, int bits) {
        writer.Write(value, bits);
        return true;
    }
};

struct ReadStream {
    static constexpr bool IsReading = true;
    BitReader& reader;
    bool Bits(std::uint32_t& value, int bits) { return reader.Read(value, bits); }
};

struct MeasureStream {
    static constexpr bool IsReading = false;
    std::size_t bits = 0;
    bool Bits(std::uint32_t& /*value*/, int count) {
        bits += std::size_t(count);
        return true;
    }
};

/// Bits needed for every integer in [0, range].
constexpr int BitsFor(std::uint64_t range) {
    int bits = 0;
    while (range) {
        ++bits;
        range >>= 1;
    }
    return bits == 0 ? 1 : bits;
}

} // namespace platform::net::wire
