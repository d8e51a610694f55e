#include "platform/desktop/net/wire/PacketCodec.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform::net::wire {
namespace {

template <class S> bool SerializeMessage(S& s, Message& message, const SchemaDesc& schema) {
    std::uint32_t kind = std::uint32_t(KindOf(message));
    if (!s.Bits(kind, MESSAGE_KIND_BITS)) return false;
    return std::visit([&](auto& m) { return m.Serialize(s, schema); }, message);
}

// A message of the kind read, default-constructed for the reader to fill.
std::optional<Message> Blank(std::uint32_t kind) {
    if (kind == 0 || kind > std::variant_size_v<Message>) return std::nullopt;
    static const auto makers = []<size_t... I>(std::index_sequence<I...>) {
        return std::array<Message (*)(), sizeof...(I)>{
            +[]() -> Message { return std::variant_alternative_t<I, Message>{}; }...};
    }
    (std::make_index_sequence<std::variant_size_v<Message>>{});
    return makers[kind - 1]();
}

} // namespace

std::size_t MeasureMessage(const Message& message, const SchemaDesc& schema) {
    MeasureStream stream;
    Message copy = message; // Serialize takes its message by reference on every stream
    SerializeMessage(stream, copy, schema);
    return stream.bits;
}

std::vector<std::uint8_t> EncodeDatagram(const Datagram& datagram, const SchemaDesc& schema) {
    BitWriter writer;
    WriteStream stream{writer};
    std::uint32_t sequence = datagram.sequence;
    stream.Bits(sequence, 32);
    for (const Message& message : datagram.messages) {
        Message copy = message;
        SerializeMessage(stream, copy, schema);
    }
    // No end mark: the zero bits that pad the last byte read as one, or are too few to hold a kind.
    return writer.bytes();
}

std::optional<Datagram> DecodeDatagram(std::span<const std::uint8_t> bytes, const SchemaDesc& schema) {
    BitReader reader(bytes);
    ReadStream stream{reader};
    Datagram out;
    if (!stream.Bits(out.sequence, 32)) return std::nullopt;
    while (reader.bitsLeft() >= std::size_t(MESSAGE_KIND_BITS)) {
        std::uint32_t kind = 0;
        stream.Bits(kind, MESSAGE_KIND_BITS);
        if (kind == std::uint32_t(MessageKind::End)) {
            // Only zero padding may follow the end mark.
            std::uint32_t rest = 0;
            while (reader.bitsLeft() > 0) {
                const int n = int(std::min<std::size_t>(reader.bitsLeft(), 32));
                reader.Read(rest, n);
                if (rest != 0) return std::nullopt;
            }
            return out;
        }
        std::optional<Message> message = Blank(kind);
        if (!message) return std::nullopt;
        if (!std::visit([&](auto& m) { return m.Serialize(stream, schema); }, *message)) return std::nullopt;
        out.messages.push_back(std::move(*message));
    }
    // Fewer bits than a kind left: zero padding only.
    std::uint32_t rest = 0;
    if (reader.bitsLeft() > 0 && (!reader.Read(rest, int(reader.bitsLeft())) || rest != 0))
        return std::nullopt;
    return out;
}

} // namespace platform::net::wire
