/*
 * Builds the rating dialog in code and turns its three buttons into calls on the controller. Build
 * creates the widgets, links panel and controller both ways and leaves the panel hidden; the
 * controller shows it when a rating is due. Two of the answers open a link and settle the prompt,
 * the third only hides the panel.
 */
#include "game/services/RateUsPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/services/RateUsController.h"
#include "game/services/TextLocalizer.h"
#include "game/ui/DialogLook.h"

#include <string>

namespace game {
namespace {

engine::RectBox& Box(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax) {
    auto& box = object.AddComponent<engine::RectBox>();
    box.anchorMin = anchorMin;
    box.anchorMax = anchorMax;
    return box;
}

// A text filled from the localisation table when its panel is first shown.
engine::Text& LocalizedLabel(engine::GameObject& object, const char* key) {
    auto& text = object.AddComponent<engine::Text>();
    object.AddComponent<TextLocalizer>().key = key;
    return text;
}

engine::Button& MakeButton(engine::Engine& engine, engine::GameObject& parent, const char* name,
                           const char* key, float bottom) {
    auto& object = engine.CreateObject(name, &parent);
    // Anchors are shares of the parent's size: a bottom of 0.48 gives a button from 0.48 to 0.64
    // of the panel's height, just under the question, which starts at 0.67.
    Box(object, {0.1f, bottom}, {0.9f, bottom + 0.16f});
    object.AddComponent<engine::Image>().color = {0.95f, 0.55f, 0.15f, 1.0f};
    auto& button = object.AddComponent<engine::Button>();
    LocalizedLabel(engine.CreateObject("Label", &object), key).color = engine::Color::White();
    return button;
}

} // namespace

void RateUsPanel::Rate() {
    if (auto* c = controller.get()) {
        // The prompt is settled right after the link is handed over, without waiting to hear
        // whether it opened. Without a controller the button only closes the panel.
        c->RateTheApp();
        c->Make_RateUs_Done();
    }
    Close();
}

void RateUsPanel::Feedback() {
    if (auto* c = controller.get()) {
        c->ContactUs_Email();
        c->Make_RateUs_Done();
    }
    Close();
}

void RateUsPanel::Later() {
    Close();
}

void RateUsPanel::Close() {
    // The panel is hidden, not destroyed, so the controller can show the same object again.
    gameObject().SetActive(false);
}

engine::GameObject& RateUsPanel::Build(engine::Engine& engine, engine::GameObject& parent,
                                       RateUsController& controller) {
    engine::GameObject* built = nullptr;
    engine.Build([&] {
        auto& panel = engine.CreateObject("RateUsPanel", &parent);
        Box(panel, {0.08f, 0.3f}, {0.92f, 0.7f});
        panel.AddComponent<engine::Image>().color = DIALOG_COLOR;
        // A dialog like the others: dimmed behind, and nothing beneath it takes a tap.
        panel.AddComponent<engine::WidgetLook>().modal = true;
        panel.AddComponent<engine::ShownOnTop>();
        auto& title = engine.CreateObject("Title", &panel);
        Box(title, {0.05f, 0.86f}, {0.95f, 0.97f});
        LocalizedLabel(title, TITLE_KEY).fontSize = 56;
        auto& question = engine.CreateObject("Question", &panel);
        Box(question, {0.05f, 0.67f}, {0.95f, 0.84f});
        LocalizedLabel(question, QUESTION_KEY).fontSize = 48;

        auto& self = panel.AddComponent<RateUsPanel>();
        self.controller = &controller;
        self.rateButton = &MakeButton(engine, panel, "RateButton", RATE_KEY, 0.48f);
        self.feedbackButton = &MakeButton(engine, panel, "FeedbackButton", FEEDBACK_KEY, 0.27f);
        self.laterButton = &MakeButton(engine, panel, "LaterButton", LATER_KEY, 0.06f);
        // The handlers hold self by reference, so their connections are stored in the component
        // itself and end with it.
        self.clicks_.push_back(self.rateButton->onClick.Connect([&self] { self.Rate(); }));
        self.clicks_.push_back(self.feedbackButton->onClick.Connect([&self] { self.Feedback(); }));
        self.clicks_.push_back(self.laterButton->onClick.Connect([&self] { self.Later(); }));

        panel.SetActive(false);
        controller.likeTheApp = &panel;
        built = &panel;
    });
    // The lambda sets built, so this relies on Build having run it before returning.
    return *built;
}

} // namespace game
