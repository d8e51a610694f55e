// Writes the packet fuzzer's seed corpus, made by the encoder: one file per representative datagram.
//   packet_seeds DIR
#include "game/multiplayer/NetworkSchema.h"
#include "platform/desktop/net/wire/PacketCodec.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace platform::net;
using namespace platform::net::wire;

// Exit status 2 means the wrong number of arguments, 1 a seed that could not be written, and 0
// that each seed is in DIR.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: packet_seeds DIR\n");
        return 2;
    }
    const SchemaDesc& schema = game::NetworkSchema();
    GlobalEvent color;
    color.eventType = game::TypeNumbers::SetColor;
    color.values = {ColorValue{0.898f, 0.224f, 0.208f, 1}, NetworkId{0x100000007ull}};
    EntityEvent combo;
    combo.entity = 0x100000001ull;
    combo.eventType = game::TypeNumbers::ActivateComboEvent;
    combo.values = {std::int32_t{4}};
    // The leading number of a datagram is its sequence. Zero makes the lead byte below mark the
    // datagram reliable, and anything else unreliable. In a StateUpdate the mask has one set bit
    // per value listed, so 0b1001001 goes with three values.
    const std::vector<Datagram> seeds{
        {0, {Hello{PROTOCOL_VERSION, schema.Hash(), "Pixel 7", "1.4.2"}}},
        {0, {Welcome{4}, LoadScene{2}}},
        {0, {EntityCreate{0x100000001ull, 1, 1, {0.1f, 1.2f, -0.4f}, glm::quat(1, 0, 0, 0)}}},
        {0, {EntityCreate{0x100000002ull, 1, 22, {}, glm::quat(1, 0, 0, 0)}, EntityDestroy{0x100000001ull}}},
        {3,
         {StateUpdate{
              0x100000001ull,
              game::TypeNumbers::BallState,
              0b111u,
              {PoseValue{{0.1f, 1.0f, 2.0f}, glm::quat(0.7f, 0.7f, 0, 0)}, std::int32_t{3}, NetworkId{2}}},
          Ack{{1, 2}}}},
        {4,
         {StateUpdate{0x100000002ull,
                      game::TypeNumbers::Character,
                      0b1001001u,
                      {std::string("Ada"), std::int32_t{120}, std::string("1.4.2")}}}},
        {5,
         {StateUpdate{0x100000003ull,
                      game::TypeNumbers::SelfState,
                      0b11u,
                      {PoseValue{{12.345f, 0, 0}, glm::quat(1, 0, 0, 0)}, true}}}},
        {0, {color}},
        {6, {combo}},
    };
    for (size_t i = 0; i < seeds.size(); ++i) {
        const auto bytes = EncodeDatagram(seeds[i], schema);
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i), std::ios::binary);
        // The fuzzer reads its sequence pass as length-prefixed datagrams; a seed is one such datagram.
        const std::uint8_t lead =
            std::uint8_t(std::min<size_t>(bytes.size(), 127) << 1 | (seeds[i].sequence ? 1 : 0));
        // The upper seven bits hold the length and the lowest the delivery, so 20 bytes with
        // sequence 3 give 20 * 2 + 1 = 41. Seven bits hold at most 127, which is why the length is
        // capped there, though the bytes are written whole.
        out.put(char(lead));
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A stream that failed to open stays failed through both writes, so this check also
        // catches a DIR that does not exist, which is not created here.
        if (!out) return 1;
    }
    return 0;
}
