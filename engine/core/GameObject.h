#pragma once
// A scene object: name, tag, layer, active flag, a transform in a parent-child hierarchy, and
// components. Objects are owned by their Engine; create them with Engine::CreateObject.
#include "engine/core/Component.h"
#include "engine/core/Ids.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeSlot.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    std::string tag = "Untagged";
    int layer = 0;

    ObjectId id() const { return id_; }
    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const;
    /// Switching off runs OnDisable and ends the tasks of every component below; switching on runs
    /// Awake (first time) and OnEnable.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Moves this object to the end of its parent's children: an interface drawn after its siblings,
    /// so it lies on top of them. Nothing for a root object.
    void SetAsLastSibling();
    /// Re-parents; keeps the world pose when worldPositionStays, else keeps the local values.
    /// Refused (logged) when parent is destroyed or lies below this object.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    /// Direct child by exact name, or a path "a/b/c" of direct children; null when missing.
    GameObject* FindChild(std::string_view path) const;
    /// First descendant (depth first, this object excluded) with the exact name.
    GameObject* FindDescendant(std::string_view name) const;
    /// The top of this object's hierarchy.
    GameObject& root();

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// This object and its descendants, depth first; inactive ones only when includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Survives scene loads (only meaningful on a root object; children go with their root).
    bool persistent() const { return persistent_; }

private:
    friend class Engine;
    GameObject(Engine& engine, ObjectId id, std::string name);
    /// typeSlot: the slot (TypeSlot) of c's exact type.
    Component& Attach(std::unique_ptr<Component> c, size_t typeSlot);
    template <class F> void Walk(bool includeInactive, F&& f) const;

    Engine& engine_;
    ObjectId id_;
    std::string name_;
    Transform transform_{*this};
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c), TypeSlot<T>());
    return ref;
}

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class F> void GameObject::Walk(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy()) return;
    f(*this);
    for (GameObject* child : children_)
        if (!child->destroying_ && (includeInactive || child->activeSelf_)) child->Walk(includeInactive, f);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& o) {
        if (!found) found = o.GetComponent<T>();
    });
    return found;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](const GameObject& o) {
        for (T* t : o.GetComponents<T>())
            out.push_back(t);
    });
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

} // namespace engine
