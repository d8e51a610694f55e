#include "engine/core/ComponentTypeIndex.h"

namespace engine {

void ComponentTypeIndex::Add(Component& component) {
    Group*& group = byType_[std::type_index(typeid(component))];
    if (!group) group = groups_.emplace_back(std::make_unique<Group>()).get();
    group->members.push_back(&component);
}

} // namespace engine
