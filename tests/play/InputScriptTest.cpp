/*
 * Checks the text format of input scripts and the way a parsed script is played out over frames.
 * The parsing tests feed text to ParseInputScript and look at the steps or the error it gives
 * back. The playing tests build a ScriptPlayer from text and let a Recorder stand in for the game:
 * its Play loop advances the player with a clock made from frame numbers, and the player calls
 * back into the Recorder, which notes each input with the frame it came in. Since no real time
 * passes, the tests can demand exact frame numbers.
 */
#include "apps/play/InputScript.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace dribbix::play {
namespace {

TEST(InputScript, ParsesEveryStep) {
    // The text also carries what the parser must skip or tolerate: a comment line, a blank line, a
    // trailing comment and a CRLF line end. None of these becomes a step, so 19 steps are
    // expected.
    const std::string text = "# a Free Style start\n"
                             "wait 0.5\n"
                             "frames 3\r\n"
                             "\n"
                             "press \"Free Style\"   # quoted names keep their spaces\n"
                             "drag 0.5 0.8 0.5 0.4 0.15\n"
                             "tap 0.1 0.9\n"
                             "down 0 0\nmove 1 1\nup 1 1\n"
                             "key Escape\n"
                             "hold w 1.5\n"
                             "look -30 12.5\n"
                             "waitfor PlacingPanel 20\n"
                             "waitfor Menu\n"
                             "screenshot \"after start.png\"\n"
                             "waittext \"Host PC\" rgb:E53935 30\n"
                             "waittext Player\n"
                             "waittext Joined 5\n"
                             "place 640 0\n"
                             "quit\n";
    std::string error;
    auto script = ParseInputScript(text, "start.txt", error);
    ASSERT_TRUE(script) << error;
    const std::vector<ScriptOp> ops{
        ScriptOp::Wait,     ScriptOp::WaitFrames, ScriptOp::Press,   ScriptOp::Drag,       ScriptOp::Tap,
        ScriptOp::Down,     ScriptOp::Move,       ScriptOp::Up,      ScriptOp::Key,        ScriptOp::Hold,
        ScriptOp::Look,     ScriptOp::WaitFor,    ScriptOp::WaitFor, ScriptOp::Screenshot, ScriptOp::WaitText,
        ScriptOp::WaitText, ScriptOp::WaitText,   ScriptOp::Place,   ScriptOp::Quit};
    // The count is checked fatally first, because the loop and the checks by index below would
    // otherwise read past the end of a shorter list.
    ASSERT_EQ(script->steps.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i)
        EXPECT_EQ(script->steps[i].op, ops[i]) << i;
    const auto& s = script->steps;
    EXPECT_EQ(s[2].name, "Free Style");
    // Line numbers count from 1 and include comment and blank lines: the third step stands on the
    // fifth line of the text.
    EXPECT_EQ(s[2].line, 5);
    EXPECT_FLOAT_EQ(s[3].to.y, 0.4f);
    EXPECT_DOUBLE_EQ(s[3].seconds, 0.15);
    // The script's word Escape maps to the engine's Back key.
    EXPECT_EQ(s[8].key, engine::Key::Back);
    EXPECT_EQ(s[9].key, engine::Key::W);
    EXPECT_FLOAT_EQ(s[10].to.x, -30.0f);
    EXPECT_DOUBLE_EQ(s[11].seconds, 20);
    EXPECT_DOUBLE_EQ(s[12].seconds, 10); // the default time-out
    EXPECT_EQ(s[13].name, "after start.png");
    EXPECT_EQ(s[14].name, "Host PC");
    ASSERT_TRUE(s[14].color);
    // E5, 39 and 35 are 229, 57 and 53; divided by 255 they give about 0.898, 0.224 and 0.208.
    EXPECT_NEAR(s[14].color->r, 0.898f, 0.002f);
    EXPECT_NEAR(s[14].color->g, 0.224f, 0.002f);
    EXPECT_NEAR(s[14].color->b, 0.208f, 0.002f);
    EXPECT_DOUBLE_EQ(s[14].seconds, 30);
    EXPECT_FALSE(s[15].color);
    EXPECT_DOUBLE_EQ(s[15].seconds, 10);
    EXPECT_DOUBLE_EQ(s[16].seconds, 5);
    EXPECT_EQ(s[17].place, glm::ivec2(640, 0));
}

TEST(InputScript, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"jump 1", "2: unknown step 'jump'"},
        {"wait", "2: usage: wait SECONDS"},
        {"wait -1", "seconds must be"},
        {"wait 5000", "seconds must be"},
        {"wait nan", "seconds must be"},
        {"frames 2.5", "whole number"},
        {"tap 1.5 0.5", "fractions of the window"},
        {"drag 0 0 1 1", "usage: drag"},
        {"press", "usage: press"},
        {"press \"Free Style", "not closed"},
        {"key F12", "unknown key 'F12'"},
        {"hold w", "usage: hold"},
        {"look 720 0", "within ±360"},
        {"screenshot", "usage: screenshot"},
        {"quit now", "usage: quit"},
        {"waittext", "usage: waittext"},
        {"waittext Host rgb:E5393 5", "rgb:RRGGBB"},
        {"waittext Host rgb:E53935 5 6", "usage: waittext"},
        {"waittext Host soon", "seconds must be"},
        {"place 10", "usage: place"},
        {"place -1 0", "whole pixel numbers"},
        {"place 0.5 0", "whole pixel numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseInputScript(std::string("wait 1\n") + c.text, "s.txt", error));
        // Finding the name at position 0 means the message starts with the script's name, as
        // passed to the parser.
        EXPECT_EQ(error.rfind("s.txt:", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(InputScript, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(LoadInputScript("/nonexistent/dir/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/dir/script.txt"), std::string::npos);
}

// Records what a script does, frame by frame.
class Recorder : public ScriptActions {
public:
    struct Event {
        int frame;
        std::string what;
        glm::vec2 at{0.0f};
    };
    // With this size fractions turn into round pixels: 0.5 0.8 becomes (250, 800).
    glm::vec2 WindowSize() const override { return {500, 1000}; }
    void Pointer(engine::TouchPhase phase, glm::vec2 p) override {
        // Indexed by the phase's numeric value, so the names must stay in the order of the
        // TouchPhase enumerators.
        const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
        events.push_back({frame, names[int(phase)], p});
    }
    void KeyChange(engine::Key key, bool down) override {
        events.push_back({frame, std::string(down ? "down " : "up ") + std::to_string(int(key))});
    }
    void Look(float yaw, float pitch) override { events.push_back({frame, "look", {yaw, pitch}}); }
    std::optional<glm::vec2> WidgetCentre(const std::string& name, std::string& why) const override {
        auto it = widgets.find(name);
        if (it == widgets.end()) {
            why = "no active widget has that name";
            return std::nullopt;
        }
        return it->second;
    }
    // Answers from the same map as WidgetCentre, so one entry makes a name both active and
    // pressable.
    bool ObjectActive(const std::string& name) const override { return widgets.contains(name); }
    bool TextShown(const std::string& text, const std::optional<engine::Color>& color) const override {
        auto it = texts.find(text);
        if (it == texts.end()) return false;
        // Without a colour the text alone decides. With one, each channel may differ by 2/255,
        // since a colour read from two hex digits and one written as a rounded decimal are seldom
        // equal: 43 hex is 0.2627, the row's red 0.263.
        return !color || (std::abs(color->r - it->second.r) <= 2.0f / 255 &&
                          std::abs(color->g - it->second.g) <= 2.0f / 255 &&
                          std::abs(color->b - it->second.b) <= 2.0f / 255);
    }
    void PlaceWindow(glm::ivec2 at) override { events.push_back({frame, "place", glm::vec2(at)}); }
    void Screenshot(const std::string& path) override { events.push_back({frame, "screenshot " + path}); }
    void QuitGame() override { events.push_back({frame, "quit"}); }

    // Runs the player at 60 frames a second until it finishes or frames run out.
    void Play(ScriptPlayer& player, int maxFrames) {
        for (frame = 0; frame < maxFrames && !player.finished(); ++frame) {
            // Added before the player advances, so a waiting step can see them in this very frame.
            // The default of -1 matches no frame, and they stay absent.
            if (frame == appearAtFrame) {
                widgets["Later"] = {1, 2};
                texts["Guest"] = {0.263f, 0.627f, 0.278f, 1}; // a row in the second player's green
            }
            player.Advance(frame / 60.0, *this);
        }
    }

    std::map<std::string, glm::vec2> widgets{{"Play", {250, 600}}};
    std::map<std::string, engine::Color> texts;
    int appearAtFrame = -1;
    int frame = 0;
    std::vector<Event> events;
};

// The script is named t.txt here, which is the name the expected failure messages begin with.
ScriptPlayer PlayerFor(const std::string& text) {
    std::string error;
    auto script = ParseInputScript(text, "t.txt", error);
    EXPECT_TRUE(script) << error;
    return ScriptPlayer(*script);
}

TEST(ScriptPlayer, DragMovesOverItsTimeThenLifts) {
    Recorder r;
    // 0.095 s is 5.7 frames, so the end falls between two frames: at frame 5 (0.083 s) the drag
    // still runs, at frame 6 (0.1 s) it is over.
    auto player = PlayerFor("drag 0.5 0.8 0.5 0.4 0.095");
    r.Play(player, 100);
    ASSERT_TRUE(player.finished());
    ASSERT_GE(r.events.size(), 4u);
    EXPECT_EQ(r.events.front().what, "began");
    EXPECT_EQ(r.events.front().at, glm::vec2(250, 800));
    EXPECT_EQ(r.events.back().what, "ended");
    EXPECT_EQ(r.events.back().at, glm::vec2(250, 400));
    // Just under 0.1 s at 60 frames a second: the finger lifts six frames after it touched.
    EXPECT_EQ(r.events.back().frame - r.events.front().frame, 6);
    for (size_t i = 1; i + 1 < r.events.size(); ++i) {
        EXPECT_EQ(r.events[i].what, "moved");
        EXPECT_LE(r.events[i].at.y, r.events[i - 1].at.y); // monotonic towards the end point
    }
}

TEST(ScriptPlayer, StepsRunInOrderAndWaitsHoldTheRest) {
    Recorder r;
    auto player =
        PlayerFor("press Play\nhold d 0.49\nlook 10 -5\nwait 0.26\ntap 0 0\nscreenshot a.png\nquit\n");
    r.Play(player, 200);
    ASSERT_TRUE(player.finished());
    EXPECT_FALSE(player.failed());
    std::vector<std::pair<int, std::string>> got;
    for (const auto& e : r.events)
        got.emplace_back(e.frame, e.what);
    const std::string keyD = std::to_string(int(engine::Key::D));
    // A press or tap lifts one frame after it touches, and the next step starts in the frame where
    // the last one ends. The hold runs from frame 1 for 0.49 s (29.4 frames) and ends at 31; the
    // wait of 0.26 s (15.6 frames) ends at 47. Look, screenshot and quit take no time, so they
    // share a frame with their neighbours.
    const std::vector<std::pair<int, std::string>> want{
        {0, "began"},  {1, "ended"},  {1, "down " + keyD},      {31, "up " + keyD}, {31, "look"},
        {47, "began"}, {48, "ended"}, {48, "screenshot a.png"}, {48, "quit"}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(r.events[0].at, glm::vec2(250, 600)); // the press lands on the widget's centre
}

TEST(ScriptPlayer, FailuresStopTheScriptWithTheirLine) {
    struct Case {
        const char* text;
        int appearAtFrame;
        bool fails;
        const char* message;
    };
    // Frame 30 is 0.5 s, inside the 1 s time-out, so what appears then is found. The red E53935
    // still fails, as the text is there but in green. Each case ends with a tap, which leaves
    // events only if the script got that far.
    const Case cases[] = {
        {"wait 0.1\npress Missing\ntap 0 0", -1, true,
         "t.txt:2: cannot press 'Missing': no active widget has that name"},
        {"waitfor Later 1\ntap 0 0", -1, true, "t.txt:1: 'Later' did not appear within 1 s"},
        {"waitfor Later 1\ntap 0 0", 30, false, ""},
        {"waittext Guest rgb:43A047 1\ntap 0 0", 30, false, ""},
        {"waittext Guest 1\ntap 0 0", 30, false, ""},
        {"waittext Guest rgb:E53935 1\ntap 0 0", 30, true,
         "t.txt:1: no text 'Guest' in that colour was shown within 1 s"},
        {"waittext Guest 1\ntap 0 0", -1, true, "t.txt:1: no text 'Guest' was shown within 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Recorder r;
        r.appearAtFrame = c.appearAtFrame;
        auto player = PlayerFor(c.text);
        // 200 frames are over 3 s, enough for the 1 s time-outs to run out.
        r.Play(player, 200);
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(player.failed(), c.fails);
        EXPECT_EQ(player.failure(), c.message);
        // A failed script does nothing after the failing step.
        EXPECT_EQ(r.events.empty(), c.fails);
    }
}

} // namespace
} // namespace dribbix::play
