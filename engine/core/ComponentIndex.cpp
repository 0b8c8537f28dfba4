/*
 * Groups components into kinds, each with its own ordered list, and answers queries by choosing
 * the matching kinds and merging their lists through gather. Kinds are only ever appended, so an
 * index kept in a component, in kindOf_ or in answers_ stays valid.
 */
#include "engine/core/ComponentIndex.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace engine {

void ComponentIndex::add(Component& c) {
    // Both parts are needed: components of one C++ class with different type information form
    // separate kinds.
    const auto key = std::make_pair(std::type_index(typeid(c)), c.type());
    auto found = kindOf_.find(key);
    if (found == kindOf_.end()) {
        found = kindOf_.emplace(key, static_cast<std::uint32_t>(kinds_.size())).first;
        kinds_.push_back(std::make_unique<Kind>(key.first, key.second, &Component::kindPlace_));
    }
    c.kind_ = found->second;
    kinds_[c.kind_]->members.insertInLoadOrder(c);
}

void ComponentIndex::remove(Component& c) {
    if (c.kind_ < kinds_.size()) kinds_[c.kind_]->members.remove(c);
}

void ComponentIndex::closeUp() {
    for (auto& k : kinds_) k->members.closeUp();
}

std::vector<Component*> ComponentIndex::gather(const std::vector<const Kind*>& kinds) const {
    std::vector<Component*> out;
    for (const Kind* k : kinds) {
        for (std::size_t i = 0; i < k->members.size(); ++i) {
            if (Component* c = k->members[i]) out.push_back(c);
        }
    }
    // One list is already in load order; only joining several can break it.
    if (kinds.size() > 1) {
        std::sort(out.begin(), out.end(),
                  [](const Component* a, const Component* b) { return ComponentList::loadedBefore(*a, *b); });
    }
    return out;
}

std::vector<Component*> ComponentIndex::ofClass(std::type_index asked, bool (*is)(const Component&)) const {
    std::vector<signed char>& answers = answers_[asked];
    // Kinds added since the last question start as unknown, while earlier answers keep their
    // places.
    answers.resize(kinds_.size(), -1);
    std::vector<const Kind*> kinds;
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        const ComponentList& members = kinds_[k]->members;
        // With no live member there is nothing to test, so the answer stays unknown until one
        // exists.
        if (members.liveCount() == 0) continue;
        if (answers[k] < 0) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (const Component* c = members[i]) {
                    answers[k] = is(*c) ? 1 : 0;
                    break;
                }
            }
        }
        if (answers[k] == 1) kinds.push_back(kinds_[k].get());
    }
    return gather(kinds);
}

std::vector<Component*> ComponentIndex::ofTypeName(std::string_view typeName) const {
    std::vector<const Kind*> kinds;
    for (const auto& k : kinds_) {
        const std::string_view name = k->info ? std::string_view(k->info->name) : "Component";
        if (name == typeName) kinds.push_back(k.get());
    }
    return gather(kinds);
}

}  // namespace engine
