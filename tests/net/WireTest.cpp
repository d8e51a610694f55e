// The wire format: every message survives a round trip and measures what it writes, a pinned datagram
// keeps its bytes (a change means a protocol version bump), and every hostile value fails the decode.
#include "game/multiplayer/NetworkSchema.h"
#include "platform/desktop/net/wire/PacketCodec.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform::net;
using namespace platform::net::wire;

namespace {

const SchemaDesc& Schema() {
    return game::NetworkSchema();
}

// Holds at least one message of every kind from 1 to 10. StateUpdate comes twice because its value
// list depends on the mask: one value per set bit, lowest bit first, so 0b10001001 goes with
// exactly three values. A new kind needs an entry here, or the round-trip test below does not
// cover it.
std::vector<Message> OneOfEach() {
    GlobalEvent color;
    color.eventType = game::TypeNumbers::SetColor;
    color.fromServer = true;
    color.values = {ColorValue{0.898f, 0.224f, 0.208f, 1}, NetworkId{0x100000007ull}};
    EntityEvent combo;
    // The id lies above 32 bits, so a codec that dropped the upper word would change it.
    combo.entity = 0x200000009ull;
    combo.eventType = game::TypeNumbers::ActivateComboEvent;
    // 255 is the highest combo count the decoder takes; the hostile cases below show 256 being
    // refused.
    combo.values = {std::int32_t{255}};
    const PoseValue pose{{12.34f, -1.0f, 0.5f}, glm::quat(1, 0, 0, 0)};
    return {Hello{PROTOCOL_VERSION, 0x0123456789abcdefull, "Pixel 7", "1.4.2"},
            Welcome{4},
            Refuse{"network schema differs"},
            LoadScene{2},
            EntityCreate{0x100000001ull, 1, 25, {1.5f, 0, -2}, glm::quat(0.5f, 0.5f, 0.5f, 0.5f)},
            EntityDestroy{0x100000001ull},
            StateUpdate{0x100000001ull, game::TypeNumbers::SelfState, 0b11u, {pose, true}},
            StateUpdate{0x7ull,
                        game::TypeNumbers::Character,
                        0b10001001u,
                        {std::string("Ada"), std::int32_t{-5}, std::int32_t{3}}},
            color,
            combo,
            Ack{{1, 2, 0xffffffffu}}};
}

// Bits written by hand, for values no encoder would produce.
std::vector<std::uint8_t> Bits(std::initializer_list<std::pair<std::uint32_t, int>> fields) {
    // Each pair is a value and its width in bits, packed in order with no alignment between
    // fields. A 64-bit id therefore takes two pairs, low word first: {5, 32}, {0, 32} is entity 5.
    BitWriter w;
    for (auto [value, bits] : fields)
        w.Write(value, bits);
    return w.bytes();
}

} // namespace

TEST(WireTest, EveryMessageRoundTripsAndMeasuresWhatItWrites) {
    for (const Message& message : OneOfEach()) {
        SCOPED_TRACE(int(KindOf(message)));
        const auto bytes = EncodeDatagram({9, {message}}, Schema());
        // The sum is in bits and the buffer in whole bytes, so it is rounded up. An EntityDestroy
        // takes 32 + 4 + 64 = 100 bits, and (100 + 7) / 8 gives 13 bytes.
        EXPECT_EQ(bytes.size(), (DATAGRAM_HEADER_BITS + MeasureMessage(message, Schema()) + 7) / 8);
        const auto back = DecodeDatagram(bytes, Schema());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->sequence, 9u);
        ASSERT_EQ(back->messages.size(), 1u);
        // Encoding the decoded datagram again compares every written field at once. Comparing
        // floats with the original would fail where a pose is quantised, while the bytes must stay
        // the same.
        const auto again = EncodeDatagram(*back, Schema());
        EXPECT_EQ(again, bytes);
    }
    // Messages follow each other without byte alignment, so a field read with the wrong width
    // would shift everything after it. Decoding them all from one datagram shows that each read
    // ends where the next message starts.
    const auto all = DecodeDatagram(EncodeDatagram({1, OneOfEach()}, Schema()), Schema());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->messages.size(), OneOfEach().size());
}

TEST(WireTest, APinnedDatagramKeepsItsBytes) {
    // Fields fill each byte from its low bit: 0x26 is kind 6 with the id's lowest four bits, 2,
    // above it. Bit 32 of the id lands in the tenth byte as 0x10. The 108 bits leave four zero
    // bits at the end of the fourteenth byte.
    const auto bytes = EncodeDatagram({1, {LoadScene{4}, EntityDestroy{0x100000002ull}}}, Schema());
    // sequence 1 | kind 4, scene 4 in 4 bits | kind 6, the id in 64 bits
    const std::vector<std::uint8_t> pinned{0x01, 0x00, 0x00, 0x00, 0x44, 0x26, 0x00,
                                           0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(bytes, pinned);
}

TEST(WireTest, HostileValuesFailTheWholeDatagram) {
    // Bits takes integers, so these floats go in as their raw 32-bit patterns. A plain conversion
    // would turn 2.0f into the integer 2, and converting NaN to an integer is undefined.
    const std::uint32_t nan = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
    const std::uint32_t inf = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
    const std::uint32_t two = std::bit_cast<std::uint32_t>(2.0f);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Past the first two, each case starts with sequence 1 in 32 bits and a kind in 4. Several
    // values sit one past their limit yet still fit the field: 18 bits hold up to 262143, so
    // 204801 can arrive and the decoder has to check the range itself. A Welcome's scene is stored
    // one higher than its index, so its raw 4 means the same empty scene 3 as the LoadScene case.
    const std::vector<Case> cases{
        {"empty", {}},
        {"a sequence cut short", {1, 0}},
        {"an unknown message kind", Bits({{1, 32}, {11, 4}})},
        {"a scene index without a scene", Bits({{1, 32}, {4, 4}, {3, 4}})},
        {"a welcome into a scene index without a scene", Bits({{1, 32}, {2, 4}, {4, 5}})},
        {"a welcome into a scene index beyond the table", Bits({{1, 32}, {2, 4}, {16, 5}})},
        {"a state of an unknown type", Bits({{1, 32}, {7, 4}, {5, 32}, {0, 32}, {19, 6}})},
        {"a state without properties", Bits({{1, 32}, {7, 4}, {5, 32}, {0, 32}, {20, 6}, {0, 1}})},
        {"a vector that is not finite",
         Bits({{1, 32}, {7, 4}, {5, 32}, {0, 32}, {20, 6}, {1, 1}, {nan, 32}, {0, 32}, {0, 32}})},
        {"a colour that is infinite",
         Bits({{1, 32}, {8, 4}, {12, 6}, {1, 1}, {inf, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32}})},
        {"a quantised axis above +1024 (n > 204800)",
         Bits({{1, 32}, {7, 4}, {5, 32}, {0, 32}, {30, 6}, {1, 2}, {204801, 18}, {0, 18}, {0, 18}, {0, 32}})},
        {"a rotation component above 1 (n > 200)",
         Bits({{1, 32}, {7, 4}, {5, 32}, {0, 32}, {21, 6}, {1, 3}, {0, 32}, {0, 32}, {0, 32}, {201, 8}})},
        {"a full-precision rotation component of 2",
         Bits({{1, 32}, {5, 4}, {5, 32}, {0, 32}, {0, 32}, {25, 6}, {0, 32}, {0, 32}, {0, 32}, {two, 32}})},
        {"a full-precision position beyond 1024", Bits({{1, 32},
                                                        {5, 4},
                                                        {5, 32},
                                                        {0, 32},
                                                        {0, 32},
                                                        {25, 6},
                                                        {std::bit_cast<std::uint32_t>(1025.0f), 32},
                                                        {0, 32},
                                                        {0, 32},
                                                        {0, 32},
                                                        {0, 32},
                                                        {0, 32},
                                                        {0, 32}})},
        {"an unknown template", Bits({{1, 32}, {5, 4}, {5, 32}, {0, 32}, {0, 32}, {26, 6}})},
        {"entity id 0", Bits({{1, 32}, {6, 4}, {0, 32}, {0, 32}})},
        {"a name longer than 64 bytes", Bits({{1, 32}, {1, 4}, {1, 16}, {0, 32}, {0, 32}, {65, 7}})},
        {"a combo count above 255", Bits({{1, 32}, {9, 4}, {5, 32}, {0, 32}, {15, 6}, {0, 1}, {256, 9}})},
        {"an entity-only event sent globally", Bits({{1, 32}, {8, 4}, {9, 6}, {0, 1}})},
        {"bits after the end mark", Bits({{1, 32}, {0, 4}, {1, 4}})},
        {"an ack of 0 sequences", Bits({{1, 32}, {10, 4}, {0, 6}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeDatagram(c.bytes, Schema()));
    }
}

// The decoder rejects a whole datagram for one value out of range, so the encoder has to bring
// values into range before writing. Without that, the LoadScene sent alongside would be lost too.
TEST(WireTest, AnOwnersValuesOutsideTheCheckedRangesTravelHeldInsideThem) {
    // A physics glitch must not cost the datagram its other messages.
    const PoseValue wild{{2000.0f, std::nanf(""), -5000.0f}, glm::quat(1.5f, 0, 0, 0)};
    const auto bytes = EncodeDatagram(
        {3, {StateUpdate{5, game::TypeNumbers::BallState, 0b1u, {wild}}, LoadScene{1}}}, Schema());
    const auto back = DecodeDatagram(bytes, Schema());
    ASSERT_TRUE(back);
    // Both messages must arrive; this also guards the index into messages below.
    ASSERT_EQ(back->messages.size(), 2u);
    const PoseValue pose = std::get<PoseValue>(std::get<StateUpdate>(back->messages[0]).values[0]);
    // Each axis is held on its own: 2000 becomes 1024, NaN becomes 0 and -5000 becomes -1024.
    EXPECT_EQ(pose.position, glm::vec3(1024.0f, 0.0f, -1024.0f));
    EXPECT_FLOAT_EQ(pose.rotation.w, 1.0f);
}

TEST(WireTest, QuantisationRoundTripsToItsStepAndClampsOnTheWayOut) {
    const Quantisation& pos = POSITION_AXIS_QUANTISATION;
    const Quantisation& rot = ROTATION_COMPONENT_QUANTISATION;
    struct Case {
        float in;
        // A reference, so the Quantisation must outlive the table; pos and rot refer to constants
        // declared outside this test.
        const Quantisation& q;
        std::uint32_t n;
        float out;
    };
    // A value's step is its distance from the low end divided by 0.01, rounded down. 0.7071 gives
    // 170.71, so step 170 and 0.70; -0.7071 gives 29.29, so step 29 and -0.71, further from zero.
    // NaN takes the middle step, which reads back as 0.
    const std::vector<Case> cases{
        {12.345f, pos, 103634, 12.34f},  {-1024.0f, pos, 0, -1024.0f}, {1024.0f, pos, 204800, 1024.0f},
        {5000.0f, pos, 204800, 1024.0f}, // beyond the range: held at its end
        {0.0f, pos, 102400, 0.0f},       {-1.0f, rot, 0, -1.0f},       {1.0f, rot, 200, 1.0f},
        {0.7071f, rot, 170, 0.70f},      {-0.7071f, rot, 29, -0.71f},  {std::nanf(""), rot, 100, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Quantise(c.in, c.q), c.n);
        // The tolerance is a hundredth of a step, enough for float error but too small to let a
        // neighbouring step pass.
        EXPECT_NEAR(Dequantise(c.n, c.q), c.out, 1e-4f);
        // Because quantising rounds down, a decoded value that came out a hair low could slip to
        // the step below. 0.70 must give 170 again, not 169, or a value would drift each time it
        // is passed on.
        EXPECT_EQ(Quantise(Dequantise(c.n, c.q), c.q), c.n); // a forwarded value keeps its step
    }
}
