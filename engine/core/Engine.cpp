#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Engine::Engine(uint64_t seed) : random_(seed) {}

Engine::~Engine() {
    // Tear down like a final scene unload so OnDestroy runs and tasks end while their owners live.
    // By index: destroying a root frees its children and nulls their slots, so no copy may be read.
    for (size_t i = 0, n = order_.size(); i < n; ++i)
        if (GameObject* o = order_[i]; o && !o->parent_) DestroyTree(*o);
    systems_.clear();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    ObjectId id = NextId();
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, id, std::move(name)));
    GameObject& ref = *obj;
    objects_[id] = std::move(obj);
    order_.push_back(&ref);
    live_[id] = &ref;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    return ref;
}

void Engine::Build(const std::function<void()>& fn) {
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

void Engine::Register(Component& c) {
    live_[c.id_] = &c;
    components_.push_back(&c);
    if (buildDepth_ > 0) {
        builtComponents_.push_back(c.id_);
        return;
    }
    if (c.owner_->activeInHierarchy()) ActivateComponent(c);
}

void Engine::ActivateComponent(Component& c) {
    if (c.destroying_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && !c.destroying_ && c.owner_->activeInHierarchy()) {
        c.enabledCalled_ = true;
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
    for (auto& c : o.components()) f(*c);
    for (GameObject* child : std::vector<GameObject*>(o.children())) CollectTree(*child, activeOnly, f);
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
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    c.destroying_ = true;
    if (c.awoken_) c.OnDestroy();
    tasks_.StopAll(c.id_, true);
    live_.erase(c.id_);
    auto it = std::find(components_.begin(), components_.end(), &c);
    if (it != components_.end()) *it = nullptr;
}

void Engine::DestroyTree(GameObject& o) {
    if (o.destroying_) return;
    o.destroying_ = true;
    for (GameObject* child : std::vector<GameObject*>(o.children_)) DestroyTree(*child);
    for (auto& c : o.components_) DestroyComponentNow(*c);
    if (o.parent_) std::erase(o.parent_->children_, &o);
    o.parent_ = nullptr;
    live_.erase(o.id_);
    auto it = std::find(order_.begin(), order_.end(), &o);
    if (it != order_.end()) *it = nullptr;
    objects_.erase(o.id_);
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
    tasks_.Invoke(kNoObject, [this, id] {
        if (auto it = live_.find(id); it != live_.end()) Destroy(static_cast<GameObject*>(it->second));
    }, delaySeconds, time_.time, time_.frameCount);
}

void Engine::DestroyNow(GameObject* object) {
    if (object && IsAlive(object->id_)) DestroyTree(*object);
}

void Engine::DestroyNow(Component* component) {
    if (!component || !IsAlive(component->id_)) return;
    GameObject* owner = component->owner_;
    DestroyComponentNow(*component);
    std::erase_if(owner->components_, [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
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

void Engine::DontDestroyOnLoad(GameObject& object) { object.root().persistent_ = true; }

GameObject* Engine::Find(std::string_view name, bool includeInactive) const {
    for (GameObject* o : order_)
        if (o && !o->destroying_ && o->name_ == name && (includeInactive || o->activeInHierarchy())) return o;
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* o : order_)
        if (o && !o->destroying_ && o->tag == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : order_)
        if (o && !o->destroying_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* o : order_)
        if (o && !o->destroying_) out.push_back(o);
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
    DoLoadScene(std::string(name));
    return true;
}

void Engine::DoLoadScene(const std::string& name) {
    for (size_t i = 0, n = order_.size(); i < n; ++i)
        if (GameObject* o = order_[i]; o && !o->parent_ && !o->persistent_) DestroyTree(*o);
    int index = SceneIndex(name);
    activeScene_ = name;
    activeSceneIndex_ = index;
    Build([&] { scenes_[size_t(index)].builder(*this); });
    sceneLoaded.Emit(index, name);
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

void Engine::ForEachLive(void (Component::*hook)()) {
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabledCalled_ && !c->destroying_) (c->*hook)();
    }
}

void Engine::Compact() {
    std::erase(components_, nullptr);
    std::erase(order_, nullptr);
}

void Engine::Step(float dt) {
    dt = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    // By index: an input callback in BeginFrame may start another system.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
    RunPendingStarts();

    const float fixedDt = time_.fixedDeltaTime;
    while (time_.fixedTime + fixedDt <= time_.time + 1e-9) {
        time_.fixedTime += fixedDt;
        time_.deltaTime = fixedDt;
        ForEachLive(&Component::FixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(fixedDt);
        time_.deltaTime = dt;
        RunPendingStarts();
    }

    ForEachLive(&Component::Update);
    tasks_.RunUpdatePhase(time_.time, time_.frameCount);
    ForEachLive(&Component::LateUpdate);
    tasks_.RunEndOfFramePhase(time_.frameCount);
    FlushDestroys();
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
    Compact();
}

void Engine::Run(double seconds) {
    double end = time_.time + seconds;
    while (time_.time + 1e-9 < end && !quitRequested_) Step(fixedFrameTime);
}

bool Engine::RunUntil(const std::function<bool()>& condition, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step(fixedFrameTime);
    }
    return condition();
}

} // namespace engine
