#include "engine/core/ComponentTypeIndex.h"

namespace engine {

void ComponentTypeIndex::Add(Component& component) {
    const std::type_index type(typeid(component));
    Group*& group = byType_[type];
    if (!group) group = groups_.emplace_back(std::make_unique<Group>(Group{type, {}})).get();
    group->members.push_back(&component);
}

} // namespace engine
