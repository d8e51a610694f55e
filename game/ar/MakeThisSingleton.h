#pragma once
// Persistent components keep their first instance: when a scene that holds one is loaded again, the
// new copy removes its own object and the first one goes on across scene changes.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

/// Applied when the component is created. True when another component of its kind already lives (this
/// one's object is then destroyed at once); false when it is the first, whose object now survives scene
/// loads.
template <class T> bool MakeThisSingleton(T& component) {
    engine::Engine& engine = component.engine();
    if (engine.template FindObjectsOfType<T>(true).size() < 2) {
        engine.DontDestroyOnLoad(component.gameObject());
        return false;
    }
    // At once, not at the end of the frame: the rest of the scene wakes without ever seeing the copy (a
    // hoop placer looking for its running AR root must not find a root that is about to go).
    engine.DestroyNow(&component.gameObject());
    return true;
}

} // namespace game
