/*
 * Resolves a script's field path against a component once, in the constructor, and then reads or
 * writes through the field's reflected text converters. Whether index_ is set decides between the
 * whole-field and the element converter. Array kind and range are checked at each access, not at
 * construction, against the array's size at that moment. The object holds a reference to the
 * component and must not outlive it.
 */
#include "app/script/FieldAccess.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "app/script/ScriptError.h"
#include "engine/core/Component.h"
#include "engine/core/FieldError.h"
#include "engine/core/TypeRegistry.h"

namespace app {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWordChar(char c) {
    return isDigit(c) || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// "name[N]" names element N of an array field; anything else is a whole field's name. An index too
// large to count is kept as the largest one, which the range check then refuses.
FieldAccess::FieldAccess(engine::Component& component, const std::string& componentName,
                         const std::string& path)
    : component_(component), path_(path), name_(path) {
    const auto open = path.find('[');
    // Three characters or more from the bracket on means at least one digit: `slots[0]` has open 5
    // and size 8 and passes, while `slots[]` has size 7 and is looked up as a plain name, brackets
    // included.
    const bool element = open != std::string::npos && open != 0 && path.size() >= open + 3 &&
                         path.back() == ']' && !isDigit(path[0]) &&
                         std::all_of(path.begin(), path.begin() + open, isWordChar) &&
                         std::all_of(path.begin() + open + 1, path.end() - 1, isDigit);
    if (element) {
        const char* first = path.data() + open + 1;
        const char* last = path.data() + path.size() - 1;
        std::size_t index = 0;
        if (std::from_chars(first, last, index).ec == std::errc::result_out_of_range) {
            index = std::numeric_limits<std::size_t>::max();
        }
        name_ = path.substr(0, open);
        index_ = index;
        indexText_.assign(first, last);
    }
    field_ = component.type() ? component.type()->field(name_) : nullptr;
    if (!field_) throw ScriptError("component " + componentName + " has no field '" + name_ + "'");
}

// Call it only with index_ set, as it is read unchecked. `arrayField` tells whether the field has
// an element converter for the wanted direction.
void FieldAccess::checkElement(bool arrayField) const {
    if (!arrayField) throw ScriptError("field '" + name_ + "' is not an array");
    if (*index_ >= field_->size(component_)) throw ScriptError("index " + indexText_ + " is out of range");
}

std::string FieldAccess::read() const {
    if (!index_) return field_->toText(component_);
    checkElement(bool(field_->elementToText));
    return field_->elementToText(component_, *index_);
}

void FieldAccess::write(const std::string& value, const engine::RefResolver& resolver) const {
    if (index_) checkElement(bool(field_->elementFromText));
    // The converters report bad text as FieldError, which is rethrown with the path as the script
    // wrote it, so the runner can treat it as a script error.
    try {
        if (index_) {
            field_->elementFromText(component_, *index_, value, resolver);
        } else {
            field_->fromText(component_, value, resolver);
        }
    } catch (const engine::FieldError& e) {
        throw ScriptError("cannot set " + path_ + ": " + e.what());
    }
}

}  // namespace app
