/*
 * Turns the JSON text of a scene into a Json value and, when that fails, turns the parser's
 * position into the name of the object and field it had reached. The parser drives Builder through
 * callbacks, and a callback that returns false stops the parse. Builder holds the document read so
 * far and its stack of open containers, so after a failure where() can list the steps from the
 * root and describe() can word them for the SceneFileError that parse() throws.
 */
#include "engine/scene/SceneJsonReader.h"

#include <variant>
#include <vector>

#include "engine/scene/SceneFileError.h"

namespace engine {

namespace {

using Step = std::variant<std::string, std::size_t>;

// Builds the document as the parser reports it, keeping the open containers so that an error can
// say where it stopped. Containers on the stack never move: only the innermost one grows.
class Builder {
  public:
    explicit Builder(std::size_t maxNesting) : maxNesting_(maxNesting) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return put(v); }
    bool string(std::string& v) { return put(std::move(v)); }
    bool binary(Json::binary_t&) { return fault("binary values are not JSON"); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(std::string& k) {
        keys_.back() = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        // Id 406 is the library's error for a number that no number type can hold, such as 1e999;
        // the message quotes the token as written.
        if (e.id == 406)
            reason_ = "number " + token + " is out of range for every number type";
        else
            reason_ = std::string("not valid JSON: ") + e.what();
        return false;
    }

    Json& root() { return root_; }
    const std::string& reason() const { return reason_; }

    // Where the parser stopped, from the document's root: keys and array indices.
    std::vector<Step> where() const {
        // For {"objects": [{"name": "A"}, {"position": [1, and then a fault, the open containers
        // give "objects", 1, "position", 1. The outer array holds two elements and the second is
        // being filled, hence size - 1; the innermost array holds one and failed on the next,
        // hence size.
        std::vector<Step> steps;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Json& c = *open_[i];
            const bool innermost = i + 1 == open_.size();
            if (c.is_object()) {
                if (!keys_[i].empty()) steps.emplace_back(keys_[i]);
            } else if (!c.empty() || innermost) {
                // The innermost array is at the element it has not taken yet.
                steps.emplace_back(innermost ? c.size() : c.size() - 1);
            }
        }
        return steps;
    }

  private:
    template <class V>
    Json* place(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(Json(std::forward<V>(v)));
            return &top.back();
        }
        // A repeated key lands on the same slot, so the last value in the text wins.
        Json& slot = top[keys_.back()];
        slot = Json(std::forward<V>(v));
        return &slot;
    }
    template <class V>
    bool put(V&& v) {
        place(std::forward<V>(v));
        return true;
    }
    bool open(Json empty) {
        // Checked before the container is placed: with a limit of 128, the 129th open container is
        // refused and never enters the document.
        if (open_.size() >= maxNesting_)
            return fault("values nest deeper than " + std::to_string(maxNesting_) + " levels");
        // open_ and keys_ grow and shrink together, so one index names the same container in both.
        // The new key stays empty until key() sets it, and where() skips an empty key.
        open_.push_back(place(std::move(empty)));
        keys_.emplace_back();
        return true;
    }
    bool close() {
        open_.pop_back();
        keys_.pop_back();
        return true;
    }
    bool fault(std::string reason) {
        reason_ = std::move(reason);
        return false;
    }

    std::size_t maxNesting_;
    Json root_;
    std::vector<Json*> open_;
    std::vector<std::string> keys_;  // per open container: an object's current key
    std::string reason_;
};

// Names the object and field of a place in a scene document, as far as it was read: objects by
// name where the name came before the fault, else by their place in the list.
void describe(const Json& root, const std::vector<Step>& steps, std::string& object, std::string& field) {
    const auto key = [&](std::size_t i) -> const std::string* {
        return i < steps.size() ? std::get_if<std::string>(&steps[i]) : nullptr;
    };
    const auto index = [&](std::size_t i) -> const std::size_t* {
        return i < steps.size() ? std::get_if<std::size_t>(&steps[i]) : nullptr;
    };
    const auto child = [](const Json* c, const Step& s) -> const Json* {
        // A null parent gives a null child, so calls can be chained through parts of the document
        // that were never read.
        if (!c) return nullptr;
        if (const auto* k = std::get_if<std::string>(&s))
            return c->is_object() && c->contains(*k) ? &(*c)[*k] : nullptr;
        const std::size_t i = std::get<std::size_t>(s);
        return c->is_array() && i < c->size() ? &(*c)[i] : nullptr;
    };
    const auto nameOf = [](const Json* e, std::size_t i) {
        if (e && e->is_object() && e->contains("name") && (*e)["name"].is_string())
            return (*e)["name"].get<std::string>();
        return "#" + std::to_string(i);
    };
    std::size_t i = 0;
    const Json* at = &root;
    const Json* entry = nullptr;
    if (key(0) && *key(0) == "templates" && key(1)) {
        object = "template '" + *key(1) + "'";
        entry = child(child(at, steps[0]), steps[1]);
        i = 2;
    } else if (key(0) && *key(0) == "objects" && index(1)) {
        entry = child(child(at, steps[0]), steps[1]);
        object = nameOf(entry, *index(1));
        i = 2;
    } else {
        // Outside the two known lists only the top-level key is reported. If the fault comes
        // before any key or after the root has closed, there are no steps and both names stay
        // empty.
        if (key(0)) field = *key(0);
        return;
    }
    // Down through children.
    while (key(i) && *key(i) == "children" && index(i + 1)) {
        // Each round takes two steps, "children" and an index, and adds one part to the path, such
        // as "Tank/Turret", or "Tank/#1" when the child's name was not read yet.
        entry = child(child(entry, steps[i]), steps[i + 1]);
        object += "/" + nameOf(entry, *index(i + 1));
        i += 2;
    }
    if (!key(i)) return;
    if (*key(i) == "components" && index(i + 1)) {
        const Json* c = child(child(entry, steps[i]), steps[i + 1]);
        // The type is known only if "type" came before the fault; otherwise the component goes by
        // its index, as in "component #2".
        const bool typed = c && c->is_object() && c->contains("type") && (*c)["type"].is_string();
        field =
            "component " + (typed ? (*c)["type"].get<std::string>() : "#" + std::to_string(*index(i + 1)));
        if (key(i + 2)) field += ": field '" + *key(i + 2) + "'";
        return;
    }
    field = *key(i);
}

}  // namespace

Json SceneJsonReader::parse(const std::string& text, const std::string& fileName, std::size_t maxNesting) {
    Builder builder(maxNesting);
    // A false result covers both a syntax error and a refusal by Builder itself; each sets the
    // reason before it stops the parse.
    if (Json::sax_parse(text, &builder)) return std::move(builder.root());
    std::string object, field;
    describe(builder.root(), builder.where(), object, field);
    throw SceneFileError(fileName, object, field, builder.reason());
}

}  // namespace engine
