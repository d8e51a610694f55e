#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace engine {

Engine::Engine(uint64_t seed) : random_(seed) {}

Engine::~Engine() {
    // Tear down like a final scene unload so OnDestroy runs and tasks end while their owners live.
    {
        ReleaseScope scope(*this);
        DestroyRoots(false);
    }
    systemsGoing_ = true;
    systems_.clear();
}

bool IsAlive(const Engine& engine, ObjectId id) {
    return engine.IsAlive(id);
}

namespace detail {
Engine& EngineOf(const GameObject& object) {
    return object.engine();
}
ObjectId IdOf(const GameObject& object) {
    return object.id();
}
Engine& EngineOf(const Component& component) {
    return component.engine();
}
ObjectId IdOf(const Component& component) {
    return component.id();
}
} // namespace detail

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    ObjectId id = NextId();
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, id, std::move(name)));
    GameObject& ref = *obj;
    objects_[id] = std::move(obj);
    order_.push_back(&ref);
    byName_.Add(ref);
    live_[id] = &ref;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        // A child of a destroyed object goes with it rather than point at a parent about to be freed.
        if (parent->destroying_) {
            Log::Warning("Object '" + ref.name_ + "' not kept: its parent '" + parent->name_ +
                         "' is destroyed");
            DestroyTree(ref);
        }
    }
    return ref;
}

void Engine::Build(const std::function<void()>& fn) {
    ReleaseScope scope(*this);
    ++buildDepth_;
    size_t first = builtComponents_.size();
    fn();
    --buildDepth_;
    if (buildDepth_ > 0) return;
    // Awake and OnEnable run in creation order once the whole build exists.
    std::vector<ObjectId> ids(builtComponents_.begin() + long(first), builtComponents_.end());
    builtComponents_.clear();
    for (ObjectId id : ids) {
        auto it = live_.find(id);
        if (it == live_.end()) continue;
        auto* c = static_cast<Component*>(it->second);
        c->awaitingBuild_ = false;
        if (c->owner_->activeInHierarchy()) ActivateComponent(*c);
    }
}

GameObject& Engine::Instantiate(const Template& tpl, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    GameObject* root = nullptr;
    Build([&] {
        root = &CreateObject(tpl.name, parent);
        root->transform().localPosition = position;
        root->transform().localRotation = rotation;
        if (tpl.build) tpl.build(*root);
    });
    return *root;
}

void Engine::Register(Component& c, size_t typeSlot) {
    if (c.owner_->destroying_) {
        // Born destroyed: it gets no hooks and is released with its object.
        Log::Warning("Component not added: object '" + c.owner_->name_ + "' is destroyed");
        c.destroying_ = true;
        return;
    }
    live_[c.id_] = &c;
    components_.push_back(&c);
    componentsByType_.Add(c, typeSlot);
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
        list->push_back(&c);
    c.listedHooks_ = Component::IDLE_FIXED_UPDATE | Component::IDLE_UPDATE | Component::IDLE_LATE_UPDATE;
    if (buildDepth_ > 0) {
        c.awaitingBuild_ = true;
        builtComponents_.push_back(c.id_);
        return;
    }
    if (c.owner_->activeInHierarchy()) ActivateComponent(c);
}

void Engine::ActivateComponent(Component& c) {
    // Components of an unfinished build wake when the build ends, even if their object is switched
    // on during the build.
    if (c.destroying_ || c.awaitingBuild_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && !c.destroying_ && c.owner_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        Relist(c);
        c.OnEnable();
        if (!c.started_) pendingStarts_.push_back(c.id_);
    }
}

void Engine::DisableComponent(Component& c, bool stopTasks) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (stopTasks) tasks_.StopAll(c.id_, false);
}

namespace {
template <class F> void CollectTree(GameObject& o, bool activeOnly, F&& f) {
    if (activeOnly && !o.activeSelf()) return;
    for (auto& c : o.components())
        f(*c);
    for (GameObject* child : std::vector<GameObject*>(o.children()))
        CollectTree(*child, activeOnly, f);
}
} // namespace

void Engine::ActivateTree(GameObject& root) {
    std::vector<ObjectId> ids;
    CollectTree(root, true, [&](Component& c) { ids.push_back(c.id_); });
    for (ObjectId id : ids) {
        auto it = live_.find(id);
        if (it == live_.end()) continue;
        auto* c = static_cast<Component*>(it->second);
        if (c->owner_->activeInHierarchy()) ActivateComponent(*c);
    }
}

void Engine::DeactivateTree(GameObject& root) {
    std::vector<ObjectId> ids;
    CollectTree(root, false, [&](Component& c) { ids.push_back(c.id_); });
    for (ObjectId id : ids) {
        auto it = live_.find(id);
        if (it != live_.end()) DisableComponent(*static_cast<Component*>(it->second), true);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    // Marked before the hooks run, so a hook that destroys this component or its object again finds
    // it already going and OnDestroy runs once.
    c.destroying_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    tasks_.StopAll(c.id_, true);
    live_.erase(c.id_);
}

void Engine::DestroyTree(GameObject& o) {
    if (o.destroying_) return;
    o.destroying_ = true;
    // Children first, one at a time: their hooks may destroy or re-parent their siblings.
    for (;;) {
        auto next = std::find_if(o.children_.begin(), o.children_.end(),
                                 [](const GameObject* child) { return !child->destroying_; });
        if (next == o.children_.end()) break;
        DestroyTree(**next);
    }
    // By index: a hook may add a component to this object (it is born destroyed).
    for (size_t i = 0; i < o.components_.size(); ++i)
        DestroyComponentNow(*o.components_[i]);
    // A child still listed is being destroyed further up the stack (its hook destroyed this object).
    for (GameObject* child : o.children_)
        child->parent_ = nullptr;
    o.children_.clear();
    if (o.parent_) std::erase(o.parent_->children_, &o);
    o.parent_ = nullptr;
    live_.erase(o.id_);
    auto it = objects_.find(o.id_);
    deadObjects_.push_back(std::move(it->second));
    objects_.erase(it);
}

void Engine::DestroyRoots(bool keepPersistent) {
    // Destroyed objects stay in memory until released, so the copy is safe to read; repeated because
    // an OnDestroy may create new objects.
    for (bool destroyed = true; destroyed;) {
        destroyed = false;
        for (GameObject* o : std::vector<GameObject*>(order_)) {
            if (o->destroying_ || o->parent_ || (keepPersistent && o->persistent_)) continue;
            DestroyTree(*o);
            destroyed = true;
        }
    }
}

void Engine::Destroy(GameObject* object) {
    if (object && IsAlive(object->id_)) destroyQueue_.push_back(object->id_);
}

void Engine::Destroy(Component* component) {
    if (component && IsAlive(component->id_)) destroyQueue_.push_back(component->id_);
}

void Engine::Destroy(GameObject* object, double delaySeconds) {
    if (!object) return;
    ObjectId id = object->id_;
    tasks_.Invoke(
        kNoObject,
        [this, id] {
            if (auto it = live_.find(id); it != live_.end()) Destroy(static_cast<GameObject*>(it->second));
        },
        delaySeconds, time_.time, time_.frameCount);
}

void Engine::DestroyNow(GameObject* object) {
    ReleaseScope scope(*this);
    if (object && IsAlive(object->id_)) DestroyTree(*object);
}

void Engine::DestroyNow(Component* component) {
    ReleaseScope scope(*this);
    if (!component || !IsAlive(component->id_)) return;
    GameObject* owner = component->owner_;
    DestroyComponentNow(*component);
    // A component of an object that is itself being destroyed stays listed and goes with it.
    if (owner->destroying_) return;
    auto it = std::find_if(owner->components_.begin(), owner->components_.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
    if (it == owner->components_.end()) return;
    deadComponents_.push_back(std::move(*it));
    owner->components_.erase(it);
}

void Engine::FlushDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> queue;
        queue.swap(destroyQueue_);
        for (ObjectId id : queue) {
            auto it = objects_.find(id);
            if (it != objects_.end()) {
                DestroyTree(*it->second);
                continue;
            }
            auto live = live_.find(id);
            if (live != live_.end()) DestroyNow(static_cast<Component*>(live->second));
        }
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    object.root().persistent_ = true;
}

GameObject* Engine::Find(std::string_view name, bool includeInactive) const {
    for (GameObject* o : byName_.Named(name))
        if (!o->destroying_ && (includeInactive || o->activeInHierarchy())) return o;
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* o : order_)
        if (!o->destroying_ && o->tag == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : order_)
        if (!o->destroying_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* o : order_)
        if (!o->destroying_) out.push_back(o);
    return out;
}

int Engine::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
    return int(scenes_.size()) - 1;
}

int Engine::SceneIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return int(i);
    return -1;
}

bool Engine::LoadScene(std::string_view name) {
    if (SceneIndex(name) < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (SceneIndex(name) < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        return false;
    }
    ReleaseScope scope(*this);
    pendingScene_.clear();
    DoLoadScene(std::string(name));
    return true;
}

void Engine::DoLoadScene(const std::string& name) {
    DestroyRoots(true);
    // The old scene's components let go of their Connections before the new one hears sceneLoaded.
    ReleaseIfOutermost();
    int index = SceneIndex(name);
    activeScene_ = name;
    activeSceneIndex_ = index;
    Build([&] { scenes_[size_t(index)].builder(*this); });
    sceneLoaded.Emit(index, name);
    // Copies of persistent objects destroy themselves while the scene wakes; they go before they start.
    FlushDestroys();
}

void Engine::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<ObjectId> ids;
        ids.swap(pendingStarts_);
        for (ObjectId id : ids) {
            auto it = live_.find(id);
            if (it == live_.end()) continue;
            auto* c = static_cast<Component*>(it->second);
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::ForEachLive(std::vector<Component*>& list, void (Component::*hook)(), uint8_t bit) {
    // By index, and only those there at the start: a hook may add components (they wait a frame).
    // Relist keeps the walk's place when a hook enables a component that was dropped.
    HookWalk walk{&list, 0, list.size()};
    HookWalk* outer = std::exchange(walk_, &walk);
    bool drop = false;
    for (; walk.next < walk.end; ++walk.next) {
        Component* c = list[walk.next];
        if (!c->enabledCalled_) {
            drop = true;
            continue;
        }
        if (!c->started_ || c->destroying_) continue;
        (c->*hook)();
        drop = drop || (c->idleHooks_ & bit);
    }
    walk_ = outer;
    // Judged after the walk, so a component switched off and on again during it keeps its place.
    if (drop)
        std::erase_if(list, [bit](Component* c) {
            if (!(c->idleHooks_ & bit) && c->enabledCalled_) return false;
            c->listedHooks_ &= uint8_t(~bit);
            return true;
        });
}

void Engine::Relist(Component& c) {
    const std::pair<std::vector<Component*>*, uint8_t> lists[] = {
        {&fixedUpdaters_, Component::IDLE_FIXED_UPDATE},
        {&updaters_, Component::IDLE_UPDATE},
        {&lateUpdaters_, Component::IDLE_LATE_UPDATE}};
    for (auto [list, bit] : lists) {
        if ((c.listedHooks_ & bit) || (c.idleHooks_ & bit)) continue;
        // The lists are in creation order, which is the order of the ids.
        auto at = std::lower_bound(list->begin(), list->end(), c.id_,
                                   [](const Component* listed, ObjectId id) { return listed->id_ < id; });
        const size_t index = size_t(at - list->begin());
        list->insert(at, &c);
        c.listedHooks_ |= bit;
        // It was in the list when the walk began, so it counts among those there at the start; one put
        // back behind the walk's place has had its turn.
        if (walk_ && walk_->list == list) {
            ++walk_->end;
            if (index <= walk_->next) ++walk_->next;
        }
    }
}

void Engine::ReleaseDestroyed() {
    if (deadObjects_.empty() && deadComponents_.empty()) return;
    std::erase_if(components_, [](const Component* c) { return c->destroying_; });
    componentsByType_.RemoveIf([](const Component* c) { return c->destroying_; });
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
        std::erase_if(*list, [](const Component* c) { return c->destroying_; });
    for (const GameObject* o : order_)
        if (o->destroying_) byName_.Remove(*o, o->name_);
    std::erase_if(order_, [](const GameObject* o) { return o->destroying_; });
    // Moved out first: a component's destructor may call back into the engine.
    auto components = std::move(deadComponents_);
    auto objects = std::move(deadObjects_);
    deadComponents_.clear();
    deadObjects_.clear();
    components.clear();
    objects.clear();
}

void Engine::ReleaseIfOutermost() {
    // Only the outermost engine call is running, so no hook or task can still use what was destroyed.
    if (scopeDepth_ == 1) ReleaseDestroyed();
}

void Engine::Step(float dt) {
    ReleaseScope scope(*this);
    dt = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    // By index: an input callback in BeginFrame may start another system.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->BeginFrame();
    RunPendingStarts();

    const float fixedDt = time_.fixedDeltaTime;
    while (fixedDt > 0 && time_.fixedTime + fixedDt <= time_.time + 1e-9) {
        time_.fixedTime += fixedDt;
        time_.deltaTime = fixedDt;
        ForEachLive(fixedUpdaters_, &Component::FixedUpdate, Component::IDLE_FIXED_UPDATE);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(fixedDt);
        time_.deltaTime = dt;
        RunPendingStarts();
    }

    ForEachLive(updaters_, &Component::Update, Component::IDLE_UPDATE);
    tasks_.RunUpdatePhase(time_.time, time_.frameCount);
    ForEachLive(lateUpdaters_, &Component::LateUpdate, Component::IDLE_LATE_UPDATE);
    tasks_.RunEndOfFramePhase(time_.frameCount);
    FlushDestroys();
    ReleaseIfOutermost();
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->EndFrame();
}

void Engine::Run(double seconds) {
    if (!(fixedFrameTime > 0)) {
        Log::Error("Run needs a frame time above 0 s");
        return;
    }
    // Frames of a float frame time do not add up exactly; a frame counts when most of it fits.
    double end = time_.time + seconds;
    while (end - time_.time > 0.5 * fixedFrameTime && !quitRequested_)
        Step(fixedFrameTime);
}

bool Engine::RunUntil(const std::function<bool()>& condition, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step(fixedFrameTime);
    }
    return condition();
}

} // namespace engine
