#pragma once
// A template ("prefab"): a named recipe that builds a hierarchy under a fresh root object.
// Engine::Instantiate runs it inside a build scope, so Awake sees the whole hierarchy.
#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return bool(build); }
};

} // namespace engine
