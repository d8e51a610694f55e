#pragma once
// The rating panel: asks whether the player likes the game. The rate button opens the store page and
// the "not really" button the contact e-mail; both settle the prompt for good. "Later" only closes the
// panel, so it asks again after the next 45 minutes of play.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

#include <vector>

namespace engine {
class Button;
class Engine;
class GameObject;
} // namespace engine

namespace game {

class RateUsController;

class RateUsPanel : public engine::Component {
public:
    /// Localisation keys of the panel's texts.
    static constexpr const char* TITLE_KEY = "rate_us_title";
    static constexpr const char* QUESTION_KEY = "rate_us_question";
    static constexpr const char* RATE_KEY = "rate_us_rate";
    static constexpr const char* FEEDBACK_KEY = "rate_us_feedback";
    static constexpr const char* LATER_KEY = "rate_us_later";

    engine::Ref<RateUsController> controller;
    engine::Ref<engine::Button> rateButton, feedbackButton, laterButton;

    void Rate();
    void Feedback();
    void Later();

    /// Builds the hidden panel under parent (the menu canvas), bound to controller, and makes it the
    /// controller's likeTheApp. Returns the panel's object.
    static engine::GameObject& Build(engine::Engine& engine, engine::GameObject& parent,
                                     RateUsController& controller);

private:
    void Close();
    std::vector<engine::Connection> clicks_;
};

} // namespace game
