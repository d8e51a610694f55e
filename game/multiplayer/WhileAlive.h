#pragma once
// State change callbacks of a component on an entity. The layer keeps a callback as long as the entity
// stays attached, which this phone's copy of the object may not (a scene load sweeps it away): the
// callback runs the member only while the component lives.
#include "engine/core/Ref.h"

#include <functional>

namespace game {

template <class C> std::function<void()> WhileAlive(C& component, void (C::*member)()) {
    return [ref = engine::Ref<C>(&component), member] {
        if (C* c = ref.get()) (c->*member)();
    };
}

} // namespace game
