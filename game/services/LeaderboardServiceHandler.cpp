#include "game/services/LeaderboardServiceHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/TextEncoding.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/services/MissingServiceLog.h"
#include "game/services/PausePreventer.h"
#include "platform/leaderboard/LeaderboardService.h"

namespace game {
namespace {

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

bool IsIos() {
    return engine::Application::platform == engine::RuntimePlatform::IPhonePlayer;
}

platform::LeaderboardService* Leaderboards(engine::Engine& engine) {
    auto* service = engine.Service<platform::LeaderboardService>();
    if (!service)
        LogMissingServiceOnce("leaderboard", "no sign-in, scores and leaderboard screen are skipped");
    return service;
}

} // namespace

void LeaderboardServiceHandler::Start() {
    // The provided service is the running platform's own, so nothing needs activating first.
    SignIn();
}

void LeaderboardServiceHandler::SignIn() {
    platform::LeaderboardService* service = Leaderboards(engine());
    if (!service) return;
    // The answer may come after this component is gone: it touches only the service and the store.
    service->Authenticate([service](bool /*success*/) {
        std::string name = service->LocalUserName();
        std::u16string previous = PlayerPrefsHandler::GetString_Encyrpted(PlayerPrefsHandler::USER_NAME);
        engine::Log::Info("Default player name changed from \"" + engine::Utf8FromUtf16Lossy(previous) +
                          "\" to \"" + name + "\"");
        // The same name again changes nothing in the store, and costs no write.
        std::u16string current = engine::Utf16FromUtf8(name);
        if (current != previous)
            PlayerPrefsHandler::SetString_Encyrpted(PlayerPrefsHandler::USER_NAME, current);
    });
}

void LeaderboardServiceHandler::SubmitScore(engine::Engine& engine, int score,
                                            const std::string& leaderboardID) {
    platform::LeaderboardService* service = Leaderboards(engine);
    if (!service) return;
    service->ReportScore(score, leaderboardID, [](bool success) {
        engine::Log::Info(std::string("Submit Score result: ") + TrueOrFalse(success));
    });
}

void LeaderboardServiceHandler::SubmitHighScore(engine::Engine& engine, int score) {
    SubmitScore(engine, score, IsIos() ? leaderboard_highscore_ios : leaderboard_highscore_android);
}

void LeaderboardServiceHandler::SubmitXpPoints(engine::Engine& engine, int score) {
    SubmitScore(engine, score, IsIos() ? leaderboard_xp_ios : leaderboard_xp_android);
}

void LeaderboardServiceHandler::SignAndShowLeaderboards() {
    platform::LeaderboardService* service = Leaderboards(engine());
    if (!service) return;
    // The leaderboard screen takes the foreground: the next pause of the activity must not pause the game.
    auto preventer = std::make_shared<PausePreventer>(engine());
    if (service->IsAuthenticated()) {
        preventer->PreventPause();
        service->ShowLeaderboards();
        return;
    }
    service->Authenticate([service, preventer](bool success) {
        engine::Log::Info(std::string("Signin result: ") + TrueOrFalse(success));
        if (!success) return;
        preventer->PreventPause();
        service->ShowLeaderboards();
    });
}

} // namespace game
