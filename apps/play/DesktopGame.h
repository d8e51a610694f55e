#pragma once
// The desktop game's main loop: window events and the input script become touches, keys and phone
// moves; the engine steps one frame; the room, the game's objects, particles and interface are drawn;
// the mixer feeds the sound device; screenshots are written when due.
#include "apps/play/InputScript.h"
#include "apps/play/Overlays.h"
#include "apps/play/ParticleField.h"
#include "apps/play/PhoneMover.h"
#include "apps/play/PlayFeedback.h"
#include "apps/play/PlayOptions.h"
#include "apps/play/SceneRenderer.h"
#include "apps/play/SoundMixer.h"
#include "apps/play/TextureCache.h"
#include "apps/play/UiPainter.h"
#include "apps/play/Viewfinder.h"
#include "engine/ui/PointerRouter.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace dribbix::play {

class AudioOutput;
class PlayWindow;
class RoomStage;

/// Frame times of a run, for the summary line and the report figures.
struct RunFigures {
    int64_t frames = 0;
    double medianFrameMs = 0, medianLogicMs = 0, medianDrawMs = 0;
    double menuAfterMs = -1; ///< from launch until the menu was first drawn; -1 when it never was
};

class DesktopGame final : public ScriptActions {
public:
    using Clock = std::chrono::steady_clock;

    DesktopGame(engine::Engine& engine, PlayWindow& window, AudioOutput& audio, const PlayOptions& options,
                std::optional<InputScript> script, Clock::time_point launchedAt);
    ~DesktopGame() override;

    /// Runs until the window closes, the game quits, the frame limit or the script's quit; the exit code
    /// (1 when the script failed or a screenshot could not be written).
    int Run();
    /// Run in steps, for a host that owns the loop (a browser calls back once a frame): Start (false
    /// when the scene cannot be drawn), then Frame until it returns false, then Finish for the exit code.
    bool Start();
    bool Frame();
    int Finish();
    const RunFigures& figures() const { return figures_; }
    /// Runs after each frame of the game with the frame time in seconds (the bot phones' frames).
    std::function<void(float dt)> afterStep;

    // ScriptActions
    glm::vec2 WindowSize() const override;
    void Pointer(engine::TouchPhase phase, glm::vec2 windowPixel) override;
    void KeyChange(engine::Key key, bool down) override;
    void Look(float yawDegrees, float pitchDegrees) override;
    std::optional<glm::vec2> WidgetCentre(const std::string& name, std::string& why) const override;
    bool ObjectActive(const std::string& name) const override;
    bool TextShown(const std::string& text, const std::optional<engine::Color>& color) const override;
    void PlaceWindow(glm::ivec2 topLeft) override;
    void Screenshot(const std::string& path) override;
    void QuitGame() override { quit_ = true; }

private:
    void HandleEvent(const SDL_Event& event);
    void SyncScreen();
    void Draw(float dt);
    void DrawOverlays();
    void WriteScreenshots();
    /// Turns shadows off when the last frames drawn at high quality were too slow for the display.
    void ChooseQuality();
    const engine::Camera* GameCamera() const;
    bool VideoShowing() const;
    void CloseVideo();
    /// Hands the phone's pose to the simulated AR service (and takes its room the first time).
    void PlacePhone();
    /// How thick the smoke in front of the camera is, 0..1.
    float SmokeInView(const engine::Camera* camera) const;

    engine::Engine& engine_;
    PlayWindow& window_;
    AudioOutput& audio_;
    PlayOptions options_;
    std::optional<ScriptPlayer> script_;
    Clock::time_point launchedAt_;

    ClipSynth synth_;
    SoundMixer mixer_{synth_};
    SceneRenderer renderer_;
    TextureCache textures_;
    UiPainter painter_;
    Viewfinder viewfinder_;
    ParticleField particles_;
    PlayFeedback feedback_;
    PhoneMover phone_;
    engine::PointerRouter pointer_{engine_};
    std::unique_ptr<RoomStage> room_;
    const void* roomSource_ = nullptr; // the AR service's room the stage was made from

    bool quit_ = false;
    bool showStats_ = false;
    bool rightDrag_ = false;
    OverlayBox videoClose_;
    FrameStats stats_;
    int64_t frame_ = 0;
    Clock::time_point previous_, secondStart_; // the last frame's start; the frame-rate second's
    int framesThisSecond_ = 0;
    bool screenshotFailed_ = false;
    std::vector<std::string> scriptShots_; // written after this frame is drawn
    std::vector<double> frameMs_, logicMs_, drawMs_;
    RunFigures figures_;
};

} // namespace dribbix::play
