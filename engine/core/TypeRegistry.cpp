/*
 * Looks up component types by name or by C++ type and calls their reflected methods by name. The
 * name map owns each TypeInfo, while the type map only points at it, so both are filled together
 * in insert. Every call first resolves a MethodInfo, then ends in the private call, which checks
 * the argument before running the method.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
    const MethodInfo* m = ownMethod(methodName);
    // A private method gives null just like an absent one, so the caller gets the same "has no
    // method" error for both.
    return m && m->byName ? m : nullptr;
}

const MethodInfo* TypeInfo::ownMethod(std::string_view methodName) const {
    // The first match wins: of two methods registered under one name, only the earlier can be
    // reached.
    for (const auto& m : methods) {
        if (m.name == methodName) return &m;
    }
    return nullptr;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // Checked before either map changes, so a duplicate name leaves the registry as it was.
    if (byName_.count(info->name)) throw std::logic_error("component type registered twice: " + info->name);
    TypeInfo& ref = *info;
    // The pointer stays good after the move below, which passes on ownership but leaves the
    // TypeInfo at its address.
    byType_.emplace(info->cppType, &ref);
    byName_.emplace(info->name, std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    // The map is sorted by name, so the result is too, whatever the order of registration.
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

void TypeRegistry::call(Component& component, std::string_view method, const std::string* arg) {
    const TypeInfo* type = component.type();
    // A component without a type takes the null path and ends in a MethodError.
    call(component, type ? type->method(method) : nullptr, method, arg);
}

void TypeRegistry::callOwn(Component& component, std::string_view method) {
    const TypeInfo* type = component.type();
    call(component, type ? type->ownMethod(method) : nullptr, method, nullptr);
}

void TypeRegistry::call(Component& component, const MethodInfo* m, std::string_view method,
                        const std::string* arg) {
    if (!m) {
        throw MethodError("component " + std::string(component.typeName()) + " has no method '" +
                          std::string(method) + "'");
    }
    if (m->takesString && !arg) {
        throw MethodError(std::string(component.typeName()) + "." + m->name + " takes a string argument");
    }
    if (!m->takesString && arg) {
        throw MethodError(std::string(component.typeName()) + "." + m->name + " takes no argument");
    }
    m->call(component, arg);
}

}  // namespace engine
