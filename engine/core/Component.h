#pragma once
// Base of every behaviour attached to a scene object. The engine calls the lifecycle hooks:
//   Awake      once, when the object is first active (after the whole template or scene is built)
//   OnEnable   each time the component becomes active and enabled; OnDisable when it stops being so
//   Start      once, before the component's first Update
//   FixedUpdate every physics step (0.02 s); Update and LateUpdate once per frame
//   OnDestroy  when the component or its object is destroyed
//   OnCollisionEnter / OnTriggerEnter from the physics world
#include "engine/core/Ids.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    ObjectId id() const { return id_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The per-frame hooks of the base do nothing but note that the component's class has none of its
    // own, so the engine stops calling it (an override never calls these).
    virtual void FixedUpdate() { idleHooks_ |= IDLE_FIXED_UPDATE; }
    virtual void Update() { idleHooks_ |= IDLE_UPDATE; }
    virtual void LateUpdate() { idleHooks_ |= IDLE_LATE_UPDATE; }
    virtual void OnDestroy() {}
    /// A solid contact began; collision.collider is the other object's collider.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// This object entered a trigger volume, or something entered this object's trigger; other is the other
    /// collider.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    /// Starts a task owned by this component; runs it at once up to its first wait.
    /// Refused (logged, returns 0) while the object is inactive or the component is being destroyed.
    TaskId StartTask(Task task);
    void StopTask(TaskId id);
    void StopAllTasks();
    /// Calls fn after delay seconds of game time, even while the object is inactive; ends with the component.
    /// Refused (logged, returns 0) once the component is being destroyed.
    TaskId Invoke(std::function<void()> fn, double delaySeconds);
    void CancelInvoke(TaskId id);
    void CancelAllInvokes();

    template <class T> T* GetComponent() const;

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    ObjectId id_ = kNoObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable
    bool destroying_ = false;
    bool awaitingBuild_ = false; // created inside a build scope that has not finished yet
    static constexpr uint8_t IDLE_FIXED_UPDATE = 1, IDLE_UPDATE = 2, IDLE_LATE_UPDATE = 4;
    uint8_t idleHooks_ = 0;   // per-frame hooks this component's class leaves to the base
    uint8_t listedHooks_ = 0; // the engine's per-frame lists (same bits) that hold this component
};

} // namespace engine

// GetComponent<T> is defined with GameObject; including it here gives every user of a component the
// definition, so an optimised build never needs an out-of-line copy that no file emitted.
#include "engine/core/GameObject.h"
