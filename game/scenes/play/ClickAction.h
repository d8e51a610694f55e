#pragma once
// Binds a button to what it does: the action runs on every click of the engine::Button on the same
// object, for as long as this component lives.
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <functional>

namespace game {

class ClickAction : public engine::Component {
public:
    explicit ClickAction(std::function<void()> action) : action_(std::move(action)) {}
    void Awake() override;

private:
    std::function<void()> action_;
    engine::Connection click_;
};

} // namespace game
