/*
 * Turns one window into a phone held in a simulated room and drives the game inside it, frame by
 * frame. Mouse, keyboard and script input meet in the same pointer, key and look methods, which
 * feed the engine's input and the phone's own movement. Each frame then passes the phone's pose to
 * the AR service, steps the engine, updates sound and effects, draws the room with the game over
 * it, and saves due pictures before the window is presented. Start has to succeed before the first
 * Frame, and Finish turns the recorded times into figures once Frame has returned false.
 */
#include "apps/play/DesktopGame.h"

#include "apps/play/AudioOutput.h"
#include "apps/play/Gl.h"
#include "apps/play/OtherPhones.h"
#include "apps/play/PlayWindow.h"
#include "apps/play/RoomStage.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widgets.h"
#include "game/ar/PlaneVisualizer.h"
#include "game/ar/PointCloudDisplay.h"
#include "platform/desktop/ads/DesktopFirstAdNetwork.h"
#include "platform/desktop/ads/DesktopSecondAdNetwork.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/desktop/device/DesktopDevice.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <imgui.h>
#include <thread>

namespace dribbix::play {
namespace {

// A scripted run steps the game by a fixed time, so it replays the same on any machine.
constexpr float SCRIPT_FRAME_SECONDS = 1.0f / 60.0f;
// A phone of 1080 pixels across reports this density; the window scales it with its width.
constexpr float PHONE_DPI = 480.0f;
constexpr float PHONE_WIDTH = 1080.0f;
// The room has no ceiling solid; the clear colour stands in for it.
const engine::Color CAMERA_FEED_BACKGROUND{0.74f, 0.75f, 0.77f, 1};
// The phone keeps this far from the walls, metres.
constexpr float WALL_MARGIN = 0.4f;
// Smoke nearer the camera than this covers the view, metres.
constexpr float SMOKE_REACH = 1.5f;
// Without a --quality, every run of this many frames at high quality is timed (the menu is cheaper to
// draw than a round); a median slower than a 60 Hz display's frame turns shadows and soft corners off.
constexpr int64_t QUALITY_TIMED_FRAMES = 120;
constexpr double QUALITY_FRAME_BUDGET_MS = 1000.0 / 60.0;

// Null when the AR service is absent or is another implementation, so callers test the result
// before using it.
platform::SimulatedARTrackingService* SimulatedAr(const engine::Engine& engine) {
    return dynamic_cast<platform::SimulatedARTrackingService*>(engine.Service<platform::ARTrackingService>());
}

// Maps by keycode, not by physical key position, so W, A, S and D follow the user's keyboard
// layout. A key without a mapping gives no value, and HandleEvent then drops the event.
std::optional<engine::Key> KeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return engine::Key::Back;
    case SDLK_RETURN:
        return engine::Key::Enter;
    case SDLK_SPACE:
        return engine::Key::Space;
    case SDLK_UP:
        return engine::Key::Up;
    case SDLK_DOWN:
        return engine::Key::Down;
    case SDLK_LEFT:
        return engine::Key::Left;
    case SDLK_RIGHT:
        return engine::Key::Right;
    case SDLK_w:
        return engine::Key::W;
    case SDLK_a:
        return engine::Key::A;
    case SDLK_s:
        return engine::Key::S;
    case SDLK_d:
        return engine::Key::D;
    case SDLK_q:
        return engine::Key::Q;
    case SDLK_e:
        return engine::Key::E;
    case SDLK_F3:
        return engine::Key::F3;
    case SDLK_F11:
        return engine::Key::F11;
    default:
        return std::nullopt;
    }
}

// Takes a copy because sorting would destroy the time order that ChooseQuality needs to pick the
// latest frames. An even count averages the two middle values: {10, 20, 40} gives 20 and {10, 20}
// gives 15. An empty list gives 0, which is what Finish reports for a run without frames.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MsBetween(DesktopGame::Clock::time_point a, DesktopGame::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

// Members are initialised in the order the header declares them, so textures_ has to stay declared
// before painter_, and engine_ before pointer_.
DesktopGame::DesktopGame(engine::Engine& engine, PlayWindow& window, AudioOutput& audio,
                         const PlayOptions& options, std::optional<InputScript> script,
                         Clock::time_point launchedAt)
    : engine_(engine), window_(window), audio_(audio), options_(options), launchedAt_(launchedAt),
      painter_(textures_, window.fonts()) {
    if (script) script_.emplace(std::move(*script));
    // The callback holds this object's address, so it must not outlive the object; the destructor
    // clears it.
    engine_.System<engine::FrameCapture>().source = [this] { return window_.ReadPixels(); };
}

// The engine is only borrowed and can live on after this object. A capture source left in place
// would then read pixels through a dangling pointer.
DesktopGame::~DesktopGame() {
    if (auto* capture = engine_.FindSystem<engine::FrameCapture>()) capture->source = nullptr;
}

glm::vec2 DesktopGame::WindowSize() const {
    return glm::vec2(window_.windowSize());
}

// Converts window units, y down, into drawable pixels, y up, as the router is given them. The two
// sizes differ on high-density displays: with a 540x960 window and a 1080x1920 drawable, a press
// at (100, 200) becomes pixel (200, 400) and is routed as (200, 1520). A window of zero size skips
// the scaling to avoid dividing by zero.
void DesktopGame::Pointer(engine::TouchPhase phase, glm::vec2 windowPixel) {
    const glm::vec2 window = WindowSize();
    const glm::vec2 drawable = glm::vec2(window_.drawableSize());
    const glm::vec2 pixel = window.x > 0 && window.y > 0 ? windowPixel * drawable / window : windowPixel;
    // The video covers the game: a press there only reaches its close control.
    if (VideoShowing()) {
        // The close box comes from the last DrawOverlays and is tested against the pixel before y
        // is flipped. Only the release closes the video; the other phases are swallowed.
        if (phase == engine::TouchPhase::Ended && videoClose_.Contains(pixel)) CloseVideo();
        return;
    }
    pointer_.Pointer(phase, {pixel.x, drawable.y - pixel.y});
}

// F3 and F11 act here on the press and are still passed on to the game. Back is different: while a
// video shows, its press closes the video and stops here, so the game behind does not also react
// to it.
void DesktopGame::KeyChange(engine::Key key, bool down) {
    if (down && key == engine::Key::F3) showStats_ = !showStats_;
    if (down && key == engine::Key::F11) window_.ToggleFullScreen();
    if (down && key == engine::Key::Back && VideoShowing()) {
        CloseVideo();
        return;
    }
    auto& input = engine_.System<engine::Input>();
    if (down)
        input.QueueKeyDown(key);
    else
        input.QueueKeyUp(key);
    // The same key also goes to the phone mover, whose held keys are applied by Update on each
    // frame.
    phone_.SetKey(key, down);
}

void DesktopGame::Look(float yawDegrees, float pitchDegrees) {
    phone_.Look(yawDegrees, pitchDegrees);
}

// The inverse of Pointer's conversion, so a script can feed the result straight back as a press.
// With the same sizes, a tap point at (200, 1520) flips to (200, 400) and scales to (100, 200). On
// failure the result is empty and the reason is left in why.
std::optional<glm::vec2> DesktopGame::WidgetCentre(const std::string& name, std::string& why) const {
    const engine::GameObject* object = engine_.Find(name);
    if (!object) {
        why = "no active widget has that name";
        return std::nullopt;
    }
    const std::optional<glm::vec2> screen = engine::TapPoint(engine_, *object, why);
    if (!screen) return std::nullopt;
    const glm::vec2 drawable = glm::vec2(window_.drawableSize());
    const glm::vec2 window = WindowSize();
    const glm::vec2 centre(screen->x, drawable.y - screen->y);
    return drawable.x > 0 && drawable.y > 0 ? centre * window / drawable : centre;
}

// Only queues the path, because the current frame has not been drawn when the script runs. An
// absolute path replaces the screenshot folder when the two are joined; a relative one is placed
// under it.
void DesktopGame::Screenshot(const std::string& path) {
    scriptShots_.push_back(options_.screenshotFolder.empty()
                               ? path
                               : (std::filesystem::path(options_.screenshotFolder) / path).string());
}

bool DesktopGame::ObjectActive(const std::string& name) const {
    return engine_.Find(name) != nullptr;
}

bool DesktopGame::TextShown(const std::string& text, const std::optional<engine::Color>& color) const {
    constexpr float CHANNEL_TOLERANCE = 2.0f / 255.0f;
    for (const engine::Text* widget : engine_.FindObjectsOfType<engine::Text>()) {
        if (!widget->enabled() || widget->text != text) continue;
        if (!color) return true;
        const engine::Color& c = widget->color;
        if (std::abs(c.r - color->r) <= CHANNEL_TOLERANCE && std::abs(c.g - color->g) <= CHANNEL_TOLERANCE &&
            std::abs(c.b - color->b) <= CHANNEL_TOLERANCE)
            return true;
    }
    return false;
}

void DesktopGame::PlaceWindow(glm::ivec2 topLeft) {
    window_.PlaceAt(topLeft);
}

// Asks both ad networks, since either can have a video up. A network that is not the desktop
// implementation casts to null and counts as showing nothing.
bool DesktopGame::VideoShowing() const {
    if (auto* first =
            dynamic_cast<platform::DesktopFirstAdNetwork*>(engine_.Service<platform::FirstAdNetwork>()))
        if (first->video()) return true;
    if (auto* second =
            dynamic_cast<platform::DesktopSecondAdNetwork*>(engine_.Service<platform::SecondAdNetwork>()))
        if (second->video()) return true;
    return false;
}

void DesktopGame::CloseVideo() {
    if (auto* first =
            dynamic_cast<platform::DesktopFirstAdNetwork*>(engine_.Service<platform::FirstAdNetwork>()))
        if (first->video()) first->Close();
    if (auto* second =
            dynamic_cast<platform::DesktopSecondAdNetwork*>(engine_.Service<platform::SecondAdNetwork>()))
        if (second->video()) second->Close();
}

void DesktopGame::HandleEvent(const SDL_Event& event) {
    auto* device = dynamic_cast<platform::DesktopDevice*>(engine_.Service<platform::Device>());
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Held keys make the system send repeated key-down events. Dropping them keeps one press
        // per hold; otherwise holding F3 would flip the statistics on and off.
        if (event.key.repeat) break;
        if (auto key = KeyOf(event.key.keysym.sym)) KeyChange(*key, event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT)
            Pointer(down ? engine::TouchPhase::Began : engine::TouchPhase::Ended,
                    {float(event.button.x), float(event.button.y)});
        if (event.button.button == SDL_BUTTON_RIGHT) rightDrag_ = down;
        break;
    }
    case SDL_MOUSEMOTION:
        // The motion event carries the buttons held, so a touch is moved only while the left
        // button is down. Turning the phone is tested separately, and both can happen in one
        // event.
        if (event.motion.state & SDL_BUTTON_LMASK)
            Pointer(engine::TouchPhase::Moved, {float(event.motion.x), float(event.motion.y)});
        // Mouse y grows downwards while a positive pitch looks up, hence the minus sign on the
        // vertical movement.
        if (rightDrag_)
            phone_.Look(float(event.motion.xrel) * PhoneMover::DEGREES_PER_PIXEL,
                        -float(event.motion.yrel) * PhoneMover::DEGREES_PER_PIXEL);
        break;
    case SDL_WINDOWEVENT:
        // A scripted run replays the same wherever the desktop's focus goes.
        if (script_) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Once focus is gone, the key and button releases may go to another window. Held keys,
            // the touch in progress and the right drag are dropped here, or the phone could go on
            // walking or turning by itself.
            phone_.ReleaseKeys();
            pointer_.Cancel();
            rightDrag_ = false;
            if (device) device->SetWindowFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (device) device->SetWindowFocus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (device) device->SetWindowMinimised(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (device) device->SetWindowMinimised(false);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Runs after the events and before the logic, so the game sees a resized window in the same frame.
// The density follows the width to keep sizes in proportion: 540 pixels across gives 480 * 540 /
// 1080 = 240. An empty drawable leaves the previous values, so the game does not see a screen of
// zero size.
void DesktopGame::SyncScreen() {
    const glm::ivec2 size = window_.drawableSize();
    engine::Screen& screen = engine_.screen();
    if (size.x <= 0 || size.y <= 0) return;
    screen.width = size.x;
    screen.height = size.y;
    screen.dpi = PHONE_DPI * float(size.x) / PHONE_WIDTH;
    screen.safeArea = {0, 0, float(size.x), float(size.y)};
}

const engine::Camera* DesktopGame::GameCamera() const {
    // The AR camera is the one the game tags; otherwise the first camera that is not only an
    // interface canvas's.
    const auto cameras = engine_.FindObjectsOfType<engine::Camera>();
    for (const engine::Camera* c : cameras)
        if (c->enabled() && c->gameObject().tag == "ARCamera") return c;
    for (const engine::Camera* c : cameras) {
        if (!c->enabled()) continue;
        bool canvasOnly = false;
        for (const engine::Canvas* canvas : engine_.FindObjectsOfType<engine::Canvas>())
            if (canvas->worldCamera.get() == c) canvasOnly = true;
        if (!canvasOnly) return c;
    }
    return nullptr;
}

// Called after the phone has moved and before the engine steps, so the AR service has this frame's
// pose when the game asks for it. Without a simulated service nothing changes, and room_ stays as
// it was.
void DesktopGame::PlacePhone() {
    auto* ar = SimulatedAr(engine_);
    if (!ar) return;
    // The address alone tells whether the room is a new one. roomSource_ is only compared, never
    // read through.
    if (&ar->room() != roomSource_) {
        // A new room: the phone starts where the service put it, and stays inside the walls.
        room_ = std::make_unique<RoomStage>(ar->room());
        roomSource_ = &ar->room();
        const platform::Pose start = ar->devicePose();
        const glm::vec3 forward = start.rotation * glm::vec3(0, 0, 1);
        phone_.position = start.position;
        // A forward of (0, 0, 1) gives yaw 0 and (1, 0, 0) gives yaw 90. The clamp below matters
        // because rounding can push forward.y just past 1, where asin returns NaN and would spoil
        // the pose.
        phone_.yaw = glm::degrees(std::atan2(forward.x, forward.z));
        phone_.pitch = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
        // The bounds shrink by the margin on each side: a floor from -3 to 3 leaves the phone -2.6
        // to 2.6.
        phone_.boundsMin = room_->floorMin() + glm::vec2(WALL_MARGIN);
        phone_.boundsMax = room_->floorMax() - glm::vec2(WALL_MARGIN);
    }
    ar->SetDevicePose({phone_.position, phone_.rotation()});
}

// Takes the strongest puff rather than the sum, so many faint ones do not add up to a blocked
// view. A puff 0.75 m away with alpha 0.8 gives (1 - 0.75 / 1.5) * 0.8 = 0.4; at 1.5 m or farther
// it adds nothing. Puffs are recognised by the object name "Smoke", so renaming those objects
// would switch the effect off.
float DesktopGame::SmokeInView(const engine::Camera* camera) const {
    if (!camera) return 0;
    float strength = 0;
    for (const engine::ShapeRenderer* shape : engine_.FindObjectsOfType<engine::ShapeRenderer>()) {
        if (!shape->visible || !shape->enabled() || shape->gameObject().name() != "Smoke") continue;
        const float distance = glm::distance(shape->transform().position(), camera->transform().position());
        strength = std::max(strength, std::clamp(1.0f - distance / SMOKE_REACH, 0.0f, 1.0f) * shape->color.a);
    }
    return strength;
}

void DesktopGame::Draw(float dt) {
    window_.BeginFrame();
    const glm::ivec2 size = window_.drawableSize();
    renderer_.Clear(CAMERA_FEED_BACKGROUND);

    // What the game's camera sees, gathered first: its objects cast shadows into the room too.
    const engine::Camera* camera = GameCamera();
    RenderView view;
    if (camera) {
        view.viewportHeight = float(size.y);
        view.view = camera->ViewMatrix();
        view.projection = camera->ProjectionMatrix();
        view.eye = camera->transform().position();
        view.cullingMask = camera->cullingMask;
        view.fieldOfView = camera->fieldOfView;
        renderer_.CollectObjects(engine_, view, OtherPhoneSolids(engine_, view.eye));
    } else {
        renderer_.CollectObjects(engine_, view, {});
    }

    // The camera picture: the room from the phone, under everything the game draws. Both cameras are
    // the phone's: the game's world lies in the room as the one view lies against the other.
    if (room_) {
        const float fov = SimulatedAr(engine_) ? SimulatedAr(engine_)->verticalFieldOfView() : 60.0f;
        const RenderView roomView = RoomStage::ViewFrom(phone_.position, phone_.rotation(), fov, size);
        // The matrix carries the game's world into the room's: the game view takes a point into
        // the shared camera's space, and the inverse room view takes it from there into the room.
        // When both views are equal it is the identity.
        renderer_.CastShadows(&room_->solids(),
                              camera ? glm::inverse(roomView.view) * view.view : glm::mat4(1.0f));
        room_->Draw(renderer_, roomView);
        // The room is only a backdrop. Without clearing its depth, a wall or piece of furniture
        // nearer than a game object would hide that object.
        renderer_.ClearDepth();
    } else {
        renderer_.CastShadows(nullptr, glm::mat4(1.0f));
    }

    // Canvases drawn through a camera lie under that camera's objects; overlays lie over everything.
    std::vector<engine::UiElement> elements = engine::CollectUiElements(engine_);
    // Splits the list in two at the first overlay, which relies on the elements of camera canvases
    // coming before those of overlays. With no overlay the split is the end, and the later pass
    // draws no elements from the list.
    const auto firstOverlay = std::find_if(elements.begin(), elements.end(), [](const engine::UiElement& e) {
        return engine::DrawnAsOverlay(*e.canvas);
    });
    painter_.BeginFrame(engine_, pointer_.pressed());
    viewfinder_.Update(engine_);
    // This iterator points into elements, so the list must not change until both passes are done.
    const auto viewfinderAt = viewfinder_.Place(elements);
    // Elements in order, with the camera picture beneath the scanner panel when it lies among them.
    using Elements = std::vector<engine::UiElement>;
    // Called once for each interface pass. The range test lets only the pass that contains the
    // scanner panel draw the camera picture, between the elements before the panel and the panel
    // itself.
    auto drawElements = [&](Elements::const_iterator first, Elements::const_iterator last) {
        if (viewfinderAt >= first && viewfinderAt < last) {
            painter_.Draw(engine_, Elements(first, viewfinderAt), window_.UiList());
            viewfinder_.Draw(window_.UiList(), glm::vec2(size));
            first = viewfinderAt;
        }
        painter_.Draw(engine_, Elements(first, last), window_.UiList());
    };
    if (firstOverlay != elements.begin()) {
        // This pass takes the frame's time and the overlay pass then gets 0, so interface time
        // advances once per frame. When no canvas is drawn through a camera, this pass is skipped
        // and the overlay pass gets the time.
        window_.BeginUi(dt);
        drawElements(elements.begin(), firstOverlay);
        window_.EndUi();
        dt = 0; // the second interface pass of the frame
    }

    if (camera) {
        // What the AR session found, while its visualisers exist.
        std::vector<PlaneDrawing> planes;
        for (const game::PlaneVisualizer* v : engine_.FindObjectsOfType<game::PlaneVisualizer>())
            for (const game::PlaneOutline& o : v->outlines())
                planes.push_back({o.corners, o.normal});
        renderer_.DrawPlanes(planes, view);
        // The point size grows with the picture but stays at 3 or more: a height of 1920 gives
        // 6.4, a height of 600 gives 3.
        for (const game::PointCloudDisplay* d : engine_.FindObjectsOfType<game::PointCloudDisplay>())
            renderer_.DrawPoints(d->points(), view, {1.0f, 0.85f, 0.2f, 0.9f},
                                 std::max(3.0f, size.y / 300.0f));
        renderer_.DrawObjects(view);
        renderer_.DrawParticles(particles_.particles(), view);
    }

    window_.BeginUi(dt);
    feedback_.Draw(window_.UiList(), window_.fonts(), engine_, GameCamera(), glm::vec2(size));
    drawElements(firstOverlay, elements.end());
    painter_.DrawLeaving(engine_, window_.UiList());
    DrawOverlays();
    window_.EndUi();
}

// Needs an open interface pass, since it draws into ImGui's foreground list; Draw calls it just
// before the last EndUi.
void DesktopGame::DrawOverlays() {
    const glm::vec2 screen = glm::vec2(window_.drawableSize());
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    if (const float smoke = SmokeInView(GameCamera()); smoke > 0)
        DrawSmoke(list, screen, smoke, engine_.time().time);
    // Cleared on every drawn frame, so no close area from an earlier video remains once it has
    // gone.
    videoClose_ = {};
    const platform::AdVideoView* shown = nullptr;
    std::optional<platform::AdVideoView> first, second;
    if (auto* n = dynamic_cast<platform::DesktopFirstAdNetwork*>(engine_.Service<platform::FirstAdNetwork>()))
        first = n->video();
    if (auto* n =
            dynamic_cast<platform::DesktopSecondAdNetwork*>(engine_.Service<platform::SecondAdNetwork>()))
        second = n->video();
    // One video is drawn at a time, and the first network's wins if both have one. shown points
    // into the two optionals above, so they must stay in scope until it has been used.
    if (first)
        shown = &*first;
    else if (second)
        shown = &*second;
    if (shown)
        videoClose_ = DrawAdVideo(list, window_.font(), screen, shown->remainingSeconds, shown->canClose,
                                  engine_.time().time);
    if (auto* device = dynamic_cast<platform::DesktopDevice*>(engine_.Service<platform::Device>()))
        DrawToast(list, window_.font(), screen, device->toast());
    if (showStats_) DrawFrameStats(stats_);
}

// Must run before Present, because the back buffer's contents are not guaranteed after the swap.
// The swap of lists empties the script's queue, and one read of the pixels serves every path due
// on this frame.
void DesktopGame::WriteScreenshots() {
    std::vector<std::string> paths;
    paths.swap(scriptShots_);
    for (const ScreenshotRequest& r : options_.screenshots)
        if (r.frame == frame_) paths.push_back(r.path);
    if (paths.empty()) return;
    const engine::RgbImage image = window_.ReadPixels();
    for (const std::string& path : paths) {
        if (engine::WritePng(image, path))
            engine::Log::Info("Screenshot of frame " + std::to_string(frame_) + " written to " + path);
        else
            screenshotFailed_ = true;
    }
}

// Goes one way only: once quality is low it stays low. The times judged leave out presenting and
// the pacing sleep, so a game held to 30 frames a second is not taken for a slow one. A median of
// 14 ms keeps the shadows; 21 ms is over the 16.7 ms budget and drops them.
void DesktopGame::ChooseQuality() {
    if (renderer_.quality() == SceneQuality::Low || frameMs_.size() < size_t(QUALITY_TIMED_FRAMES)) return;
    const double median = Median(std::vector<double>(frameMs_.end() - QUALITY_TIMED_FRAMES, frameMs_.end()));
    if (median <= QUALITY_FRAME_BUDGET_MS) return;
    std::string error;
    if (renderer_.SetQuality(SceneQuality::Low, error))
        engine::Log::Info("Scene quality low: the median frame took " +
                          std::to_string(int(std::lround(median))) +
                          " ms with shadows (use --quality high to keep them)");
    else
        engine::Log::Warning("Cannot draw the scene at low quality: " + error);
}

int DesktopGame::Run() {
    if (!Start()) return 1;
    while (Frame()) {
    }
    return Finish();
}

bool DesktopGame::Start() {
    std::string error;
    if (!renderer_.Init(options_.highQuality.value_or(true) ? SceneQuality::High : SceneQuality::Low,
                        error)) {
        engine::Log::Error("Cannot draw the scene: " + error);
        return false;
    }
    // Both clocks start after the renderer is ready, so its setup time does not appear in the
    // first frame's step or in the first frame-rate second.
    previous_ = secondStart_ = Clock::now();
    return true;
}

bool DesktopGame::Frame() {
    if (quit_ || engine_.quitRequested()) return false;
    const Clock::time_point frameStart = Clock::now();
    const float realDt = float(std::chrono::duration<double>(frameStart - previous_).count());
    previous_ = frameStart;
    // The fixed step drives the phone, the game and the bots. Draw is given the real time instead,
    // so interface time follows the clock even in a scripted run.
    const float dt = script_ ? SCRIPT_FRAME_SECONDS : realDt;

    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    if (quit_) return false;
    SyncScreen();

    // Logic: the script's input for this frame, the phone's walk, one engine frame, the sound.
    if (script_) {
        // The script is clocked by the engine's time, not the wall clock, so fixed steps bring its
        // actions on the same frames each run. A failure lets the current frame finish; the next
        // call to Frame ends the loop and Finish returns 1.
        script_->Advance(engine_.time().time, *this);
        if (script_->failed()) {
            engine::Log::Error("Script stopped: " + script_->failure());
            quit_ = true;
        }
    }
    phone_.Update(dt);
    PlacePhone();
    auto* device = dynamic_cast<platform::DesktopDevice*>(engine_.Service<platform::Device>());
    const bool paused = device && device->gamePaused();
    // A pause holds the bots along with the player, because afterStep is skipped too. The phone's
    // movement, the sound and the drawing go on.
    if (!paused) {
        engine_.Step(dt);
        if (afterStep) afterStep(dt);
    }
    if (audio_.open()) {
        mixer_.Sync(engine_);
        audio_.Feed(mixer_);
    }
    // Without a step the engine's delta still holds the last frame's value, so a pause has to pass
    // 0 explicitly or the particles would keep moving.
    particles_.Update(engine_, paused ? 0.0f : engine_.time().deltaTime);
    feedback_.Update(engine_, GameCamera(), glm::vec2(window_.drawableSize()));
    const Clock::time_point logicEnd = Clock::now();

    // Drawing, timed until the picture is finished; writing screenshots and waiting for the
    // display are not part of it.
    const glm::ivec2 size = window_.drawableSize();
    // Counted before drawing, so the first frame is number 1 for screenshot requests. Frames that
    // are not drawn count as well, so a frame limit is still reached while the drawable is empty.
    ++frame_;
    const bool drawn = size.x > 0 && size.y > 0;
    if (drawn) {
        Draw(realDt);
        // OpenGL calls can return before the graphics card has done the work. Without waiting
        // here, the draw time would cover little more than handing over the commands.
        glFinish();
    }
    const Clock::time_point drawEnd = Clock::now();
    if (drawn) {
        WriteScreenshots();
        window_.Present();
    }
    // The game's frame rate (30 on a phone, to spare its battery), not the display's or the machine's.
    if (const int fps = PacedFrameRate(options_, engine_.time().targetFrameRate, script_.has_value());
        fps > 0)
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(1.0 / fps)));

    stats_.logicMs = float(MsBetween(frameStart, logicEnd));
    stats_.drawMs = float(MsBetween(logicEnd, drawEnd));
    stats_.frameMs = float(MsBetween(frameStart, drawEnd));
    const std::vector<engine::GameObject*> objects = engine_.AllObjects();
    stats_.objects = int(std::count_if(objects.begin(), objects.end(),
                                       [](const engine::GameObject* o) { return o->activeInHierarchy(); }));
    stats_.shapes = renderer_.lastObjectCount();
    stats_.particles = int(particles_.particles().size());
    stats_.voices = int(mixer_.voiceCount());
    stats_.scene = engine_.activeSceneName();
    stats_.sound = audio_.open();
    // Frames a second over the last whole second; until one has passed, from this frame alone.
    ++framesThisSecond_;
    // Divides by the time that really passed, as a second seldom ends exactly on a frame: 31
    // frames in 1033 ms give 30.0.
    if (MsBetween(secondStart_, drawEnd) >= 1000) {
        stats_.fps = float(framesThisSecond_ * 1000.0 / MsBetween(secondStart_, drawEnd));
        framesThisSecond_ = 0;
        secondStart_ = drawEnd;
    } else if (stats_.fps == 0 && stats_.frameMs > 0) {
        stats_.fps = 1000.0f / stats_.frameMs;
    }
    frameMs_.push_back(stats_.frameMs);
    logicMs_.push_back(stats_.logicMs);
    drawMs_.push_back(stats_.drawMs);
    if (figures_.menuAfterMs < 0 && engine_.activeSceneName() == "Menu")
        figures_.menuAfterMs = MsBetween(launchedAt_, drawEnd);
    // Runs on frames 120, 240 and so on, and only when the player has not chosen a quality, so an
    // explicit choice is never overridden.
    if (!options_.highQuality && frame_ % QUALITY_TIMED_FRAMES == 0) ChooseQuality();

    // A script that has run out leaves the window to the player, unless the frames are limited.
    return !(options_.frames > 0 && frame_ >= options_.frames);
}

// The medians are filled in only here, so figures() is complete only after this call.
int DesktopGame::Finish() {
    figures_.frames = frame_;
    figures_.medianFrameMs = Median(frameMs_);
    figures_.medianLogicMs = Median(logicMs_);
    figures_.medianDrawMs = Median(drawMs_);
    if (script_ && script_->failed()) return 1;
    return screenshotFailed_ ? 1 : 0;
}

} // namespace dribbix::play
