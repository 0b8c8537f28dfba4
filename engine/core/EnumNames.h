#pragma once
// The names of an enumeration's values as scene files and scripts write them: one table per enum,
// declared once beside the enum, that every reflected field of that enum reads and prints through.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Specialise beside the enum, listing the names in the order of its values (0, 1, 2, ...):
//   template <> struct EnumNames<ShapeKind> {
//       static constexpr std::array<std::string_view, 2> names{"box", "sphere"};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::names.size() } -> std::convertible_to<std::size_t>;
};

template <NamedEnum E>
constexpr std::string_view enumName(E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : std::string_view();
}

template <NamedEnum E>
constexpr std::optional<E> parseEnum(std::string_view name) {
    for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
        if (EnumNames<E>::names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

// "box, sphere or capsule", for errors that say what would have been accepted.
template <NamedEnum E>
std::string enumChoices() {
    const auto& names = EnumNames<E>::names;
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

}  // namespace engine
