#pragma once
// The game's network schema: the seven states and ten events the game uses (and the unused types that
// keep their numbers), their type numbers and keys, every property with its encoding and limits, the
// entity templates and the network scenes. Every phone of a session runs this same schema; the layer's
// handshake compares its hash.
#include "platform/net/NetSchema.h"

#include <string>
#include <string_view>

namespace game {

/// Type numbers, unique over the whole schema and counted from 1 (commands 1-5, events 6-18, states
/// 19-37, the nested object 38, the commands' objects 39-53).
namespace TypeNumbers {
inline constexpr int LogEvent = 6;
inline constexpr int LobbyCountdown = 7;
inline constexpr int LobbyPlayerKick = 8;
inline constexpr int FlashColorEvent = 9;
inline constexpr int ScaleScene = 10;
inline constexpr int AnchorResolved = 11;
inline constexpr int SetColor = 12;
inline constexpr int ActivateMultiplayerGamePanel = 13;
inline constexpr int MultiPlayerGamePlay = 14;
inline constexpr int ActivateComboEvent = 15;
inline constexpr int DestroyBonusEvent = 16;
inline constexpr int MultiplayerResetGame = 17;
inline constexpr int SmokeBonusEvent = 18;
inline constexpr int HoopState = 20;
inline constexpr int BallState = 21;
inline constexpr int BonusState = 25;
inline constexpr int Character = 27;
inline constexpr int SelfState = 30;
inline constexpr int TorvelState = 31;
inline constexpr int AnchorState = 37;
/// The game's own addition after the numbered types: each phone's final score of a round, reliable.
inline constexpr int FinalScore = 54;
} // namespace TypeNumbers

/// The types the game never uses, by number: they are not described further and their numbers go to
/// nothing else.
struct UnusedType {
    int number;
    const char* name;
};
inline constexpr UnusedType UNUSED_TYPES[] = {
    {1, "PlayerCommand"},
    {2, "TPCCommand"},
    {3, "ClickToMoveCommand"},
    {4, "LobbyCommand"},
    {5, "CharacterCommand"},
    {19, "ElevatorState"},
    {22, "samplestate"},
    {23, "TPCstate"},
    {24, "CubeState"},
    {26, "RobotState"},
    {28, "BombState"},
    {29, "BuildingState"},
    {32, "LobbyPlayerInfoState"},
    {33, "InteractiveState"},
    {34, "PlayerState"},
    {35, "ClickToMoveState"},
    {36, "BomberState"},
    {38, "WeaponSlot"},
    {39, "PlayerCommandInput"},
    {40, "PlayerCommandResult"},
    {41, "TPCCommandInput"},
    {42, "TPCCommandResult"},
    {43, "ClickToMoveCommandInput"},
    {44, "ClickToMoveCommandResult"},
    {45, "LobbyCommandInput"},
    {46, "LobbyCommandResult"},
    {47, "CharacterCommandInput"},
    {48, "CharacterCommandResult"},
    {49, "PlayerCommandLocalResult"},
    {50, "TPCCommandLocalResult"},
    {51, "ClickToMoveCommandLocalResult"},
    {52, "LobbyCommandLocalResult"},
    {53, "CharacterCommandLocalResult"},
};

/// Longest cloud-anchor id kept, in bytes (other texts: 64).
inline constexpr int MAX_CLOUD_ANCHOR_ID_BYTES = 128;
inline constexpr int MAX_TEXT_BYTES = 64;

/// The schema, built once on first use and kept for the life of the process.
const platform::net::SchemaDesc& NetworkSchema();

/// The type's 16-byte key.
platform::net::TypeKey TypeKeyOf(int typeNumber);

/// Paths into nested properties: "{0}.{1}" and "{0}.{1}.{2}".
std::string NetworkPath(std::string_view a, std::string_view b);
std::string NetworkPath(std::string_view a, std::string_view b, std::string_view c);

} // namespace game
