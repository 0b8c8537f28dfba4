#pragma once
// Every component of a world by its class, each class's in load order: "every component of a type"
// without a look at each object. A question for a base class gathers the lists of the classes
// derived from it, which it learns once per class from one member of each list.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ComponentList.h"

namespace engine {

class TypeInfo;

class ComponentIndex {
  public:
    // As a component is attached, and as it is freed.
    void add(Component& c);
    void remove(Component& c);
    // Between frames: closes the lists' holes.
    void closeUp();

    // The components that `is` takes for instances of `asked`, in load order; destroyed ones that
    // are not freed yet among them.
    std::vector<Component*> ofClass(std::type_index asked, bool (*is)(const Component&)) const;
    // The components registered under `typeName` (those without reflection are "Component").
    std::vector<Component*> ofTypeName(std::string_view typeName) const;

  private:
    struct Kind {
        Kind(std::type_index t, const TypeInfo* i, ComponentList::Place place)
            : type(t), info(i), members(place) {}
        std::type_index type;
        const TypeInfo* info;
        ComponentList members;
    };
    // The members of the given kinds, merged into load order.
    std::vector<Component*> gather(const std::vector<const Kind*>& kinds) const;

    std::vector<std::unique_ptr<Kind>> kinds_;
    std::map<std::pair<std::type_index, const TypeInfo*>, std::uint32_t> kindOf_;
    // Per class asked for, per kind: unknown (-1), not one (0), one (1).
    mutable std::unordered_map<std::type_index, std::vector<signed char>> answers_;
};

}  // namespace engine
