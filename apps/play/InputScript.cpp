/*
 * Parses a text script of input steps and plays it against the running game. ParseInputScript
 * splits the text into lines, Tokenize cuts each into words, and ParseStep checks them and fills a
 * ScriptStep, so a malformed line is reported with its number before anything is played.
 * ScriptPlayer::Advance then runs the steps in order through ScriptActions, staying on a step
 * until RunStep says it is done. The current step's start time and its count of unfinished calls
 * are the state that timed and two-part steps work from.
 */
#include "apps/play/InputScript.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>

namespace dribbix::play {
namespace {

// Limits on what a script may ask for. The messages in ParseStep spell out 3600, 360 and 16384 as
// text, so a changed limit needs its message changed too.
constexpr double MAX_SECONDS = 3600;
constexpr double DEFAULT_WAITFOR_SECONDS = 10;
constexpr float MAX_LOOK_DEGREES = 360;
constexpr double MAX_SCREEN_PIXEL = 16384;

struct KeyName {
    const char* name;
    engine::Key key;
};
// Names must be lower case here, because KeyFromName lowers its input before comparing.
constexpr std::array<KeyName, 16> KEY_NAMES{{{"escape", engine::Key::Back},
                                             {"back", engine::Key::Back},
                                             {"enter", engine::Key::Enter},
                                             {"space", engine::Key::Space},
                                             {"up", engine::Key::Up},
                                             {"down", engine::Key::Down},
                                             {"left", engine::Key::Left},
                                             {"right", engine::Key::Right},
                                             {"w", engine::Key::W},
                                             {"a", engine::Key::A},
                                             {"s", engine::Key::S},
                                             {"d", engine::Key::D},
                                             {"q", engine::Key::Q},
                                             {"e", engine::Key::E},
                                             {"f3", engine::Key::F3},
                                             {"f11", engine::Key::F11}}};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Splits on blanks; "double quotes" keep a name with spaces together. False on an open quote.
bool Tokenize(std::string_view line, std::vector<std::string>& tokens) {
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a token would begin; inside a word or quotes it is
        // kept as part of the name.
        if (line[i] == '#') break;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            // The quotes are dropped and may enclose nothing, so "" yields an empty token;
            // ParseStep therefore checks names for being empty as well as present.
            tokens.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        tokens.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

// "rgb:RRGGBB" as a colour (a '#' would start a comment); empty for anything else.
std::optional<engine::Color> HexColor(const std::string& token) {
    // Ten characters are the four of "rgb:" plus six digits. For example rgb:FF8000 parses to
    // 0xFF8000 and becomes red 1.0, green 128/255 (about 0.5) and blue 0, with full alpha.
    if (token.size() != 10 || !token.starts_with("rgb:")) return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(token.data() + 4, token.data() + token.size(), value, 16);
    // Parsing must have consumed every digit; otherwise "12345G" would pass as the shorter number
    // 0x12345.
    if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return engine::Color{float((value >> 16) & 0xff) / 255.0f, float((value >> 8) & 0xff) / 255.0f,
                         float(value & 0xff) / 255.0f, 1.0f};
}

// Read in the classic locale, whatever the process's: std::from_chars for floating point is missing from
// some standard libraries (the browser build's).
std::optional<double> Number(const std::string& token) {
    std::istringstream in(token);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    // The whole token has to be the number: "1.5x" leaves an x behind and is refused. So is a
    // quoted " 1", as noskipws keeps the stream from skipping the blank.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Parses one non-empty line into step; an empty return is success, otherwise the message.
std::string ParseStep(const std::vector<std::string>& t, ScriptStep& step) {
    // Only the step's word ignores case; the names of widgets, texts and files are kept as
    // written.
    const std::string op = Lower(t[0]);
    const size_t args = t.size() - 1;
    auto fraction = [&](size_t i, float& out) -> bool {
        auto v = Number(t[i]);
        if (!v || *v < 0 || *v > 1) return false;
        out = float(*v);
        return true;
    };
    auto seconds = [&](size_t i, double& out) -> bool {
        auto v = Number(t[i]);
        if (!v || *v < 0 || *v > MAX_SECONDS) return false;
        out = *v;
        return true;
    };
    const std::string badPoint =
        "a point is two fractions of the window from 0 to 1 (x from the left, y from the top)";
    const std::string badSeconds = "seconds must be a number from 0 to 3600";

    if (op == "wait") {
        step.op = ScriptOp::Wait;
        if (args != 1) return "usage: wait SECONDS";
        if (!seconds(1, step.seconds)) return badSeconds;
    } else if (op == "frames") {
        step.op = ScriptOp::WaitFrames;
        if (args != 1) return "usage: frames N";
        auto v = Number(t[1]);
        // Both the upper bound and the whole-number test come before the cast to int64_t, so the
        // conversion is exact.
        if (!v || *v < 0 || *v > 1e7 || std::floor(*v) != *v) return "frames must be a whole number from 0";
        step.frames = int64_t(*v);
    } else if (op == "down" || op == "move" || op == "up" || op == "tap") {
        step.op = op == "down"   ? ScriptOp::Down
                  : op == "move" ? ScriptOp::Move
                  : op == "up"   ? ScriptOp::Up
                                 : ScriptOp::Tap;
        if (args != 2) return "usage: " + op + " X Y";
        if (!fraction(1, step.from.x) || !fraction(2, step.from.y)) return badPoint;
    } else if (op == "drag") {
        step.op = ScriptOp::Drag;
        if (args != 5) return "usage: drag X1 Y1 X2 Y2 SECONDS";
        if (!fraction(1, step.from.x) || !fraction(2, step.from.y) || !fraction(3, step.to.x) ||
            !fraction(4, step.to.y))
            return badPoint;
        if (!seconds(5, step.seconds)) return badSeconds;
    } else if (op == "press") {
        step.op = ScriptOp::Press;
        if (args != 1 || t[1].empty()) return "usage: press NAME (quote a name with spaces)";
        step.name = t[1];
    } else if (op == "key" || op == "hold") {
        step.op = op == "key" ? ScriptOp::Key : ScriptOp::Hold;
        if (op == "key" && args != 1) return "usage: key KEY";
        if (op == "hold" && args != 2) return "usage: hold KEY SECONDS";
        auto key = KeyFromName(t[1]);
        if (!key) return "unknown key '" + t[1] + "'";
        step.key = *key;
        if (op == "hold" && !seconds(2, step.seconds)) return badSeconds;
    } else if (op == "look") {
        step.op = ScriptOp::Look;
        if (args != 2) return "usage: look YAW_DEGREES PITCH_DEGREES";
        auto yaw = Number(t[1]);
        auto pitch = Number(t[2]);
        if (!yaw || !pitch || std::abs(*yaw) > MAX_LOOK_DEGREES || std::abs(*pitch) > MAX_LOOK_DEGREES)
            return "look takes two angles in degrees, each within ±360";
        // The angles travel in the drag's end point: x holds the yaw and y the pitch, and RunStep
        // hands them on in that order.
        step.to = {float(*yaw), float(*pitch)};
    } else if (op == "waitfor") {
        step.op = ScriptOp::WaitFor;
        if (args < 1 || args > 2 || t[1].empty()) return "usage: waitfor NAME [SECONDS]";
        step.name = t[1];
        step.seconds = DEFAULT_WAITFOR_SECONDS;
        if (args == 2 && !seconds(2, step.seconds)) return badSeconds;
    } else if (op == "waittext") {
        step.op = ScriptOp::WaitText;
        if (args < 1 || args > 3 || t[1].empty())
            return "usage: waittext TEXT [rgb:RRGGBB] [SECONDS] (quote a text with spaces)";
        step.name = t[1];
        step.seconds = DEFAULT_WAITFOR_SECONDS;
        // next is the index of the first optional argument not yet read. For waittext "Bot 1" 60
        // it stays 2 and the 60 is read as seconds; for waittext Go rgb:FF0000 5 the colour moves
        // it to 3, where the 5 is found.
        size_t next = 2;
        if (args >= next && t[next].starts_with("rgb:")) {
            // Once a token starts with rgb: it must be a proper colour, so a typing mistake is
            // reported as such and not as bad seconds.
            step.color = HexColor(t[next]);
            if (!step.color) return "a colour is rgb:RRGGBB, six hexadecimal digits";
            ++next;
        }
        if (args >= next) {
            if (args > next) return "usage: waittext TEXT [rgb:RRGGBB] [SECONDS] (quote a text with spaces)";
            if (!seconds(next, step.seconds)) return badSeconds;
        }
    } else if (op == "place") {
        step.op = ScriptOp::Place;
        if (args != 2) return "usage: place X Y (the window's top left, screen pixels)";
        auto x = Number(t[1]);
        auto y = Number(t[2]);
        if (!x || !y || *x < 0 || *y < 0 || *x > MAX_SCREEN_PIXEL || *y > MAX_SCREEN_PIXEL ||
            std::floor(*x) != *x || std::floor(*y) != *y)
            return "place takes two whole pixel numbers from 0 to 16384";
        step.place = {int(*x), int(*y)};
    } else if (op == "screenshot") {
        step.op = ScriptOp::Screenshot;
        if (args != 1 || t[1].empty()) return "usage: screenshot FILE.png";
        step.name = t[1];
    } else if (op == "quit") {
        step.op = ScriptOp::Quit;
        if (args != 0) return "usage: quit";
    } else {
        return "unknown step '" + t[0] + "'";
    }
    return {};
}

} // namespace

std::optional<engine::Key> KeyFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const KeyName& k : KEY_NAMES)
        if (lower == k.name) return k.key;
    return std::nullopt;
}

// Stops at the first bad line and returns no script at all, with the file, the line and the reason
// in error.
std::optional<InputScript> ParseInputScript(std::string_view text, const std::string& file,
                                            std::string& error) {
    InputScript script{file, {}};
    int lineNumber = 0;
    size_t start = 0;
    // Runs while start is at most the size, so a last line without a newline is read too. In "wait
    // 1\nquit" the newline is at 6, the second line runs from 7 to 11, and start becomes 12, past
    // the size of 11.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Scripts with CRLF line ends leave a '\r' behind once split at '\n'.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank and comment lines are counted as well, so that the numbers in messages match an
        // editor's.
        ++lineNumber;
        start = end + 1;

        std::vector<std::string> tokens;
        if (!Tokenize(line, tokens)) {
            error = file + ":" + std::to_string(lineNumber) + ": a quoted name is not closed";
            return std::nullopt;
        }
        if (tokens.empty()) continue;
        ScriptStep step;
        step.line = lineNumber;
        // The line without its comment and outer blanks, which Advance writes to the log when the
        // step begins.
        step.text = std::string(line.substr(0, line.find('#')));
        while (!step.text.empty() && std::isspace(static_cast<unsigned char>(step.text.back())))
            step.text.pop_back();
        while (!step.text.empty() && std::isspace(static_cast<unsigned char>(step.text.front())))
            step.text.erase(0, 1);
        if (std::string message = ParseStep(tokens, step); !message.empty()) {
            error = file + ":" + std::to_string(lineNumber) + ": " + message;
            return std::nullopt;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    // Room for one byte more than allowed: if that byte gets filled the file is too large, and no
    // more of it needs reading.
    std::string text(MAX_SCRIPT_BYTES + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    if (text.size() > MAX_SCRIPT_BYTES) {
        error = "the script " + path + " is larger than 1 MiB";
        return std::nullopt;
    }
    return ParseInputScript(text, path, error);
}

// The window's size is asked for at each call, so a drag follows a window that is resized under
// way.
glm::vec2 ScriptPlayer::ToWindow(glm::vec2 fraction, const ScriptActions& actions) const {
    return fraction * actions.WindowSize();
}

// Only records the message. RunStep returns false after calling it, so Advance leaves next_ on the
// step that failed.
void ScriptPlayer::Fail(const ScriptStep& step, const std::string& message) {
    failure_ = script_.file + ":" + std::to_string(step.line) + ": " + message;
}

// Meant to be called once a frame, with now in seconds on a clock that does not run backwards.
// Steps that finish at once are run back to back within one call; the first one that is not done
// ends the call and is taken up again in the next.
void ScriptPlayer::Advance(double now, ScriptActions& actions) {
    while (!finished()) {
        const ScriptStep& step = script_.steps[next_];
        if (!stepStarted_) {
            // One line per step, so a run's log shows where the script was at any moment.
            char at[32];
            std::snprintf(at, sizeof at, " at %.2f s: ", now);
            engine::Log::Info("Script " + script_.file + ":" + std::to_string(step.line) + at + step.text);
            stepStarted_ = true;
            // Time is measured from the call in which the step begins, so a late frame is not made
            // up for: if a wait of 0.5 ends at 0.52, the next step counts from 0.52.
            stepStart_ = now;
            stepFrames_ = 0;
        }
        const bool done = RunStep(step, now, actions);
        if (!done) {
            // Counts the calls that left this step unfinished, so 0 tells RunStep that it sees the
            // step for the first time.
            ++stepFrames_;
            return;
        }
        ++next_;
        stepStarted_ = false;
    }
}

// Does one call's worth of the step and returns true when the step is complete. On its first call
// elapsed and stepFrames_ are both 0, which is how the steps with a beginning and an end tell the
// two apart.
bool ScriptPlayer::RunStep(const ScriptStep& step, double now, ScriptActions& actions) {
    const double elapsed = now - stepStart_;
    switch (step.op) {
    case ScriptOp::Wait:
        return elapsed >= step.seconds;
    case ScriptOp::WaitFrames:
        // With frames 2 the count reads 0, 1 and 2 on successive calls, so the step ends on the
        // third; frames 0 ends at once.
        return stepFrames_ >= step.frames;
    case ScriptOp::Down:
        actions.Pointer(engine::TouchPhase::Began, ToWindow(step.from, actions));
        return true;
    case ScriptOp::Move:
        actions.Pointer(engine::TouchPhase::Moved, ToWindow(step.from, actions));
        return true;
    case ScriptOp::Up:
        actions.Pointer(engine::TouchPhase::Ended, ToWindow(step.from, actions));
        return true;
    case ScriptOp::Tap:
        // Down in one frame, up in the next, as a quick real click.
        actions.Pointer(stepFrames_ == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Ended,
                        ToWindow(step.from, actions));
        return stepFrames_ > 0;
    case ScriptOp::Drag: {
        // The first call only puts the pointer down, so even a drag of 0 seconds is spread over
        // two calls.
        if (stepFrames_ == 0) {
            actions.Pointer(engine::TouchPhase::Began, ToWindow(step.from, actions));
            return false;
        }
        // The part of the way covered, held at 1 so that a late frame does not overshoot. Halfway
        // through drag 0.5 0.85 0.5 0.45 0.26, at 0.13 s, t is 0.5 and the pointer is at y 0.65.
        // The test for 0 seconds avoids a division by zero.
        const float t = step.seconds <= 0 ? 1.0f : float(std::min(1.0, elapsed / step.seconds));
        const glm::vec2 at = ToWindow(glm::mix(step.from, step.to, t), actions);
        // The last move reaches the end point before the release there, so the pointer is not let
        // go at a place it has not moved to.
        actions.Pointer(engine::TouchPhase::Moved, at);
        if (t < 1.0f) return false;
        actions.Pointer(engine::TouchPhase::Ended, at);
        return true;
    }
    case ScriptOp::Press: {
        if (stepFrames_ == 0) {
            std::string why;
            // The widget is looked up once and not waited for: if it has no centre to give now,
            // the step fails. A waitfor step ahead of it covers windows that are still opening.
            auto centre = actions.WidgetCentre(step.name, why);
            if (!centre) {
                Fail(step, "cannot press '" + step.name + "': " + why);
                return false;
            }
            pressPoint_ = *centre;
            actions.Pointer(engine::TouchPhase::Began, pressPoint_);
            return false;
        }
        // Releases at the point stored on the first call, without a new lookup, so a widget that
        // moves or disappears once pressed does not disturb the release.
        actions.Pointer(engine::TouchPhase::Ended, pressPoint_);
        return true;
    }
    case ScriptOp::Key:
        // Down on the first call and up on the second, so the game gets a frame in between to see
        // the key held.
        actions.KeyChange(step.key, stepFrames_ == 0);
        return stepFrames_ > 0;
    case ScriptOp::Hold:
        // The key goes down once and stays down over the following calls. With 0 seconds it is
        // released again in the same call.
        if (stepFrames_ == 0) actions.KeyChange(step.key, true);
        if (elapsed < step.seconds) return false;
        actions.KeyChange(step.key, false);
        return true;
    case ScriptOp::Look:
        actions.Look(step.to.x, step.to.y);
        return true;
    case ScriptOp::WaitFor:
        // Looked at before the time limit, so an object that turns up in the very call where time
        // runs out still counts, and a limit of 0 allows exactly one look.
        if (actions.ObjectActive(step.name)) return true;
        if (elapsed >= step.seconds)
            Fail(step,
                 "'" + step.name + "' did not appear within " + std::to_string(int(step.seconds)) + " s");
        return false;
    case ScriptOp::WaitText:
        if (actions.TextShown(step.name, step.color)) return true;
        // The message cuts the limit to whole seconds, so 2.5 is reported as 2 s.
        if (elapsed >= step.seconds)
            Fail(step, "no text '" + step.name + "'" + (step.color ? " in that colour" : "") +
                           " was shown within " + std::to_string(int(step.seconds)) + " s");
        return false;
    case ScriptOp::Place:
        actions.PlaceWindow(step.place);
        return true;
    case ScriptOp::Screenshot:
        actions.Screenshot(step.name);
        return true;
    case ScriptOp::Quit:
        actions.QuitGame();
        // Moves to the last step, so that the increment in Advance lands just past the end and
        // steps written after quit are not run.
        next_ = script_.steps.size() - 1;
        return true;
    }
    return true;
}

} // namespace dribbix::play
