#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

/// Android's back key asks before quitting: while it is held, the quit window shows. The window's own
/// buttons confirm or close it. iPhones have no back key, so nothing happens there.
class BackButtonController : public engine::Component {
public:
    engine::Ref<engine::GameObject> quitWindow;

    void Update() override;
};

} // namespace game
