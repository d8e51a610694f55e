// `dribbix play`: the game. Until the desktop window lands this runs the start-up flow headless:
// the start scene, then the menu with its first-start table and version check.
#include "apps/AppContext.h"
#include "apps/Commands.h"
#include "apps/GameSetup.h"
#include "engine/core/Engine.h"
#include "game/core/SceneNames.h"

#include <CLI/CLI.hpp>

namespace dribbix {

void AddPlayCommand(CLI::App& app, AppContext& context, int& exitCode) {
    auto* play = app.add_subcommand("play", "Play the game");
    play->callback([&context, &exitCode] {
        if (!context.Prepare()) {
            exitCode = 1;
            return;
        }
        auto game = Game::Create(context, GameOptions{});
        if (!game) {
            exitCode = 1;
            return;
        }
        game->Launch();
        auto& e = game->engine();
        bool atMenu = e.RunUntil([&] { return e.activeSceneName() == game::SceneNames::MENU; }, 600);
        e.Run(0.5);
        exitCode = atMenu ? 0 : 1;
    });
}

} // namespace dribbix
