#pragma once
// A reference to a scene object or component that knows when its target was destroyed,
// the way game code expects a destroyed object to read as null.
#include "engine/core/Ids.h"

namespace engine {

class Engine;
bool IsAlive(const Engine& engine, ObjectId id);

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// T must be GameObject or a Component type (both expose engine() and id()).
    Ref(T* target) {
        if (target) {
            ptr_ = target;
            engine_ = &target->engine();
            id_ = target->id();
        }
    }
    Ref(T& target) : Ref(&target) {}

    /// The target, or null once it was destroyed (or when never set).
    T* get() const { return ptr_ && IsAlive(*engine_, id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }
    ObjectId id() const { return id_; }

private:
    T* ptr_ = nullptr;
    Engine* engine_ = nullptr;
    ObjectId id_ = kNoObject;
};

} // namespace engine
