/*
 * Gives each field type the same static functions, so reflection code can convert a value knowing
 * only its C++ type. Scalars check their input here or through the helpers in detail. Vectors
 * reuse the float helpers, references go through a resolver or namer, and sequences hand each
 * element to the traits of its own type. Bad input is reported by throwing FieldError. A scalar,
 * vector or reference is assigned only after its input has passed, so a failed read leaves the old
 * value, whereas a sequence may be left partly read.
 */
#pragma once
// How each kind of reflected field reads from and writes to a scene file (JSON), prints as text and
// parses from text. One specialisation per supported type; references resolve object names at load,
// and are written by the names that find them again.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/FieldError.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/RefNamer.h"
#include "engine/core/RefResolver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ValueText.h"

namespace engine {

using Json = nlohmann::json;

// Left undefined on purpose of the language rule: a field of a type with no specialisation fails
// to compile instead of being skipped at run time.
template <class T>
struct FieldTraits;

namespace detail {
// Splits at whitespace, however long the run, so blank text gives no words. A comma does not
// separate: "1,2,3" is one word, and the vector parsers then refuse the count.
inline std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> words;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}
// Read wide and checked: narrowing 1e300 to float would give infinity (and is undefined). The limit
// is where rounding to float would reach infinity, so the largest float written out (3.4028235e38)
// still reads.
inline float jsonFloat(const Json& j) {
    // Integers pass as well, so 90 and 90.0 read alike.
    if (!j.is_number()) throw FieldError("expected a number, got " + std::string(j.type_name()));
    const double d = j.get<double>();
    // The largest float is 0x1.fffffep127 and the next step would be 2^128. The limit lies halfway
    // between them, and a tie there rounds up to infinity, hence >= and not >.
    if (!std::isfinite(d) || std::fabs(d) >= 0x1.ffffffp127)
        throw FieldError("number " + j.dump() + " is out of range for a float");
    return static_cast<float>(d);
}
inline float textFloat(std::string_view s) {
    auto v = ValueText::parseFloat(s);
    if (!v) throw FieldError("'" + std::string(s) + "' is not a number");
    // Text can parse and still be nan or infinite. It is refused here because floatJson could not
    // write such a value back.
    if (!std::isfinite(*v)) throw FieldError("'" + std::string(s) + "' is not a finite number");
    return *v;
}
// A float as a scene file holds it: the shortest decimal that reads back as the same float, so that
// 0.3f is written 0.3, not as the double nearest to it. A file cannot hold nan or infinity.
inline Json floatJson(float v) {
    if (!std::isfinite(v))
        throw FieldError("the value " + ValueText::ofFloat(v) + " cannot be written in a file");
    const std::string text = ValueText::ofFloat(v);
    // The shortest text read as a double, so that the file holds that decimal and not the float's
    // binary value widened.
    const double d = std::strtod(text.c_str(), nullptr);
    // Whole numbers as such: 90, not 90.0.
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
    // Reached by fractions and by whole values of 1e15 or more, which stay doubles.
    return d;
}
// Accepts quoted and bare text. Quotes are removed only when both ends have one, and bare text
// comes back unchanged, backslashes included.
inline std::string unquote(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        std::string out;
        for (std::size_t i = 1; i + 1 < s.size(); ++i) {
            // A backslash is dropped and the next character taken as it is, so \" gives a quote
            // and \n gives the letter n. One directly before the closing quote has nothing to
            // escape and is kept: the bound stops it from swallowing that quote.
            if (s[i] == '\\' && i + 2 < s.size()) ++i;
            out += s[i];
        }
        return out;
    }
    return std::string(s);
}
}  // namespace detail

template <>
struct FieldTraits<std::int32_t> {
    static constexpr const char* kind = "integer";
    static void fromJson(const Json& j, std::int32_t& v, const RefResolver&) {
        // The test is on the JSON type, not the value: 3.0 is a floating-point number and is
        // refused although it is whole.
        if (!j.is_number_integer())
            throw FieldError("expected an integer, got " + std::string(j.type_name()));
        // Unsigned values are compared as such: read as signed, the largest would wrap into range.
        const bool fits =
            j.is_number_unsigned()
                ? j.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                : j.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      j.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) throw FieldError("integer out of range");
        // The range check has passed, so reading through a signed 64-bit value is exact for signed
        // and unsigned input alike.
        v = static_cast<std::int32_t>(j.get<std::int64_t>());
    }
    static std::string toText(const std::int32_t& v) { return std::to_string(v); }
    static Json toJson(const std::int32_t& v, const RefNamer&) { return v; }
    static void fromText(std::string_view s, std::int32_t& v, const RefResolver&) {
        auto parsed = ValueText::parseInteger(s);
        // The limits are tested before narrowing: 2147483647 is accepted, 2147483648 is refused
        // and not wrapped to a negative number.
        if (!parsed || *parsed < std::numeric_limits<std::int32_t>::min() ||
            *parsed > std::numeric_limits<std::int32_t>::max())
            throw FieldError("'" + std::string(s) + "' is not a 32-bit integer");
        v = static_cast<std::int32_t>(*parsed);
    }
};

template <>
struct FieldTraits<float> {
    static constexpr const char* kind = "float";
    static void fromJson(const Json& j, float& v, const RefResolver&) { v = detail::jsonFloat(j); }
    static std::string toText(const float& v) { return ValueText::ofFloat(v); }
    static Json toJson(const float& v, const RefNamer&) { return detail::floatJson(v); }
    static void fromText(std::string_view s, float& v, const RefResolver&) { v = detail::textFloat(s); }
};

template <>
struct FieldTraits<bool> {
    static constexpr const char* kind = "bool";
    static void fromJson(const Json& j, bool& v, const RefResolver&) {
        // Numbers do not stand in for truth values: 0 and 1 are refused.
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + std::string(j.type_name()));
        v = j.get<bool>();
    }
    static std::string toText(const bool& v) { return v ? "true" : "false"; }
    static Json toJson(const bool& v, const RefNamer&) { return v; }
    // Only these two lower-case words are accepted, the same ones that toText prints.
    static void fromText(std::string_view s, bool& v, const RefResolver&) {
        if (s == "true")
            v = true;
        else if (s == "false")
            v = false;
        else
            throw FieldError("'" + std::string(s) + "' is not true or false");
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kind = "string";
    static void fromJson(const Json& j, std::string& v, const RefResolver&) {
        if (!j.is_string()) throw FieldError("expected a string, got " + std::string(j.type_name()));
        v = j.get<std::string>();
    }
    static std::string toText(const std::string& v) { return ValueText::quoted(v); }
    static Json toJson(const std::string& v, const RefNamer&) { return v; }
    // Quotes are optional on input; they are needed where the text itself begins and ends with a
    // quote.
    static void fromText(std::string_view s, std::string& v, const RefResolver&) { v = detail::unquote(s); }
};

// A string that may be absent (no string at all), as distinct from empty.
template <>
struct FieldTraits<std::optional<std::string>> {
    static constexpr const char* kind = "string or null";
    static void fromJson(const Json& j, std::optional<std::string>& v, const RefResolver&) {
        if (j.is_null())
            v.reset();
        else if (j.is_string())
            v = j.get<std::string>();
        else
            throw FieldError("expected a string or null, got " + std::string(j.type_name()));
    }
    static std::string toText(const std::optional<std::string>& v) {
        return v ? ValueText::quoted(*v) : "absent";
    }
    // No string becomes null, while an empty string stays an empty string, so the two remain
    // distinct in the file.
    static Json toJson(const std::optional<std::string>& v, const RefNamer&) { return v ? Json(*v) : Json(); }
    // The bare word absent clears the value. To set a string with that very text, give it in
    // quotes: the comparison then fails and unquote yields the word.
    static void fromText(std::string_view s, std::optional<std::string>& v, const RefResolver&) {
        if (s == "absent")
            v.reset();
        else
            v = detail::unquote(s);
    }
};

// An enumeration with a name table (EnumNames): written as one of its names.
template <NamedEnum E>
struct FieldTraits<E> {
    static constexpr const char* kind = "name";
    static void fromJson(const Json& j, E& v, const RefResolver& r) {
        if (!j.is_string())
            throw FieldError("expected one of " + enumChoices<E>() + ", got " + j.type_name());
        // Sharing fromText means one lookup and one message listing the choices. A number is
        // refused above, so files depend on the names and not on the order of the values.
        fromText(j.get_ref<const std::string&>(), v, r);
    }
    // A value beyond the name table has no name and gives an empty string, here and in toJson.
    static std::string toText(const E& v) { return std::string(enumName(v)); }
    static Json toJson(const E& v, const RefNamer&) { return std::string(enumName(v)); }
    static void fromText(std::string_view s, E& v, const RefResolver&) {
        const std::optional<E> parsed = parseEnum<E>(s);
        if (!parsed) throw FieldError("'" + std::string(s) + "' is not one of " + enumChoices<E>());
        // The value is the name's index in the table: with the names box and sphere, "sphere"
        // gives 1. The table order must therefore match the enum.
        v = *parsed;
    }
};

template <>
struct FieldTraits<glm::vec3> {
    static constexpr const char* kind = "vector";
    static void fromJson(const Json& j, glm::vec3& v, const RefResolver&) {
        if (!j.is_array() || j.size() != 3) throw FieldError("expected a vector [x, y, z]");
        // All three numbers are converted before the assignment, so a bad third one leaves v
        // wholly unchanged.
        v = {detail::jsonFloat(j[0]), detail::jsonFloat(j[1]), detail::jsonFloat(j[2])};
    }
    // Separated by spaces and without brackets, because fromText splits its input at whitespace.
    static std::string toText(const glm::vec3& v) {
        return ValueText::ofFloat(v.x) + " " + ValueText::ofFloat(v.y) + " " + ValueText::ofFloat(v.z);
    }
    static Json toJson(const glm::vec3& v, const RefNamer&) {
        return Json::array({detail::floatJson(v.x), detail::floatJson(v.y), detail::floatJson(v.z)});
    }
    static void fromText(std::string_view s, glm::vec3& v, const RefResolver&) {
        auto w = detail::splitWords(s);
        if (w.size() != 3) throw FieldError("expected three numbers X Y Z");
        v = {detail::textFloat(w[0]), detail::textFloat(w[1]), detail::textFloat(w[2])};
    }
};

template <>
struct FieldTraits<glm::vec2> {
    static constexpr const char* kind = "2d vector";
    static void fromJson(const Json& j, glm::vec2& v, const RefResolver&) {
        // The length must match exactly; a three-element array is not cut down to two.
        if (!j.is_array() || j.size() != 2) throw FieldError("expected a 2d vector [x, y]");
        v = {detail::jsonFloat(j[0]), detail::jsonFloat(j[1])};
    }
    static std::string toText(const glm::vec2& v) {
        return ValueText::ofFloat(v.x) + " " + ValueText::ofFloat(v.y);
    }
    static Json toJson(const glm::vec2& v, const RefNamer&) {
        return Json::array({detail::floatJson(v.x), detail::floatJson(v.y)});
    }
    static void fromText(std::string_view s, glm::vec2& v, const RefResolver&) {
        auto w = detail::splitWords(s);
        if (w.size() != 2) throw FieldError("expected two numbers X Y");
        v = {detail::textFloat(w[0]), detail::textFloat(w[1])};
    }
};

template <>
struct FieldTraits<glm::quat> {
    static constexpr const char* kind = "quaternion";
    static void fromJson(const Json& j, glm::quat& v, const RefResolver&) {
        if (!j.is_array() || j.size() != 4) throw FieldError("expected a quaternion [x, y, z, w]");
        // The file order is x, y, z, w but the constructor takes w first, hence index 3 in front.
        // [0, 0, 0, 1] thus becomes the identity rotation. The numbers are stored as read, without
        // normalising.
        v = glm::quat(detail::jsonFloat(j[3]), detail::jsonFloat(j[0]), detail::jsonFloat(j[1]),
                      detail::jsonFloat(j[2]));
    }
    static std::string toText(const glm::quat& v) {
        return ValueText::ofFloat(v.x) + " " + ValueText::ofFloat(v.y) + " " + ValueText::ofFloat(v.z) + " " +
               ValueText::ofFloat(v.w);
    }
    static Json toJson(const glm::quat& v, const RefNamer&) {
        return Json::array(
            {detail::floatJson(v.x), detail::floatJson(v.y), detail::floatJson(v.z), detail::floatJson(v.w)});
    }
    static void fromText(std::string_view s, glm::quat& v, const RefResolver&) {
        auto w = detail::splitWords(s);
        if (w.size() != 4) throw FieldError("expected four numbers X Y Z W");
        // The same reordering as in fromJson: the fourth word is w and goes first.
        v = glm::quat(detail::textFloat(w[3]), detail::textFloat(w[0]), detail::textFloat(w[1]),
                      detail::textFloat(w[2]));
    }
};

template <>
struct FieldTraits<LayerMask> {
    static constexpr const char* kind = "layer mask";
    static void fromJson(const Json& j, LayerMask& v, const RefResolver&) {
        // The JSON library marks parsed non-negative integers as unsigned, but a Json built in
        // code from a signed int is signed even when positive. The second test lets those in.
        if (!j.is_number_unsigned() && !(j.is_number_integer() && j.get<std::int64_t>() >= 0))
            throw FieldError("expected a layer mask (a non-negative integer)");
        const auto bits = j.get<std::uint64_t>();
        // 4294967295, all 32 bits set, is the largest mask.
        if (bits > 0xffffffffull) throw FieldError("layer mask out of range");
        v.bits = static_cast<std::uint32_t>(bits);
    }
    static std::string toText(const LayerMask& v) { return std::to_string(v.bits); }
    static Json toJson(const LayerMask& v, const RefNamer&) { return v.bits; }
    static void fromText(std::string_view s, LayerMask& v, const RefResolver&) {
        auto parsed = ValueText::parseInteger(s);
        // A mask of all layers must be written as 4294967295; -1 is refused.
        if (!parsed || *parsed < 0 || *parsed > 0xffffffffll) throw FieldError("not a layer mask");
        v.bits = static_cast<std::uint32_t>(*parsed);
    }
};

namespace detail {
// What object and component references share: null or a name in scene files, "none" or a name in
// text. `Traits::lookup` finds the target by name.
template <class T, class Traits>
struct RefFieldTraits {
    // Traits is the specialisation that derives from this struct, so its lookup and objectOf are
    // bound at compile time. Only null clears the reference: an unknown name makes lookup throw
    // before v is assigned.
    static void fromJson(const Json& j, Ref<T>& v, const RefResolver& r) {
        if (j.is_null())
            v.reset();
        else if (j.is_string())
            v = Traits::lookup(j.get<std::string>(), r);
        else
            throw FieldError("expected an object name or null");
    }
    // The bare word none clears the reference. An object that really has this name can still be
    // reached by quoting it, since the comparison is made before the quotes are removed.
    static void fromText(std::string_view s, Ref<T>& v, const RefResolver& r) {
        if (s == "none")
            v.reset();
        else
            v = Traits::lookup(unquote(s), r);
    }
    static Json toJson(const Ref<T>& v, const RefNamer& n) {
        const SceneObject* o = Traits::objectOf(v);
        if (!o) return Json();
        const std::optional<std::string> name = n.name(*o);
        // A target for which the namer has no name is written as null, just like an empty
        // reference, and so reads back as empty.
        return name ? Json(*name) : Json();
    }
};
}  // namespace detail

template <>
struct FieldTraits<Ref<SceneObject>> : detail::RefFieldTraits<SceneObject, FieldTraits<Ref<SceneObject>>> {
    static constexpr const char* kind = "object reference";
    static SceneObject* lookup(std::string_view name, const RefResolver& r) {
        SceneObject* o = r.resolve(name);
        // Turns the resolver's null into an error, so a misspelt name is reported and not taken
        // for an empty reference.
        if (!o) throw FieldError("no object named '" + std::string(name) + "'");
        return o;
    }
    static std::string toText(const Ref<SceneObject>& v) { return v ? v->name() : "none"; }
    static const SceneObject* objectOf(const Ref<SceneObject>& v) { return v.get(); }
};

// A reference to a component: written as the name of the object that carries it.
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> : detail::RefFieldTraits<C, FieldTraits<Ref<C>>> {
    static constexpr const char* kind = "component reference";
    static C* lookup(std::string_view name, const RefResolver& r) {
        // The object is looked up first, so a wrong name and a missing component give different
        // messages. The name is all that is stored: it cannot tell two components of the same type
        // on one object apart.
        SceneObject* o = FieldTraits<Ref<SceneObject>>::lookup(name, r);
        C* c = o->getComponent<C>();
        if (!c)
            throw FieldError("object '" + std::string(name) + "' has no component of the referenced type");
        return c;
    }
    static std::string toText(const Ref<C>& v) { return v ? v->object().name() : "none"; }
    // The test must come before object(), which reads the component it is called on.
    static const SceneObject* objectOf(const Ref<C>& v) { return v ? &v->object() : nullptr; }
};

// What vectors and fixed arrays share. Each element goes through the traits of its own type, so
// sequences of sequences work without further code.
template <class E, class Container>
struct SequenceTraits {
    // The caller must first make sure that j is an array with at least v.size() elements, since
    // indexing a const Json past its end is undefined. Elements are read in place through a
    // reference, so std::vector<bool>, whose elements are proxies, does not compile here.
    static void elementsFromJson(const Json& j, Container& v, const RefResolver& r) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            try {
                FieldTraits<E>::fromJson(j[i], v[i], r);
            } catch (const FieldError& e) {
                // Each level adds its zero-based index in front, so an error in nested arrays
                // shows the path, as in "element 2: element 0: expected a number, got string".
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static Json toJson(const Container& v, const RefNamer& n) {
        Json out = Json::array();
        for (const E& e : v) out.push_back(FieldTraits<E>::toJson(e, n));
        return out;
    }
    // For display only: the fromText of both sequence types refuses whole arrays. An empty
    // sequence prints as [].
    static std::string toText(const Container& v) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            out += FieldTraits<E>::toText(v[i]);
        }
        return out + "]";
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr const char* kind = "array";
    using Element = E;
    static void fromJson(const Json& j, std::vector<E>& v, const RefResolver& r) {
        if (!j.is_array()) throw FieldError("expected an array");
        // The old contents go before any element is read. If element 2 of 4 fails, the first two
        // hold new values and the others the default.
        v.assign(j.size(), E{});
        SequenceTraits<E, std::vector<E>>::elementsFromJson(j, v, r);
    }
    static std::string toText(const std::vector<E>& v) {
        return SequenceTraits<E, std::vector<E>>::toText(v);
    }
    static Json toJson(const std::vector<E>& v, const RefNamer& n) {
        return SequenceTraits<E, std::vector<E>>::toJson(v, n);
    }
    // Throws for any input, even text that toText printed.
    static void fromText(std::string_view s, std::vector<E>&, const RefResolver&) {
        throw FieldError("arrays are set element by element, not as '" + std::string(s) + "'");
    }
};

template <class E, std::size_t N>
struct FieldTraits<std::array<E, N>> {
    static constexpr const char* kind = "array";
    using Element = E;
    static void fromJson(const Json& j, std::array<E, N>& v, const RefResolver& r) {
        // A list that is too short is refused, not filled up with defaults.
        if (!j.is_array() || j.size() != N)
            throw FieldError("expected an array of exactly " + std::to_string(N) + " elements");
        // Elements are overwritten one after another, so a failure midway leaves new values before
        // the bad element and the old ones from there on.
        SequenceTraits<E, std::array<E, N>>::elementsFromJson(j, v, r);
    }
    static std::string toText(const std::array<E, N>& v) {
        return SequenceTraits<E, std::array<E, N>>::toText(v);
    }
    static Json toJson(const std::array<E, N>& v, const RefNamer& n) {
        return SequenceTraits<E, std::array<E, N>>::toJson(v, n);
    }
    static void fromText(std::string_view s, std::array<E, N>&, const RefResolver&) {
        throw FieldError("arrays are set element by element, not as '" + std::string(s) + "'");
    }
};

// Recognises a sequence by the Element alias in its traits, which here only the vector and array
// specialisations declare. A new container type has to declare it too, or it will be treated as a
// single value by code that asks this concept.
template <class T>
concept SequenceField = requires {
    typename FieldTraits<T>::Element;
};

}  // namespace engine
