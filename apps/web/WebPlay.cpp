// The page's front door: the game as `dribbix play --bots N` builds it, in the page's canvas. The page's
// script has mounted the browser's storage on /data and read it back before main runs; the browser
// calls Frame once per display frame. The page's address sets the bots (?bots=N, ?round-time=S), the
// seed (?seed=S) and the language (?lang=de; else the browser's).
#include "apps/AppContext.h"
#include "apps/GameSetup.h"
#include "apps/play/AudioOutput.h"
#include "apps/play/BotPhones.h"
#include "apps/play/DesktopGame.h"
#include "apps/play/PlayWindow.h"
#include "apps/web/PageLook.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <numeric>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// clang-format off
EM_JS(char*, PageParameter, (const char* name), {
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    return value === null ? 0 : allocateUTF8(value);
});
EM_JS(char*, BrowserLanguage, (), {
    return allocateUTF8(navigator.language || "en");
});
// Saves the stores to the browser's storage when a file under /data changed since the last save.
EM_JS(void, SaveChangedStores, (), {
    if (Module.dribbixSaveChanged) Module.dribbixSaveChanged();
});
EM_JS(void, TellPageGameOver, (int code), {
    if (Module.dribbixGameOver) Module.dribbixGameOver(code);
});
// clang-format on

std::string Parameter(const char* name) {
    char* value = PageParameter(name);
    if (!value) return {};
    std::string text = value;
    std::free(value);
    return text;
}

int WholeParameter(const char* name, int fallback, int low, int high) {
    const std::string text = Parameter(name);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < low || value > high) {
        engine::Log::Warning("Page: ?" + std::string(name) + "=" + text + " is not a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high) + "; using " +
                             std::to_string(fallback));
        return fallback;
    }
    return int(value);
}

// "de" for a German browser, else English, unless ?lang= names one.
std::string Language() {
    std::string language = Parameter("lang");
    if (language.empty()) {
        char* browser = BrowserLanguage();
        language = browser;
        std::free(browser);
    }
    return language.rfind("de", 0) == 0 ? "de" : "en";
}

struct Page {
    dribbix::AppContext context;
    std::unique_ptr<dribbix::play::PlayWindow> window;
    std::unique_ptr<dribbix::play::BotPhones> bots;
    std::unique_ptr<dribbix::Game> game;
    std::unique_ptr<dribbix::play::AudioOutput> audio;
    std::unique_ptr<dribbix::play::DesktopGame> desktop;
    dribbix::PageLook look;
    std::deque<double> frameMs; // the last frames' times, for the page's figures
    int64_t frames = 0;
    std::string answer; // the last query's, alive until the next query
};

Page* page = nullptr;

void Frame(void*) {
    const Clock::time_point start = Clock::now();
    const bool goesOn = page->desktop->Frame();
    SaveChangedStores();
    page->frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (page->frameMs.size() > 600) page->frameMs.pop_front();
    ++page->frames;
    if (goesOn) return;
    emscripten_cancel_main_loop();
    const int code = page->desktop->Finish();
    engine::Log::Info("Page: the game ended with code " + std::to_string(code));
    TellPageGameOver(code);
}

} // namespace

extern "C" {

/// The phone's orientation sensor (deviceorientation's angles, degrees): the look follows its turns.
EMSCRIPTEN_KEEPALIVE void dribbix_look(double alpha, double beta, double gamma) {
    if (!page || !page->desktop) return;
    if (const auto turn = page->look.Turn(alpha, beta, gamma)) page->desktop->Look(turn->x, turn->y);
}

/// What the page's script and its tests ask the game: "centre NAME" (the active widget's tap point in
/// the canvas's CSS pixels, "x y", or "" with the reason after "!"), "active NAME" ("1" or "0"), "text
/// TEXT" ("1" when a widget shows it), "texts" (every shown text, a line each), "scene", "figures" (JSON of
/// the frames so far).
EMSCRIPTEN_KEEPALIVE const char* dribbix_query(const char* question) {
    if (!page || !page->desktop) return "";
    const std::string q = question ? question : "";
    const size_t space = q.find(' ');
    const std::string verb = q.substr(0, space), rest = space == std::string::npos ? "" : q.substr(space + 1);
    std::string& answer = page->answer;
    answer.clear();
    if (verb == "centre") {
        std::string why;
        if (const auto at = page->desktop->WidgetCentre(rest, why))
            answer = std::to_string(at->x) + " " + std::to_string(at->y);
        else
            answer = "!" + why;
    } else if (verb == "active") {
        answer = page->desktop->ObjectActive(rest) ? "1" : "0";
    } else if (verb == "text") {
        answer = page->desktop->TextShown(rest, std::nullopt) ? "1" : "0";
    } else if (verb == "texts") {
        for (const engine::Text* widget : page->game->engine().FindObjectsOfType<engine::Text>())
            if (widget->enabled() && widget->gameObject().activeInHierarchy()) answer += widget->text + "\n";
    } else if (verb == "scene") {
        answer = page->game->engine().activeSceneName();
    } else if (verb == "figures") {
        std::vector<double> sorted(page->frameMs.begin(), page->frameMs.end());
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        const dribbix::play::RunFigures& f = page->desktop->figures();
        answer = "{\"frames\":" + std::to_string(page->frames) +
                 ",\"median_frame_ms\":" + std::to_string(median) +
                 ",\"menu_after_ms\":" + std::to_string(f.menuAfterMs) + "}";
    }
    return answer.c_str();
}

} // extern "C"

int main() {
    const Clock::time_point launchedAt = Clock::now();
    page = new Page(); // lives as long as the page
    page->context.dataDir = "/data";
    page->context.remoteSettingsFile = "/data/remote_settings.json";
    page->context.deviceName = "Browser";
    page->context.leaderboardUser = "Player"; // a page has no user name of the system's to sign in with
    if (!page->context.Prepare()) return 1;

    dribbix::play::PlayOptions options;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    options.window.width = std::max(int(cssWidth), dribbix::play::WindowSize::MIN_SIDE);
    options.window.height = std::max(int(cssHeight), dribbix::play::WindowSize::MIN_SIDE);
    options.fps = 0; // the browser paces the frames (its display's), the page never sleeps
    options.bots = WholeParameter("bots", 0, 0, dribbix::play::BotPhones::MAX_BOTS);
    if (!Parameter("round-time").empty()) options.roundTime = WholeParameter("round-time", 60, 5, 600);

    std::string error;
    page->window = dribbix::play::PlayWindow::Open(options.window, false, true, error);
    if (!page->window) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    dribbix::GameOptions gameOptions;
    gameOptions.windowed = true;
    gameOptions.command = "the game in another tab";
    gameOptions.language = Language();
    gameOptions.seed = uint64_t(
        WholeParameter("seed", int(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff),
                       0, 0x7fffffff));
    // Bots or none, the page's multiplayer meets through the in-memory relay: a page reaches no relay.
    page->bots = dribbix::play::BotPhones::Create(
        page->context, options.bots, gameOptions.seed, options.roundTime,
        [] { return page->window->ReadPixels(); }, error);
    if (!page->bots) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    page->bots->ShareWith(gameOptions);
    page->game = dribbix::Game::Create(page->context, gameOptions);
    if (!page->game) return 1;
    page->audio = std::make_unique<dribbix::play::AudioOutput>();
    page->audio->OpenOnThisThread();
    page->desktop = std::make_unique<dribbix::play::DesktopGame>(
        page->game->engine(), *page->window, *page->audio, options, std::nullopt, launchedAt);
    page->game->Launch();
    page->bots->Follow(*page->game);
    page->bots->Launch();
    page->desktop->afterStep = [](float dt) { page->bots->Step(dt); };
    if (!page->desktop->Start()) return 1;
    emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
    return 0;
}
