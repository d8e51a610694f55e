/*
 * Turns relay messages into bytes and back: one op byte, then the fields that op calls for. Encode
 * appends them through a Writer and Decode takes them off in the same order through a Reader, so
 * the two switches must change together. Numbers travel low byte first whatever the machine.
 * Writing checks little beyond a few clamps, while reading checks lengths, ranges and texts and
 * gives nothing back unless the whole message is good. EncodeSessionList splits a long list over
 * several messages, and WriteDataHeader puts the front of a data message straight into a caller's
 * buffer.
 */
#include "platform/net/relay/RelayProtocol.h"

#include "platform/ar/SimulatedCloudAnchorStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform::net::relay {
namespace {

class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) {
        for (int i = 0; i < 2; ++i)
            U8(std::uint8_t(v >> (8 * i)));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(std::uint8_t(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    /// Texts longer than a length byte can say are cut; the reader refuses the parts it does not allow.
    void Text(const std::string& text) {
        const std::size_t length = std::min<std::size_t>(text.size(), 255);
        U8(std::uint8_t(length));
        bytes.insert(bytes.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
    }
    // Seven floats, 28 bytes, with w before x, y and z; Reader::PoseFields relies on this order.
    void PoseFields(const Pose& pose) {
        for (int i = 0; i < 3; ++i)
            F32(pose.position[i]);
        F32(pose.rotation.w);
        F32(pose.rotation.x);
        F32(pose.rotation.y);
        F32(pose.rotation.z);
    }
};

/// Every read checks the bytes left; once one fails the reader stays failed and the message is refused.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool Done() const { return ok_ && at_ == bytes_.size(); }
    void Fail() { ok_ = false; }

    // After a failure this returns 0 and leaves at_ alone, so callers can read on without checking
    // each value and ask Done once at the end.
    std::uint8_t U8() {
        if (!ok_ || at_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return bytes_[at_++];
    }
    std::uint16_t U16() {
        // The low byte is read in its own statement because C++ does not fix which operand of | is
        // evaluated first.
        const std::uint16_t low = U8();
        return std::uint16_t(low | U8() << 8);
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(U8()) << (8 * i);
        return v;
    }
    float F32() {
        const float v = std::bit_cast<float>(U32());
        if (!std::isfinite(v)) ok_ = false;
        return v;
    }
    std::string Text(std::size_t maxBytes, bool allowEmpty) {
        const std::size_t length = U8();
        // at_ never passes the size, so the subtraction cannot wrap. A length byte of 10 with 4
        // bytes left fails before any are copied.
        if (!ok_ || bytes_.size() - at_ < length) {
            ok_ = false;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        if (!IsPrintableAscii(text, maxBytes, allowEmpty)) ok_ = false;
        return text;
    }
    std::string AnchorId() {
        std::string id = Text(SimulatedCloudAnchorStore::MAX_ID_LENGTH, false);
        if (!SimulatedCloudAnchorStore::IsWellFormedId(id)) ok_ = false;
        return id;
    }
    /// A pose a phone could have: finite, within a large room, with a rotation of unit length.
    Pose PoseFields() {
        constexpr float MAX_METRES = 100000.0f;
        Pose pose;
        for (int i = 0; i < 3; ++i) {
            pose.position[i] = F32();
            if (std::abs(pose.position[i]) > MAX_METRES) ok_ = false;
        }
        pose.rotation.w = F32();
        pose.rotation.x = F32();
        pose.rotation.y = F32();
        pose.rotation.z = F32();
        const float length = glm::length(pose.rotation);
        // Leaves room for rounding: a length of 1.005 passes and 1.02 fails. The negated test also
        // refuses NaN, for which < is false.
        if (!(std::abs(length - 1.0f) < 0.01f)) ok_ = false;
        return pose;
    }
    // Takes all that is left, possibly nothing, so no byte remains for Done to object to. The span
    // points into the caller's buffer and is good only as long as that is.
    std::span<const std::uint8_t> Rest() {
        auto rest = bytes_.subspan(std::min(at_, bytes_.size()));
        at_ = bytes_.size();
        return rest;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// A full 300-player session is written as 255 of 255, which still passes Decode's check of players
// against maxPlayers.
void WriteListing(Writer& w, const SessionListing& s) {
    w.Text(s.name);
    w.Text(s.hostName);
    w.U8(std::uint8_t(std::clamp(s.players, 0, 255)));
    w.U8(std::uint8_t(std::clamp(s.maxPlayers, 0, 255)));
}

} // namespace

// Fills exactly 5 bytes, which out must have room for, in the layout Encode gives Send and
// Deliver; the payload goes after them.
void WriteDataHeader(std::uint8_t* out, Op op, PeerId peer) {
    out[0] = std::uint8_t(op);
    for (int i = 0; i < 4; ++i)
        out[1 + i] = std::uint8_t(peer >> (8 * i));
}

std::vector<std::uint8_t> Encode(const Message& m) {
    Writer w;
    w.U8(std::uint8_t(m.op));
    switch (m.op) {
    case Op::Hello:
        w.U32(m.magic);
        w.U16(m.version);
        break;
    case Op::Welcome:
        w.U16(m.version);
        break;
    case Op::Host:
        w.Text(m.name);
        w.Text(m.hostName);
        w.U8(std::uint8_t(std::clamp(m.maxPlayers, 1, 255)));
        break;
    case Op::Join:
        w.Text(m.name);
        break;
    case Op::List:
    case Op::Hosted:
        break;
    case Op::Bye:
    case Op::HostRefused:
    case Op::JoinRefused:
    case Op::SessionClosed:
        w.Text(m.text);
        break;
    case Op::Joined:
    case Op::PeerJoined:
        w.U32(m.peer);
        break;
    case Op::PeerLeft:
    case Op::Kick:
        w.U32(m.peer);
        w.Text(m.text);
        break;
    case Op::ListPart:
        w.U8(m.flag ? 1 : 0);
        // One byte holds the count, so a part can carry at most 255 listings; EncodeSessionList
        // puts in no more than 9.
        w.U8(std::uint8_t(m.sessions.size()));
        for (const SessionListing& s : m.sessions)
            WriteListing(w, s);
        break;
    case Op::Send:
    case Op::Deliver:
        w.U32(m.peer);
        w.bytes.insert(w.bytes.end(), m.payload.begin(), m.payload.end());
        break;
    case Op::AnchorHost:
        w.U32(m.request);
        w.PoseFields(m.pose);
        break;
    case Op::AnchorHosted:
        w.U32(m.request);
        w.U8(m.flag ? 1 : 0);
        w.Text(m.text);
        break;
    case Op::AnchorResolve:
        w.U32(m.request);
        w.Text(m.text);
        break;
    case Op::AnchorResolved:
        w.U32(m.request);
        w.U8(m.flag ? 1 : 0);
        // A failed resolve has no pose to send: the message is 6 bytes long, against 34 with one.
        if (m.flag) w.PoseFields(m.pose);
        break;
    }
    return std::move(w.bytes);
}

std::optional<Message> Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > MAX_MESSAGE_BYTES) return std::nullopt;
    Reader r(bytes);
    Message m;
    m.op = Op(r.U8());
    // A flag byte other than 0 or 1 fails the message instead of being read as true.
    auto flag = [&] {
        const std::uint8_t v = r.U8();
        if (v > 1) r.Fail();
        return v == 1;
    };
    switch (m.op) {
    case Op::Hello:
        m.magic = r.U32();
        m.version = r.U16();
        break;
    case Op::Welcome:
        m.version = r.U16();
        break;
    case Op::Host:
        m.name = r.Text(MAX_NAME_BYTES, false);
        m.hostName = r.Text(MAX_NAME_BYTES, true);
        m.maxPlayers = r.U8();
        if (m.maxPlayers < 1) r.Fail();
        break;
    case Op::Join:
        m.name = r.Text(MAX_NAME_BYTES, false);
        break;
    case Op::List:
    case Op::Hosted:
        break;
    case Op::Bye:
    case Op::HostRefused:
    case Op::JoinRefused:
    case Op::SessionClosed:
        m.text = r.Text(MAX_REASON_BYTES, false);
        break;
    case Op::Joined:
    case Op::PeerJoined:
        m.peer = r.U32();
        break;
    case Op::PeerLeft:
    case Op::Kick:
        m.peer = r.U32();
        m.text = r.Text(MAX_REASON_BYTES, true);
        break;
    case Op::ListPart: {
        m.flag = flag();
        const int count = r.U8();
        // Stopping at the first failure keeps a short message that claims 255 listings from
        // filling the vector with empty ones.
        for (int i = 0; i < count && r.ok(); ++i) {
            SessionListing s;
            s.name = r.Text(MAX_NAME_BYTES, false);
            s.hostName = r.Text(MAX_NAME_BYTES, true);
            s.players = r.U8();
            s.maxPlayers = r.U8();
            s.source = "relay";
            s.viaRelay = true;
            if (s.players < 1 || s.players > s.maxPlayers) r.Fail();
            m.sessions.push_back(std::move(s));
        }
        break;
    }
    case Op::Send:
    case Op::Deliver:
        m.peer = r.U32();
        m.payload = r.Rest();
        if (m.payload.size() > MAX_DATAGRAM_BYTES) r.Fail();
        break;
    case Op::AnchorHost:
        m.request = r.U32();
        m.pose = r.PoseFields();
        break;
    case Op::AnchorHosted:
        m.request = r.U32();
        m.flag = flag();
        // The flag decides what the text is: the new anchor's id on success, otherwise a reason
        // that may not be empty.
        m.text = m.flag ? r.AnchorId() : r.Text(MAX_REASON_BYTES, false);
        break;
    case Op::AnchorResolve:
        m.request = r.U32();
        m.text = r.AnchorId();
        break;
    case Op::AnchorResolved:
        m.request = r.U32();
        m.flag = flag();
        if (m.flag) m.pose = r.PoseFields();
        break;
    default:
        return std::nullopt;
    }
    // Bytes left over are refused as well as missing ones, so a List message with one extra byte
    // gives nothing.
    if (!r.Done()) return std::nullopt;
    return m;
}

std::vector<std::vector<std::uint8_t>> EncodeSessionList(const std::vector<SessionListing>& sessions) {
    // A listing costs at most 1 + 64 + 1 + 64 + 2 bytes, so a part of 9 always fits the message limit.
    constexpr std::size_t PER_PART = 9;
    // The 3 are the op, flag and count bytes: with 64-byte names, 3 + 9 * 132 = 1191.
    static_assert(3 + PER_PART * (4 + 2 * MAX_NAME_BYTES) <= MAX_MESSAGE_BYTES);
    std::vector<std::vector<std::uint8_t>> parts;
    std::size_t at = 0;
    // Runs at least once, so an empty list still gives one part, flagged as the last. 20 sessions
    // give parts of 9, 9 and 2, and only the third carries the flag.
    do {
        Message part;
        part.op = Op::ListPart;
        const std::size_t end = std::min(sessions.size(), at + PER_PART);
        part.sessions.assign(sessions.begin() + std::ptrdiff_t(at), sessions.begin() + std::ptrdiff_t(end));
        part.flag = end == sessions.size();
        parts.push_back(Encode(part));
        at = end;
    } while (at < sessions.size());
    return parts;
}

} // namespace platform::net::relay
