#include "engine/input/Gestures.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Gestures::Gestures(Engine& engine) : engine_(engine) {
    touchConnection_ = engine.System<Input>().touchEvent.Connect([this](const Touch& t) { OnTouch(t); });
}

std::shared_ptr<SwipeRecognizer> Gestures::AddSwipe() {
    auto recognizer = std::make_shared<SwipeRecognizer>();
    swipes_.push_back(recognizer);
    return recognizer;
}

std::shared_ptr<PanRecognizer> Gestures::AddPan() {
    auto recognizer = std::make_shared<PanRecognizer>();
    pans_.push_back(recognizer);
    return recognizer;
}

void Gestures::Remove(const std::shared_ptr<SwipeRecognizer>& recognizer) {
    if (!recognizer || std::erase(swipes_, recognizer) == 0) return;
    recognizer->registered_ = false;
}

void Gestures::Remove(const std::shared_ptr<PanRecognizer>& recognizer) {
    if (!recognizer || std::erase(pans_, recognizer) == 0) return;
    recognizer->registered_ = false;
}

void Gestures::OnTouch(const Touch& touch) {
    // Copies: a callback may add or remove recognisers, itself included; the copy keeps each one alive
    // until its turn is over, and one removed before its turn is skipped.
    const auto swipes = swipes_;
    for (const auto& r : swipes)
        if (r->registered_) r->OnTouch(engine_, touch);
    const auto pans = pans_;
    for (const auto& r : pans)
        if (r->registered_) r->OnTouch(engine_, touch);
}

} // namespace engine
