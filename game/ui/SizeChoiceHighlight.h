#pragma once
// Shows which scene size is chosen: of the size window's buttons, the one of the current size (the
// Outdoor size until the player picks another) is drawn in the selection colour, the others as usual.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <utility>
#include <vector>

namespace game {

class SizeChoiceHighlight : public engine::Component {
public:
    static constexpr engine::Color SELECTED{0.2f, 0.62f, 0.3f, 1.0f};
    static constexpr engine::Color UNSELECTED{0.95f, 0.55f, 0.15f, 1.0f};
    /// Each size button's image with the scene size it sets.
    std::vector<std::pair<engine::Ref<engine::Image>, float>> choices;

    void Update() override;
};

} // namespace game
