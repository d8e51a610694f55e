#pragma once
// The engine's objects by name, for Engine::Find: each name's objects in creation order (ascending
// id), destroyed ones included until the engine releases them, as in its list of all objects.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

class ObjectNameIndex {
public:
    /// A new object: the newest of its name.
    void Add(GameObject& object);
    /// An object that is released, filed under name.
    void Remove(const GameObject& object, std::string_view name);
    /// An object filed under from now goes by to, among the others of that name by its age.
    void Rename(GameObject& object, std::string_view from, std::string_view to);
    /// The objects of that name, oldest first; empty when none.
    const std::vector<GameObject*>& Named(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>> byName_;
};

} // namespace engine
