#pragma once
// What the game intro needs of a running network session. The multiplayer side provides it as the
// engine service IntroNetworking; without a session there is nobody to start a multiplayer game with.
namespace game {

class IntroNetworking {
public:
    virtual ~IntroNetworking() = default;
    /// Sends the game-wide ActivateMultiplayerGamePanel event to every phone of the session, this one
    /// included (each phone then shows its multiplayer play panel).
    virtual void SendActivateMultiplayerGamePanel() = 0;
};

} // namespace game
