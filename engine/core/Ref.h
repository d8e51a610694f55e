#pragma once
// A reference to a scene object or component that knows when its target was destroyed,
// the way game code expects a destroyed object to read as null.
#include "engine/core/Ids.h"

#include <cstddef>

namespace engine {

class Engine;
class GameObject;
class Component;
bool IsAlive(const Engine& engine, ObjectId id);

namespace detail {
// Through the base types, so a game class with a member of its own named id or engine still works.
Engine& EngineOf(const GameObject& object);
ObjectId IdOf(const GameObject& object);
Engine& EngineOf(const Component& component);
ObjectId IdOf(const Component& component);
} // namespace detail

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// T must be GameObject or a Component type.
    Ref(T* target) {
        if (target) {
            ptr_ = target;
            engine_ = &detail::EngineOf(*target);
            id_ = detail::IdOf(*target);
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
