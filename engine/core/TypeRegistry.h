#pragma once
// Reflection: per component type, its editor fields and public methods by name. Each type registers
// itself in one static `reflect(TypeBuilder<T>&)` next to the class; scene files, UI buttons,
// delayed calls and the playtest runner all go through this registry. A private method is
// registered only so that the component's own delayed calls can name it; nothing else can call it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCheckError.h"
#include "engine/core/FieldTraits.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<void(Component&, const Json&, const RefResolver&)> fromJson;
    // The value as a scene file holds it (references by the names `namer` gives).
    std::function<Json(const Component&, const RefNamer&)> toJson;
    std::function<std::string(const Component&)> toText;
    std::function<void(Component&, std::string_view, const RefResolver&)> fromText;
    // Arrays only: element count, element as text, element from text.
    std::function<std::size_t(const Component&)> size;
    std::function<std::string(const Component&, std::size_t)> elementToText;
    std::function<void(Component&, std::size_t, std::string_view, const RefResolver&)> elementFromText;
    std::function<void(Component&, const Component&)> copy;
    // A field of an enumeration: the names it takes, in order; empty for other kinds. For an array,
    // its elements' kind and names.
    std::vector<std::string> choices;
    std::string elementKind;
    std::vector<std::string> elementChoices;
    // Redirects references (for copies of a hierarchy: references inside it point at the copy).
    std::function<void(Component&, const std::function<Object*(Object*)>&)> remap;
};

struct MethodInfo {
    std::string name;
    bool takesString = false;
    std::function<void(Component&, const std::string*)> call;
    // False for a private method: callable only by its own component's delayed calls.
    bool byName = true;
};

class TypeInfo {
  public:
    std::string name;
    std::type_index cppType = typeid(void);
    unsigned hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Run by the scene loader once a component's fields are set; throws FieldCheckError when the
    // values do not fit together. Empty for most types.
    std::function<void(const Component&)> check;

    const FieldInfo* field(std::string_view fieldName) const;
    // A public method: what buttons, scripts and other components may call by name.
    const MethodInfo* method(std::string_view methodName) const;
    // A public or private method: what a component's own delayed calls may name.
    const MethodInfo* ownMethod(std::string_view methodName) const;
};

class MethodError : public std::runtime_error {
  public:
    explicit MethodError(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
template <class T>
void remapValue(T&, const std::function<Object*(Object*)>&) {}
inline void remapValue(Ref<SceneObject>& r, const std::function<Object*(Object*)>& map) {
    if (r) r = static_cast<SceneObject*>(map(r.get()));
}
template <class C>
void remapValue(Ref<C>& r, const std::function<Object*(Object*)>& map) {
    if (r) r = dynamic_cast<C*>(map(r.get()));
}
template <class E>
void remapValue(std::vector<E>& v, const std::function<Object*(Object*)>& map) {
    for (auto& e : v) remapValue(e, map);
}
template <class E, std::size_t N>
void remapValue(std::array<E, N>& v, const std::function<Object*(Object*)>& map) {
    for (auto& e : v) remapValue(e, map);
}
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class F>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, F C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<F>::kind;
        f.fromJson = [member](Component& c, const Json& j, const RefResolver& r) {
            FieldTraits<F>::fromJson(j, static_cast<T&>(c).*member, r);
        };
        f.toJson = [member](const Component& c, const RefNamer& n) {
            return FieldTraits<F>::toJson(static_cast<const T&>(c).*member, n);
        };
        f.toText = [member](const Component& c) {
            return FieldTraits<F>::toText(static_cast<const T&>(c).*member);
        };
        if constexpr (NamedEnum<F>) {
            for (std::string_view name : EnumNames<F>::names) f.choices.emplace_back(name);
        }
        f.fromText = [member](Component& c, std::string_view s, const RefResolver& r) {
            FieldTraits<F>::fromText(s, static_cast<T&>(c).*member, r);
        };
        if constexpr (SequenceField<F>) {
            using E = typename FieldTraits<F>::Element;
            f.elementKind = FieldTraits<E>::kind;
            if constexpr (NamedEnum<E>) {
                for (std::string_view name : EnumNames<E>::names) f.elementChoices.emplace_back(name);
            }
            f.size = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
            f.elementToText = [member](const Component& c, std::size_t i) {
                const auto& array = static_cast<const T&>(c).*member;
                checkIndex(i, array.size());
                return FieldTraits<E>::toText(array[i]);
            };
            f.elementFromText = [member](Component& c, std::size_t i, std::string_view s,
                                         const RefResolver& r) {
                auto& array = static_cast<T&>(c).*member;
                checkIndex(i, array.size());
                FieldTraits<E>::fromText(s, array[i], r);
            };
        }
        f.copy = [member](Component& dst, const Component& src) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        f.remap = [member](Component& c, const std::function<Object*(Object*)>& map) {
            detail::remapValue(static_cast<T&>(c).*member, map);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, void (C::*fn)()) {
        info_.methods.push_back(
            {std::move(name), false, [fn](Component& c, const std::string*) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    // A private method that the type's own delayed calls name (invoke); buttons and scripts
    // cannot reach it.
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& privateMethod(std::string name, void (C::*fn)()) {
        method(std::move(name), fn);
        info_.methods.back().byName = false;
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name,
                                                         void (C::*fn)(const std::string&)) {
        info_.methods.push_back({std::move(name), true, [fn](Component& c, const std::string* arg) {
                                     (static_cast<T&>(c).*fn)(arg ? *arg : std::string());
                                 }});
        return *this;
    }

    // The type's load-time check of its values as a whole (see TypeInfo::check).
    TypeBuilder& check(void (*fn)(const T&)) {
        info_.check = [fn](const Component& c) { fn(static_cast<const T&>(c)); };
        return *this;
    }

  private:
    static void checkIndex(std::size_t i, std::size_t size) {
        if (i >= size)
            throw FieldError("index " + std::to_string(i) + " is outside the array of " +
                             std::to_string(size) + " elements");
    }
    TypeInfo& info_;
};

template <class T>
concept Reflected = requires(TypeBuilder<T>& b) {
    T::reflect(b);
};

class TypeRegistry {
  public:
    // Registers T under `name`; T::reflect(TypeBuilder<T>&) lists its fields and methods, if it has one.
    template <class T>
    TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->cppType = typeid(T);
        info->hooks = hooksOf<T>();
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (Reflected<T>) {
            TypeBuilder<T> builder(*info);
            T::reflect(builder);
        }
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> all() const;

    // Calls a public reflected method by name; throws MethodError when there is no such public
    // method or the argument does not fit it.
    static void call(Component& component, std::string_view method, const std::string* arg = nullptr);
    // The component calling one of its own methods (a delayed call): private ones included.
    static void callOwn(Component& component, std::string_view method);

  private:
    static void call(Component& component, const MethodInfo* m, std::string_view method,
                     const std::string* arg);
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
