#pragma once
// Gesture recognisers fed by Input's touch events, in arrival order, at the start of each frame.
// Recognisers may be added and removed at any time, also from inside their own callbacks; one added
// while a finger is down ignores that touch.
#include "engine/core/EngineSystem.h"
#include "engine/core/Signal.h"
#include "engine/input/PanRecognizer.h"
#include "engine/input/ScreenUnits.h"
#include "engine/input/SwipeRecognizer.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;
struct Touch;

/// The recognisers of an Engine: Engine::System<Gestures>().
class Gestures : public EngineSystem {
public:
    explicit Gestures(Engine& engine);
    std::shared_ptr<SwipeRecognizer> AddSwipe();
    std::shared_ptr<PanRecognizer> AddPan();
    /// Stops the recogniser; no callback of it runs afterwards. Unknown or null: nothing happens.
    void Remove(const std::shared_ptr<SwipeRecognizer>& recognizer);
    void Remove(const std::shared_ptr<PanRecognizer>& recognizer);

private:
    void OnTouch(const Touch& touch);

    Engine& engine_;
    std::vector<std::shared_ptr<SwipeRecognizer>> swipes_;
    std::vector<std::shared_ptr<PanRecognizer>> pans_;
    Connection touchConnection_;
};

} // namespace engine
