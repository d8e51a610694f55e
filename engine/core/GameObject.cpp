/*
 * Keeps a scene object's name, active state, place in the hierarchy and components in step with
 * its Engine. SetActive and SetParent can both change whether an object counts as active, so each
 * compares activeInHierarchy before and after its change and hands the subtree to the Engine only
 * when the answer flipped. Parent and child links are plain pointers kept on both sides, while
 * components are owned.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Engine& engine, ObjectId id, std::string name)
    : engine_(engine), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    // The index takes the object out from under its old name, so this runs while name_ still holds
    // that name and before the move below takes the new one away.
    engine_.byName_.Rename(*this, name_, name);
    name_ = std::move(name);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    Engine::ReleaseScope scope(engine_);
    // Under an inactive parent both answers are false, so only the flag changes and the Engine is
    // not called.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    bool isActive = activeInHierarchy();
    if (!wasActive && isActive)
        engine_.ActivateTree(*this);
    else if (wasActive && !isActive)
        engine_.DeactivateTree(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || destroying_) return;
    if (parent && parent->destroying_) {
        Log::Warning("Object '" + name_ + "' not moved under '" + parent->name_ + "': it is destroyed");
        return;
    }
    // A loop in the hierarchy would never end a walk up to the root.
    for (const GameObject* up = parent; up; up = up->parent_)
        if (up == this) {
            Log::Warning("Object '" + name_ + "' not moved under '" + parent->name_ +
                         "': that is one of its descendants");
            return;
        }
    // World values are read while the old parent is still linked, since relinking changes what
    // they are measured against.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    Engine::ReleaseScope scope(engine_);
    bool wasActive = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // Dividing takes the new parent's scale back out: world scale 6 under a parent of scale 2
        // gives local scale 3.
        glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        transform_.localScale = scale / parentScale;
    }
    bool isActive = activeInHierarchy();
    if (!wasActive && isActive)
        engine_.ActivateTree(*this);
    else if (wasActive && !isActive)
        engine_.DeactivateTree(*this);
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // A rotation keeps the vector's size, so a walk that copied the list first is never disturbed.
    std::rotate(std::find(siblings.begin(), siblings.end(), this),
                std::find(siblings.begin(), siblings.end(), this) + 1, siblings.end());
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        // Each pass takes one part: "a/b" finds child "a", then "b" below it. The first match is
        // final, so a second "a" that does hold a "b" is not tried. An empty path gives null.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (!c->destroying_ && c->name_ == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (GameObject* c : children_) {
        // Leaves out everything below a destroyed child too.
        if (c->destroying_) continue;
        if (c->name_ == name) return c;
        if (GameObject* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

Component& GameObject::Attach(std::unique_ptr<Component> c, size_t typeSlot) {
    Engine::ReleaseScope scope(engine_);
    c->owner_ = this;
    c->id_ = engine_.NextId();
    // Taken before the move, which leaves c null; the component keeps its heap address even when
    // components_ grows.
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_.Register(ref, typeSlot);
    return ref;
}

} // namespace engine
