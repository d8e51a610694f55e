#pragma once
#include "engine/core/Component.h"

namespace game {

/// Hears a snapping scroll list: IndexReport runs whenever the item in the list's centre changes.
class ScrollSnapReceiver : public engine::Component {
public:
    /// index: the centred item, 0 for the first.
    virtual void IndexReport(int index) = 0;
};

} // namespace game
