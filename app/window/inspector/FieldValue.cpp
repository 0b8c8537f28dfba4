/*
 * Turns a field's printed text into the state of one editing widget and back again. Reading takes
 * either the whole field or one array element, prints it through the field's own reflection
 * functions, and lets the kind's name pick the widget and which members get filled. Writing looks
 * at the widget alone, so a caller edits the members that go with it and then asks for the text.
 */
#include "app/window/inspector/FieldValue.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/core/TypeRegistry.h"
#include "engine/core/ValueText.h"

namespace app {

using engine::ValueText;

namespace {

// The text of a quoted string as `print field` shows it, unquoted.
std::string unquoted(const std::string& s) {
    // Text without a quote at both ends comes back as it is. Inside the quotes a backslash is
    // dropped and the character after it is kept, so "a\"b" gives a"b. The i + 2 test keeps the
    // closing quote from being taken as an escaped character.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '\\' && i + 2 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

// Decides by the name alone, in either spelling and any case: "skyColor" and "COLOUR_TINT" both
// match.
bool namesAColour(const std::string& field) {
    std::string lower = field;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("color") != std::string::npos || lower.find("colour") != std::string::npos;
}

}  // namespace

FieldValue FieldValue::read(const engine::FieldInfo& field, const engine::Component& component,
                            std::optional<std::size_t> element) {
    if (element) {
        return ofKind(field.elementKind, field.name, field.elementChoices,
                      field.elementToText(component, *element));
    }
    return ofKind(field.kind, field.name, field.choices, field.toText(component));
}

FieldValue FieldValue::ofKind(const std::string& kind, const std::string& name,
                              const std::vector<std::string>& choices, const std::string& printed) {
    FieldValue v;
    v.text = printed;
    // Reads up to `count` words; a word that doesn't parse, or is missing, leaves 0. "1 2" read as
    // a vector gives 1, 2, 0, and count is still 3, so three numbers are written back.
    const auto numbers = [&](int count) {
        std::istringstream in(printed);
        std::string word;
        for (int i = 0; i < count && in >> word; ++i) v.numbers[i] = ValueText::parseFloat(word).value_or(0);
        v.count = count;
    };
    if (kind == "float") {
        v.widget = Widget::Number;
        numbers(1);
    } else if (kind == "vector") {
        v.widget = namesAColour(name) ? Widget::Colour : Widget::Number;
        numbers(3);
    } else if (kind == "2d vector") {
        v.widget = Widget::Number;
        numbers(2);
    } else if (kind == "quaternion") {
        v.widget = Widget::Number;
        numbers(4);
    } else if (kind == "integer" || kind == "layer mask") {
        v.widget = Widget::Integer;
        v.integer = ValueText::parseInteger(printed).value_or(0);
        // A layer mask uses all 32 bits unsigned, up to 4294967295, which is why the value and its
        // limits are held as long long.
        v.minimum = kind == "integer" ? std::numeric_limits<std::int32_t>::min() : 0;
        v.maximum = kind == "integer" ? std::numeric_limits<std::int32_t>::max()
                                      : std::numeric_limits<std::uint32_t>::max();
    } else if (kind == "bool") {
        v.widget = Widget::Toggle;
        v.flag = printed == "true";
    } else if (kind == "name") {
        v.widget = Widget::Choice;
        v.choices = choices;
        const auto at = std::find(choices.begin(), choices.end(), printed);
        v.choice = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
    } else if (kind == "string") {
        v.widget = Widget::Text;
        v.text = unquoted(printed);
    } else if (kind == "string or null") {
        v.widget = Widget::MaybeText;
        // A string whose content is the word absent prints with quotes, so it isn't mistaken for a
        // missing one.
        v.present = printed != "absent";
        v.text = v.present ? unquoted(printed) : std::string();
    } else if (kind == "object reference" || kind == "component reference") {
        v.widget = Widget::Reference;
        v.text = printed == "none" ? std::string() : printed;
    } else if (kind == "area") {
        v.widget = Widget::Words;
    }
    // A kind matched by no branch keeps the default Fixed widget, and its printed text passes
    // through toText() unchanged.
    return v;
}

std::string FieldValue::toText() const {
    switch (widget) {
        case Widget::Number:
        case Widget::Colour: {
            std::string out;
            for (int i = 0; i < count; ++i) out += (i ? " " : "") + ValueText::ofFloat(numbers[i]);
            return out;
        }
        case Widget::Integer:
            return std::to_string(std::clamp(integer, minimum, maximum));
        case Widget::Toggle:
            return flag ? "true" : "false";
        case Widget::Choice:
            // An index outside the list, as when the list is empty, falls back to the printed
            // name.
            return choice >= 0 && choice < static_cast<int>(choices.size()) ? choices[choice] : text;
        case Widget::Text:
            return ValueText::quoted(text);
        case Widget::MaybeText:
            return present ? ValueText::quoted(text) : "absent";
        case Widget::Reference:
            return text.empty() ? "none" : text;
        case Widget::Words:
        case Widget::Fixed:
            break;
    }
    return text;
}

}  // namespace app
