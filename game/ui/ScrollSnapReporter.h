#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Widgets.h"
#include "game/ui/ScrollSnapReceiver.h"

namespace game {

/// Passes a snapping list's centred item on to its receiver, for as long as this component lives.
class ScrollSnapReporter : public engine::Component {
public:
    /// The list on the same object unless the scene set one.
    engine::Ref<engine::SnapList> list;
    engine::Ref<ScrollSnapReceiver> receiver;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Connection selected_;
};

} // namespace game
