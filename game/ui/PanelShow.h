#pragma once
// Showing and hiding the panels a scene set on a component, which may be unset or gone.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <algorithm>

namespace game {

/// The panel is there and shown in the hierarchy.
inline bool IsShown(const engine::Ref<engine::GameObject>& panel) {
    const engine::GameObject* p = panel.get();
    return p && p->activeInHierarchy();
}

/// Shows or hides the panel; nothing when it is unset or gone.
inline void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (auto* p = panel.get()) p->SetActive(shown);
}

/// A bar's fill scaled horizontally to share (0..1; a larger share fills the bar, never more).
inline void SetBarFill(const engine::Ref<engine::GameObject>& fill, float share) {
    if (auto* f = fill.get()) f->transform().localScale.x = std::clamp(share, 0.0f, 1.0f);
}

} // namespace game
