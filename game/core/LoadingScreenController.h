#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace game {

/// The text of a loading screen (joining and hosting a session write their progress here).
class LoadingScreenController : public engine::Component {
public:
    engine::Ref<engine::Text> messageText;

    void SetMessage(const std::string& message) {
        if (auto* t = messageText.get()) t->text = message;
    }
};

} // namespace game
