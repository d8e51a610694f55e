#pragma once
// A replayable input script for the desktop game: one step a line, run on the frame loop in game
// time. The format is documented in README.md ("Scripted play").
#include "engine/core/Color.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dribbix::play {

enum class ScriptOp {
    Wait,
    WaitFrames,
    Down,
    Move,
    Up,
    Drag,
    Tap,
    Press,
    Key,
    Hold,
    Look,
    WaitFor,
    WaitText,
    Place,
    Screenshot,
    Quit
};

struct ScriptStep {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;         ///< 1-based line in the file
    glm::vec2 from{0.0f}; ///< window fractions from the top left (pointer steps)
    glm::vec2 to{0.0f};   ///< drag end; look: yaw and pitch in degrees
    double seconds = 0;   ///< wait, drag, hold, waitfor time-out
    int64_t frames = 0;   ///< frames
    engine::Key key = engine::Key::Back;
    std::string name;                   ///< press, waitfor: an object name; waittext: the text
    std::optional<engine::Color> color; ///< waittext: the colour the text must be shown in
    glm::ivec2 place{0};                ///< place: the window's top left, screen pixels
    std::string text;                   ///< the line as written, for the log
};

struct InputScript {
    std::string file; ///< for messages
    std::vector<ScriptStep> steps;
};

/// Longest script file read, bytes.
constexpr size_t MAX_SCRIPT_BYTES = 1 << 20;

/// Parses a whole script. Empty with "FILE:LINE: message" in error at the first bad line.
std::optional<InputScript> ParseInputScript(std::string_view text, const std::string& file,
                                            std::string& error);
/// Reads and parses a script file. Empty with a message in error when it cannot be read or parsed.
std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error);
/// The key named as in a script ("Escape", "W", "F3", ...), case-insensitive.
std::optional<engine::Key> KeyFromName(std::string_view name);

/// What a running script drives: the desktop game, or a test's recorder.
class ScriptActions {
public:
    virtual ~ScriptActions() = default;
    /// Window size in pixels.
    virtual glm::vec2 WindowSize() const = 0;
    /// The left button at a window pixel (origin top left): Began, Moved or Ended.
    virtual void Pointer(engine::TouchPhase phase, glm::vec2 windowPixel) = 0;
    virtual void KeyChange(engine::Key key, bool down) = 0;
    /// Turns the phone, degrees (right, up), as a right-button drag does.
    virtual void Look(float yawDegrees, float pitchDegrees) = 0;
    /// Centre of the active widget with that object name, window pixels, when a tap there reaches it;
    /// empty with the reason in why when there is none or something else takes the tap there.
    virtual std::optional<glm::vec2> WidgetCentre(const std::string& name, std::string& why) const = 0;
    /// An active object with that name exists.
    virtual bool ObjectActive(const std::string& name) const = 0;
    /// An active text widget shows exactly that text, in that colour when one is given (each channel
    /// within 2/255).
    virtual bool TextShown(const std::string& text, const std::optional<engine::Color>& color) const = 0;
    /// Moves the window so that its top left lies at that pixel of the screen.
    virtual void PlaceWindow(glm::ivec2 topLeft) = 0;
    /// Writes a PNG of the window once this frame is drawn.
    virtual void Screenshot(const std::string& path) = 0;
    virtual void QuitGame() = 0;
};

/// Runs a script step by step; a step that waits holds the rest back until a later frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}
    /// Runs what is due in the frame that starts at game time now (seconds).
    void Advance(double now, ScriptActions& actions);
    bool finished() const { return next_ >= script_.steps.size() || failed(); }
    bool failed() const { return !failure_.empty(); }
    /// "FILE:LINE: message" of a step that could not run (a missing button, a wait that timed out).
    const std::string& failure() const { return failure_; }

private:
    // Runs the current step; true when it is done and the next may run in the same frame.
    bool RunStep(const ScriptStep& step, double now, ScriptActions& actions);
    void Fail(const ScriptStep& step, const std::string& message);
    glm::vec2 ToWindow(glm::vec2 fraction, const ScriptActions& actions) const;

    InputScript script_;
    size_t next_ = 0;
    bool stepStarted_ = false;
    double stepStart_ = 0;
    int64_t stepFrames_ = 0;
    glm::vec2 pressPoint_{0.0f};
    std::string failure_;
};

} // namespace dribbix::play
