/*
 * Maps each name to its objects in ascending id order and keeps that order through additions,
 * renames and removals. Lookups take a string_view without building a std::string, and a name that
 * loses its last object loses its entry.
 */
#include "engine/core/ObjectNameIndex.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void ObjectNameIndex::Add(GameObject& object) {
    auto it = byName_.find(object.name());
    if (it == byName_.end()) it = byName_.emplace(object.name(), std::vector<GameObject*>{}).first;
    // Appending keeps the order only because a new object has the highest id so far.
    it->second.push_back(&object);
}

void ObjectNameIndex::Remove(const GameObject& object, std::string_view name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    std::erase(it->second, &object);
    if (it->second.empty()) byName_.erase(it);
}

void ObjectNameIndex::Rename(GameObject& object, std::string_view from, std::string_view to) {
    Remove(object, from);
    auto it = byName_.find(to);
    if (it == byName_.end()) it = byName_.emplace(std::string(to), std::vector<GameObject*>{}).first;
    std::vector<GameObject*>& named = it->second;
    const auto older = [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); };
    // With ids 3 and 9 already there, object 5 goes between them.
    named.insert(std::lower_bound(named.begin(), named.end(), &object, older), &object);
}

const std::vector<GameObject*>& ObjectNameIndex::Named(std::string_view name) const {
    static const std::vector<GameObject*> none;
    const auto it = byName_.find(name);
    // This is the live list, not a copy: later renames change it, and removing its last object
    // destroys it.
    return it == byName_.end() ? none : it->second;
}

} // namespace engine
