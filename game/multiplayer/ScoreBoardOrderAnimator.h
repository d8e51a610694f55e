#pragma once
// The scoreboard's row slots: empty copies of a row template laid out one row height apart under this
// object, three fixed ones and one per player of the registry. They carry no data; the scoreboard's
// rows move over them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <vector>

namespace game {

class ScoreBoardOrderAnimator : public engine::Component {
public:
    /// One slot; its root's box height is the row height.
    engine::Template rowTemplate;
    std::vector<engine::Ref<engine::GameObject>> rows;

    void Start() override;

private:
    engine::GameObject& Slot(float down);
};

} // namespace game
