#pragma once
// Phones in the "Lobby" scene of one session on the harness's in-memory relay. Phone 0 hosts from its
// menu; the others join in turn on their networking layers (their connector's part once the code is
// read), each with its own device name and application version.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/core/SceneNames.h"
#include "game/multiplayer/LobbyPlayer.h"
#include "game/multiplayer/LobbyPlayerList.h"
#include "platform/desktop/device/DesktopDevice.h"
#include "platform/net/NetworkLayer.h"
#include "tests/support/PhoneHarness.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lobby_test {

/// Rounds of frames a step may take: 20 s of game time.
inline constexpr int64_t MAX_ROUNDS = 20 * 60;

inline const engine::Color RED{0.898f, 0.224f, 0.208f, 1}, GREEN{0.263f, 0.627f, 0.278f, 1},
    BLUE{0.224f, 0.286f, 0.671f, 1}, AMBER{1, 0.702f, 0, 1}, WHITE{1, 1, 1, 1};

struct Row {
    std::string name;
    engine::Color text, frame;
    bool operator==(const Row&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.name << " (" << row.text.r << ", " << row.text.g << ", " << row.text.b << " / "
               << row.frame.r << ", " << row.frame.g << ", " << row.frame.b << ")";
}

/// A row showing a player's name in that colour.
inline Row Player(const std::string& name, const engine::Color& color) {
    return {name, color, color};
}
/// The names the rows show.
inline std::vector<std::string> Names(const std::vector<Row>& rows) {
    std::vector<std::string> names;
    for (const Row& row : rows)
        names.push_back(row.name);
    return names;
}
/// A row without a player: white, but fainter than a joined player's, so that it does not read as one.
inline Row Empty() {
    return {"Player", game::LobbyPlayer::EMPTY_TEXT_COLOR, game::LobbyPlayer::EMPTY_FRAME_COLOR};
}

class LobbyPhones {
public:
    struct PhoneSetup {
        std::string deviceName;
        std::string version = "1.4.0";
    };

    explicit LobbyPhones(std::vector<PhoneSetup> setups, uint64_t seed = 3)
        : setups_(std::move(setups)), phones_({.phones = int(setups_.size()), .seed = seed}) {
        engine::Log::SetStderr(false);
        for (int i = 0; i < phones_.size(); ++i)
            phones_[i].In([&] {
                engine::Application::version = setups_[size_t(i)].version;
                phones_[i].game().device().SetDeviceName(setups_[size_t(i)].deviceName);
            });
    }
    ~LobbyPhones() { engine::Log::SetStderr(true); }

    test_support::PhoneHarness& phones() { return phones_; }
    test_support::HarnessPhone& operator[](int i) { return phones_[i]; }
    platform::net::NetworkLayer& Layer(int i) {
        return *phones_[i].engine().Service<platform::net::NetworkLayer>();
    }

    /// Phone 0 starts and hosts a session from its menu, which loads the lobby on every phone; true once
    /// its server screen is open.
    bool Host() {
        phones_[0].Launch();
        if (!phones_.RunUntil([&] { return Shown(0, "WelcomeCloseButton"); }, MAX_ROUNDS)) return false;
        for (const char* control :
             {"WelcomeCloseButton", "MultiplayerButton", "MultiInfoCloseButton", "HostButton"}) {
            if (!phones_.RunUntil([&] { return Shown(0, control); }, MAX_ROUNDS) || !Tap(0, control))
                return false;
        }
        return phones_.RunUntil([&] { return ScreenOpen(0, "ServerScreen"); }, MAX_ROUNDS);
    }

    /// The name of the session phone 0 hosts.
    std::string Session() { return Layer(0).SessionName(); }

    /// Phone i joins the host's session on its networking layer, as its connector does once the code is
    /// read; true once the host has accepted it.
    bool Connect(int i) {
        const std::string name = Session();
        phones_[i].In([&] {
            Layer(i).StartClient();
            Layer(i).SearchSession(name);
        });
        const auto listed = [&]() -> const platform::net::SessionListing* {
            for (const auto& s : Layer(i).SessionList())
                if (s.name == Session()) return &s;
            return nullptr;
        };
        if (!phones_.RunUntil([&] { return listed() != nullptr; }, MAX_ROUNDS)) return false;
        phones_[i].In([&] { Layer(i).Connect(*listed()); });
        return phones_.RunUntil([&] { return Layer(i).IsConnected(); }, MAX_ROUNDS);
    }

    /// Phone i joins; true once the host's lobby has loaded on it.
    bool Join(int i) {
        return Connect(i) &&
               phones_.RunUntil(
                   [&] { return phones_[i].engine().activeSceneName() == game::SceneNames::LOBBY; },
                   MAX_ROUNDS);
    }

    /// Phone i joins and passes its version check: its client screen is open.
    bool JoinLobby(int i) {
        return Join(i) && phones_.RunUntil([&] { return ScreenOpen(i, "ClientScreen"); }, MAX_ROUNDS);
    }

    /// An active object of that name on phone i.
    bool Shown(int i, const std::string& name) { return phones_[i].engine().Find(name) != nullptr; }
    /// The lobby screen is shown and no loading screen covers it.
    bool ScreenOpen(int i, const std::string& screen) {
        return Shown(i, screen) && !Shown(i, "LoadingScreen");
    }

    /// What the rows of phone i's player list show, top to bottom.
    std::vector<Row> Rows(int i) {
        std::vector<Row> rows;
        auto* list = phones_[i].engine().FindObjectOfType<game::LobbyPlayerList>(true);
        if (!list) return rows;
        for (const auto& ref : list->lobbyPlayers) {
            const game::LobbyPlayer* row = ref.get();
            if (!row || !row->playerName || !row->playerFrameImage) continue;
            rows.push_back({row->playerName->text, row->playerName->color, row->playerFrameImage->color});
        }
        return rows;
    }

    /// Taps the active control of that name on phone i at its centre; every phone runs the frames. The
    /// press acts with the phone's values live, as it would in its own frame.
    testing::AssertionResult Tap(int i, const std::string& name) {
        return phones_[i].In([&] {
            return test_support::Tap(phones_[i].engine(), phones_[i].engine().Find(name),
                                     [&] { phones_.Step(); });
        });
    }

    /// The text on phone i's loading screen.
    std::string LoadingText(int i) {
        auto* text = phones_[i].engine().Find("LoadingText", true);
        auto* label = text ? text->GetComponent<engine::Text>() : nullptr;
        return label ? label->text : std::string();
    }

private:
    std::vector<PhoneSetup> setups_;
    test_support::PhoneHarness phones_;
};

} // namespace lobby_test
