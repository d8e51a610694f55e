/*
 * Turns a Message into the bytes of one packet and back. Encode runs the shared field description
 * in Serialize with a Writer, which appends bytes and checks nothing; Decode runs the same
 * description with a Reader, which takes bytes from the front and remembers the first failure. The
 * order of calls in Serialize is therefore the wire layout, and changing it changes both
 * directions at once. WriteDataHeader stands apart: it writes the start of a Send or Deliver by
 * hand.
 */
#include "platform/desktop/net/relay/RelayProtocol.h"

#include "engine/core/BitCast.h"
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"

#include <algorithm>
#include <cmath>

namespace platform::net::relay {
namespace {

/// A pose a phone could have: within a large room, with a rotation of unit length.
constexpr float MAX_METRES = 100000.0f;
constexpr float UNIT_TOLERANCE = 0.01f;

/// Writes every field. Values a field cannot hold are clamped or cut here; the reader refuses them.
class Writer {
public:
    // Lets shared field code short-circuit checks that are pointless while writing, since
    // Require's argument would otherwise still be evaluated.
    static constexpr bool READING = false;
    std::vector<std::uint8_t> bytes;

    bool ok() const { return true; }
    void Require(bool) {}
    void U8(std::uint8_t& v) { bytes.push_back(v); }
    void U16(std::uint16_t& v) { Little(v, 2); }
    void U32(std::uint32_t& v) { Little(v, 4); }
    void F32(float& v) {
        std::uint32_t bits = engine::BitCast<std::uint32_t>(v);
        U32(bits);
    }
    void Small(int& v, int min, int max) {
        // Clamped before narrowing: with a maximum of 255, 300 goes out as 255, where the bare
        // cast would wrap it to 44.
        std::uint8_t byte = std::uint8_t(std::clamp(v, min, max));
        U8(byte);
    }
    void Flag(bool& v) {
        std::uint8_t byte = v ? 1 : 0;
        U8(byte);
    }
    // The field's own limits are ignored here: only the length byte's 255 cuts the text, so one
    // that is too long or wrongly empty is still written and the reader refuses it.
    void Text(std::string& text, std::size_t, bool) {
        std::uint8_t length = std::uint8_t(std::min<std::size_t>(text.size(), 255));
        U8(length);
        bytes.insert(bytes.end(), text.begin(), text.begin() + length);
    }
    void Rest(std::span<const std::uint8_t>& rest) { bytes.insert(bytes.end(), rest.begin(), rest.end()); }

private:
    template <class T> void Little(T v, int size) {
        // Lowest byte first, whatever the machine's own order: 0x0102 in two bytes goes out as 02
        // 01.
        for (int i = 0; i < size; ++i)
            bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
};

/// Reads every field and checks the bytes left and the value; once a check fails the reader stays failed
/// and the message is refused.
class Reader {
public:
    static constexpr bool READING = true;

    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool Done() const { return ok_ && at_ == bytes_.size(); }
    void Require(bool condition) { ok_ = ok_ && condition; }
    void U8(std::uint8_t& v) {
        Require(at_ < bytes_.size());
        // A failed reader yields zeros and stays where it is, so callers can read on without
        // testing after each field.
        v = ok_ ? bytes_[at_++] : 0;
    }
    void U16(std::uint16_t& v) { v = std::uint16_t(Little(2)); }
    void U32(std::uint32_t& v) { v = std::uint32_t(Little(4)); }
    void F32(float& v) {
        v = engine::BitCast<float>(std::uint32_t(Little(4)));
        // NaN and infinities are refused here for every float, before any range check sees them.
        Require(std::isfinite(v));
    }
    void Small(int& v, int min, int max) {
        std::uint8_t byte = 0;
        U8(byte);
        v = byte;
        Require(v >= min && v <= max);
    }
    void Flag(bool& v) {
        std::uint8_t byte = 0;
        U8(byte);
        Require(byte <= 1);
        v = byte == 1;
    }
    void Text(std::string& text, std::size_t maxBytes, bool allowEmpty) {
        std::uint8_t length = 0;
        U8(length);
        // The subtraction cannot wrap, because at_ never passes the end. With 10 bytes and at_ at
        // 4, a length of 6 fits and 7 fails.
        Require(bytes_.size() - at_ >= length);
        // Must come before the assign, which would otherwise read past the end of the bytes.
        if (!ok_) return;
        text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        Require(IsPrintableAscii(text, maxBytes, allowEmpty));
    }
    void Rest(std::span<const std::uint8_t>& rest) {
        // A view, not a copy: it is valid only as long as the bytes given to the reader.
        rest = bytes_.subspan(std::min(at_, bytes_.size()));
        at_ = bytes_.size();
    }

private:
    std::uint64_t Little(int size) {
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) {
            std::uint8_t byte = 0;
            U8(byte);
            v |= std::uint64_t(byte) << (8 * i);
        }
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

template <class Stream> void AnchorId(Stream& s, std::string& id) {
    s.Text(id, SimulatedCloudAnchorStore::MAX_ID_LENGTH, false);
    s.Require(!Stream::READING || SimulatedCloudAnchorStore::IsWellFormedId(id));
}

template <class Stream> void PoseFields(Stream& s, Pose& pose) {
    for (int i = 0; i < 3; ++i) {
        s.F32(pose.position[i]);
        s.Require(std::abs(pose.position[i]) <= MAX_METRES);
    }
    s.F32(pose.rotation.w);
    s.F32(pose.rotation.x);
    s.F32(pose.rotation.y);
    s.F32(pose.rotation.z);
    // A length of 0.995 passes and 1.02 does not; an all-zero rotation is refused too.
    s.Require(!Stream::READING || std::abs(glm::length(pose.rotation) - 1.0f) < UNIT_TOLERANCE);
}

template <class Stream> void Listing(Stream& s, SessionListing& listing) {
    s.Text(listing.name, MAX_NAME_BYTES, false);
    s.Text(listing.hostName, MAX_NAME_BYTES, true);
    s.Small(listing.players, 1, 255);
    s.Small(listing.maxPlayers, 1, 255);
    s.Require(listing.players <= listing.maxPlayers);
    // These two are not on the wire; the reading side fills them in itself.
    listing.source = "relay";
    listing.viaRelay = true;
}

/// The one description of every message's fields, run by the writer and by the reader, so that the two
/// can never disagree. False for a type the protocol does not have.
template <class Stream> bool Serialize(Stream& s, Message& m) {
    std::uint8_t op = std::uint8_t(m.op);
    s.U8(op);
    // Any byte may become an Op here; one without a case falls out of the switch and returns
    // false.
    m.op = Op(op);
    switch (m.op) {
    case Op::Hello:
        s.U32(m.magic);
        s.U16(m.version);
        return true;
    case Op::Welcome:
        s.U16(m.version);
        return true;
    case Op::Host:
        s.Text(m.name, MAX_NAME_BYTES, false);
        s.Text(m.hostName, MAX_NAME_BYTES, true);
        s.Small(m.maxPlayers, 1, 255);
        return true;
    case Op::Join:
        s.Text(m.name, MAX_NAME_BYTES, false);
        return true;
    case Op::Find:
        s.Text(m.name, MAX_NAME_BYTES, false);
        return true;
    case Op::Hosted:
    case Op::Still:
        return true;
    case Op::Bye:
    case Op::HostRefused:
    case Op::JoinRefused:
    case Op::SessionClosed:
        s.Text(m.text, MAX_REASON_BYTES, false);
        return true;
    case Op::Joined:
    case Op::PeerJoined:
        s.U32(m.peer);
        return true;
    case Op::PeerLeft:
    case Op::Kick:
        s.U32(m.peer);
        s.Text(m.text, MAX_REASON_BYTES, true);
        return true;
    case Op::Found:
        s.Flag(m.flag);
        // The flag decides which fields follow, so it has to be read before them.
        if (m.flag) Listing(s, m.listing);
        return true;
    case Op::Send:
    case Op::Deliver:
        s.U32(m.peer);
        // Takes everything left and carries no length of its own, so the payload must stay the
        // last field.
        s.Rest(m.payload);
        s.Require(m.payload.size() <= MAX_DATAGRAM_BYTES);
        return true;
    case Op::AnchorHost:
        s.U32(m.request);
        PoseFields(s, m.pose);
        return true;
    case Op::AnchorHosted:
        s.U32(m.request);
        s.Flag(m.flag);
        if (m.flag)
            AnchorId(s, m.text);
        else
            s.Text(m.text, MAX_REASON_BYTES, false);
        return true;
    case Op::AnchorResolve:
        s.U32(m.request);
        AnchorId(s, m.text);
        return true;
    case Op::AnchorResolved:
        s.U32(m.request);
        s.Flag(m.flag);
        if (m.flag) PoseFields(s, m.pose);
        return true;
    }
    return false;
}

} // namespace

// Must match what Serialize does for Send and Deliver: type byte, then the peer as four
// little-endian bytes. Deliver from peer 258 gives 42, 2, 1, 0, 0. The caller provides room for
// DATA_HEADER_BYTES.
void WriteDataHeader(std::uint8_t* out, Op op, PeerId peer) {
    out[0] = std::uint8_t(op);
    for (int i = 0; i < 4; ++i)
        out[1 + i] = std::uint8_t(peer >> (8 * i));
}

std::vector<std::uint8_t> Encode(const Message& message) {
    Writer writer;
    // Serialize takes its fields by non-const reference, since the reader fills them, so the
    // writer works on a copy.
    Message copy = message;
    Serialize(writer, copy);
    // A member is not moved out on return by itself; without the move the bytes would be copied.
    return std::move(writer.bytes);
}

std::optional<Message> Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > MAX_MESSAGE_BYTES) return std::nullopt;
    Reader reader(bytes);
    Message message;
    // Serialize's true means only that the type is known; Done tells whether every check held and
    // no bytes are left over. A payload in the result still points into the caller's bytes.
    if (!Serialize(reader, message) || !reader.Done()) return std::nullopt;
    return message;
}

} // namespace platform::net::relay
