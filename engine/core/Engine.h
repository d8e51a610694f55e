#pragma once
// The engine of one game instance: scene objects, scenes, the frame loop, tasks, engine systems and
// the platform services the application provides. Everything runs on the thread that calls Step.
//
// Frame order (Step):
//   systems' BeginFrame -> pending Start -> fixed steps (FixedUpdate, then systems' FixedStep, which
//   deliver contacts and triggers) -> Update -> task wake-ups and delayed calls -> LateUpdate ->
//   end-of-frame tasks -> destroys -> scene load -> systems' EndFrame
//
// Destroying runs the hooks at once (children first; each component OnDisable then OnDestroy). The
// memory is released when the outermost engine call returns (a Step, a DestroyNow from outside, ...),
// so a hook or task that destroys its own object may go on to its end safely. Until then a destroyed
// component's Connections stay connected: disconnect in OnDestroy to stop hearing a signal at once.
#include "engine/core/ComponentTypeIndex.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectNameIndex.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeSlot.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine {
public:
    explicit Engine(uint64_t seed = 1);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- objects ---------------------------------------------------------------------------------
    /// A new active object at the world origin, under parent when given.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Builds the template under a new root at the pose (world space, or local to parent when given).
    GameObject& Instantiate(const Template& tpl, const glm::vec3& position = glm::vec3(0.0f),
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);
    /// Destroys at the end of the frame (children too). Safe to call twice.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Destroys at once: OnDisable and OnDestroy run before this returns.
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);
    /// Destroys after delay seconds of game time.
    void Destroy(GameObject* object, double delaySeconds);
    /// The object's root survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    bool IsAlive(ObjectId id) const { return live_.contains(id); }

    /// Runs fn with Awake/OnEnable held back until it returns, as a scene or template build does.
    void Build(const std::function<void()>& fn);

    // --- look-ups (creation order; active objects only unless includeInactive) ---------------------
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Every live object, in creation order.
    std::vector<GameObject*> AllObjects() const;

    // --- scenes ----------------------------------------------------------------------------------
    using SceneBuilder = std::function<void(Engine&)>;
    /// Registers a scene; build indices follow registration order from 0.
    int RegisterScene(std::string name, SceneBuilder builder);
    /// Loads at the end of this frame. False (logged) for an unknown name.
    bool LoadScene(std::string_view name);
    /// Loads at once (the platform's load of the first scene at launch); a load pending for the end of
    /// the frame is dropped.
    bool LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const { return activeSceneIndex_; }
    int SceneIndex(std::string_view name) const;
    /// Emitted after a scene was built: build index, scene name.
    Signal<int, const std::string&> sceneLoaded;

    // --- frame loop -------------------------------------------------------------------------------
    /// Runs one frame of dt seconds (clamped to time.maximumDeltaTime).
    void Step(float dt);
    /// Runs frames of fixedFrameTime until seconds of game time have passed. Logged and refused when
    /// fixedFrameTime is not above 0.
    void Run(double seconds);
    /// Runs frames until the condition holds or maxFrames ran; true when it held.
    bool RunUntil(const std::function<bool()>& condition, int64_t maxFrames);
    /// Frame time used by Run and RunUntil; a fixed frame time makes a run repeat exactly for a seed.
    float fixedFrameTime = 1.0f / 60.0f;
    const Time& time() const { return time_; }
    Time& mutableTime() { return time_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Random& random() { return random_; }
    TaskScheduler& tasks() { return tasks_; }
    /// Something shows the frames (a window). Off in a headless run, where what only the picture shows
    /// (the cloth) skips its work.
    bool framesShown = true;
    /// Ends the application's main loop after this frame (the front end reads it).
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- systems and services ---------------------------------------------------------------------
    /// The engine system of type T, created on first use.
    template <class T> T& System();
    template <class T> T* FindSystem() const;
    /// Platform services are provided by the application; game code asks for their interfaces.
    template <class T> void ProvideService(T* service) { SlotEntry(services_, TypeSlot<T>()) = service; }
    template <class T> T* Service() const {
        const size_t slot = TypeSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

private:
    friend class GameObject;
    friend class Component;

    ObjectId NextId() { return nextId_++; }
    void Register(Component& c, size_t typeSlot);
    void ActivateTree(GameObject& root);
    void DeactivateTree(GameObject& root);
    void ActivateComponent(Component& c);
    void DisableComponent(Component& c, bool stopTasks);
    void DestroyTree(GameObject& o);
    void DestroyComponentNow(Component& c);
    void DestroyRoots(bool keepPersistent);
    void RunPendingStarts();
    /// Calls the hook on every started, enabled, live component of the list, in creation order; drops
    /// from the list the components whose class turned out to have no hook of its own (bit) and those
    /// found switched off (they come back when enabled again).
    void ForEachLive(std::vector<Component*>& list, void (Component::*hook)(), uint8_t bit);
    /// Puts an enabled component back in its place in the per-frame lists it was dropped from.
    void Relist(Component& c);
    void FlushDestroys();
    void DoLoadScene(const std::string& name);
    void ReleaseDestroyed();
    void ReleaseIfOutermost();
    bool Findable(const Component& c, bool includeInactive) const {
        return !c.destroying_ && (includeInactive || c.owner_->activeInHierarchy());
    }
    template <class T> static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }

    // Held by every entry point that may run game code; the outermost one releases what was destroyed.
    struct ReleaseScope {
        explicit ReleaseScope(Engine& e) : engine(e) { ++engine.scopeDepth_; }
        ReleaseScope(const ReleaseScope&) = delete;
        ReleaseScope& operator=(const ReleaseScope&) = delete;
        ~ReleaseScope() {
            if (--engine.scopeDepth_ == 0) engine.ReleaseDestroyed();
        }
        Engine& engine;
    };

    Time time_;
    Screen screen_;
    Random random_;
    TaskScheduler tasks_;
    ObjectId nextId_ = 1;
    std::unordered_map<ObjectId, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> order_;      // creation order; destroyed ones leave when released
    ObjectNameIndex byName_;              // the same objects, by name
    std::vector<Component*> components_;  // creation order; destroyed ones leave when released
    ComponentTypeIndex componentsByType_; // the same components, by type, for the look-ups
    // The same components less those known to have no FixedUpdate, Update or LateUpdate of their own
    // and those last seen switched off, so a frame does not visit every dormant menu and widget.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    // The list ForEachLive is walking: where it is and where the components there at its start end.
    struct HookWalk {
        std::vector<Component*>* list = nullptr;
        size_t next = 0, end = 0;
    };
    HookWalk* walk_ = nullptr;
    // Destroyed but not yet released (see ReleaseScope).
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    int scopeDepth_ = 0;
    std::unordered_map<ObjectId, void*> live_;
    std::vector<ObjectId> destroyQueue_;
    int buildDepth_ = 0;
    std::vector<ObjectId> builtComponents_;
    std::vector<ObjectId> pendingStarts_;
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> scenes_;
    std::string activeScene_;
    int activeSceneIndex_ = -1;
    std::string pendingScene_;
    bool quitRequested_ = false;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // FindSystem's answers by the looked-up type's slot (systems stay until the engine goes); not used
    // while the systems are destroyed, when one may look for another that is already gone.
    mutable std::vector<void*> systemsByType_;
    bool systemsGoing_ = false;
    std::vector<void*> services_; // by the interface's slot
};

/// Defined out of line so that Ref works in files that do not include this header.
bool IsAlive(const Engine& engine, ObjectId id);

// Both look-ups answer in creation order, which is the order of the components' ids.
template <class T> T* Engine::FindObjectOfType(bool includeInactive) const {
    Component* first = nullptr;
    for (const ComponentTypeIndex::Members* members : componentsByType_.GroupsOf<T>())
        for (Component* c : *members)
            if (Findable(*c, includeInactive)) {
                if (!first || c->id_ < first->id_) first = c;
                break;
            }
    return first ? As<T>(first) : nullptr;
}

template <class T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<Component*> found;
    int groups = 0;
    for (const ComponentTypeIndex::Members* members : componentsByType_.GroupsOf<T>()) {
        const size_t before = found.size();
        for (Component* c : *members)
            if (Findable(*c, includeInactive)) found.push_back(c);
        if (found.size() > before) ++groups;
    }
    if (groups > 1)
        std::sort(found.begin(), found.end(),
                  [](const Component* a, const Component* b) { return a->id_ < b->id_; });
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found)
        out.push_back(As<T>(c));
    return out;
}

template <class T> T& Engine::System() {
    if (T* s = FindSystem<T>()) return *s;
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systems_.push_back(std::move(sys));
    return ref;
}

template <class T> T* Engine::FindSystem() const {
    const size_t slot = TypeSlot<T>();
    if (!systemsGoing_ && slot < systemsByType_.size() && systemsByType_[slot])
        return static_cast<T*>(systemsByType_[slot]);
    for (auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) {
            if (!systemsGoing_) SlotEntry(systemsByType_, slot) = t;
            return t;
        }
    return nullptr;
}

} // namespace engine
