#pragma once
// Whole games in one session's play scene. Phone 0 hosts from its multiplayer menu; the others join its
// session on their networking layers, as their connectors do once the camera has read the host's code
// (not what is tested here); the lobby makes the characters and every phone's player records with the
// host's colours; the host loads the play scene everywhere, puts up the shared hoop (a Classic one, 4 m
// in front of its camera) in place of the shared-anchor flow and presses start: after the countdown
// every thrower holds a ball and may throw.
//
//   test_support::PhonesInPlay play({.phones = {.phones = 3, .seed = 11}});
//   ASSERT_EQ(play.error, "");
//   play.Thrower(1).ThrowBall(0.8f);  // with phone 1 live: play.On(1, [&] { ... })
#include "engine/core/Color.h"
#include "platform/net/PropertyValue.h"
#include "tests/support/PhoneHarness.h"

#include <functional>
#include <string>

namespace game {
class Hoop;
class HoopBehaviour;
class Player;
} // namespace game

namespace platform::net {
class NetworkLayer;
}

namespace test_support {

struct PhonesInPlayOptions {
    PhoneHarnessOptions phones;
    float sceneSize = 0.9f;
    /// Runs on each phone, live, once its play scene has loaded (stand-ins a test adds).
    std::function<void(HarnessPhone&)> inPlayScene = {};
};

class PhonesInPlay {
public:
    explicit PhonesInPlay(const PhonesInPlayOptions& options);

    /// Empty once every phone plays; else the step the phones could not take.
    std::string error;
    PhoneHarness phones;

    template <class Fn> decltype(auto) On(int phone, Fn&& fn) {
        return phones[phone].In(std::forward<Fn>(fn));
    }
    bool RunUntil(const std::function<bool()>& condition, int64_t frames = 600) {
        return phones.RunUntil(condition, frames);
    }
    static platform::net::NetworkLayer& Layer(HarnessPhone& phone);
    platform::net::NetworkLayer& Layer(int phone) { return Layer(phones[phone]); }
    game::Player& Thrower(int phone);
    game::HoopBehaviour& Wind(int phone);
    game::Hoop& HoopOn(int phone);
    /// Puts the phone (its camera, and so its marker) at a point of its own world.
    void StandAt(int phone, const glm::vec3& world);
    /// This phone's character, its registry key.
    platform::net::NetworkId CharacterOf(int phone);
    /// The colour the phone's registry holds for the player.
    engine::Color ColorOn(int phone, platform::net::NetworkId player);

private:
    bool Take(bool done, const char* what);
    bool AllIn(const std::string& scene);
    /// Taps the active control at the centre of its box, as a finger does; false when it is not shown.
    bool Tap(int phone, const std::string& control);
    bool Host();
    bool Join();
    bool MeetInLobby();
    bool LoadPlayScene();
    bool PutUpHoop();
    bool StartPlaying();

    PhonesInPlayOptions options_;
};

} // namespace test_support
