/*
 * Passes the item index of each selection in the snap list on to the receiver, from Awake until
 * OnDestroy.
 */
#include "game/ui/ScrollSnapReporter.h"

namespace game {

void ScrollSnapReporter::Awake() {
    if (!list) list = GetComponent<engine::SnapList>();
    if (auto* l = list.get())
        selected_ = l->onSelected.Connect([this](int index) {
            if (auto* r = receiver.get()) r->IndexReport(index);
        });
}

void ScrollSnapReporter::OnDestroy() {
    // The handler captures this and must not outlive the component.
    selected_.Disconnect();
}

} // namespace game
