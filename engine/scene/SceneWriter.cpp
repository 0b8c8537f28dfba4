/*
 * Turns a list of live objects into scene text in three steps. The Writer's constructor links each
 * object to its parent within the list and lays out the depth-first file order, entry() and
 * component() build an ordered JSON tree, and print() sets the tree out as text. The file order
 * must be complete before the first entry is built, because FileNamer tells objects of the same
 * name apart by their place in it, and a reference may point to an object further down. References
 * that get no name gather in the namer and leave with the result.
 */
#include "engine/scene/SceneWriter.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Euler.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

using Ordered = nlohmann::ordered_json;

// Lines of the file stay within this many columns where a value allows.
constexpr std::size_t kWidth = 100;

// `j` on one line, as "{"a": 1, "b": [1, 2]}"; false once it passes `room` characters.
bool flat(const Ordered& j, std::string& out, std::size_t room) {
    if (j.is_object() || j.is_array()) {
        out += j.is_object() ? '{' : '[';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            if (j.is_object()) out += Ordered(it.key()).dump() + ": ";
            if (!flat(it.value(), out, room)) return false;
            // `out` is shared by the whole recursion, so `room` bounds the entire line and not
            // each nested value. Checking after every element stops early on a big tree; `out`
            // then holds a partial line that the caller must discard.
            if (out.size() > room) return false;
        }
        out += j.is_object() ? '}' : ']';
    } else {
        out += j.dump();
    }
    return out.size() <= room;
}

// One value a line where it does not fit on one, indented by two; the file and its list of objects
// always so, an object a line at least.
void print(const Ordered& j, std::size_t indent, std::string& out) {
    std::string one;
    // The file is printed at indent 0 and its object list at 2, so neither is tried on one line.
    // An object in the list is at indent 4 and gets 100 - 4 = 96 characters.
    if (indent >= 4 && flat(j, one, kWidth > indent ? kWidth - indent : 0)) {
        out += one;
        return;
    }
    const bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    std::size_t left = j.size();
    for (auto it = j.begin(); it != j.end(); ++it) {
        out.append(indent + 2, ' ');
        if (object) out += Ordered(it.key()).dump() + ": ";
        print(it.value(), indent + 2, out);
        // `left` counts down to 0 at the last element, which therefore gets no comma.
        out += --left ? ",\n" : "\n";
    }
    out.append(indent, ' ');
    out += object ? '}' : ']';
}

// Names nothing: a fresh component refers to no object.
class NoNames : public RefNamer {
  public:
    std::optional<std::string> name(const SceneObject&) const override { return std::nullopt; }
};

Ordered vec3(glm::vec3 v) {
    static const NoNames kNone;
    return Ordered(FieldTraits<glm::vec3>::toJson(v, kNone));
}

// Names objects as the loader finds them in the file being written: the first object in file order
// whose name, and its parents' names going up, match; then among the objects kept across loads.
class FileNamer : public RefNamer {
  public:
    // Keeps a reference to `parents`, so that map must outlive the namer. Each list in `byName_`
    // inherits the file order, which first() depends on.
    FileNamer(const std::vector<const SceneObject*>& order,
              const std::unordered_map<const SceneObject*, const SceneObject*>& parents)
        : parents_(parents) {
        for (const SceneObject* o : order) byName_[o->name()].push_back(o);
    }

    std::optional<std::string> name(const SceneObject& o) const override {
        if (!parents_.count(&o)) {
            // A bare name is looked up in the file before the kept objects, so it is usable here
            // only if no written object has the same name; otherwise the reference would land on
            // that one.
            if (o.keptAcrossLoads() && o.isAlive() && !byName_.count(o.name())) return o.name();
            dropped_.push_back(where_ + " referred to '" + o.name() + "', which the file does not hold");
            return std::nullopt;
        }
        std::vector<const SceneObject*> chain;  // o and its written parents, going up
        for (const SceneObject* at = &o; at; at = parents_.at(at)) chain.push_back(at);
        // Tries the bare name first and adds one parent at a time. With HouseA/Door written before
        // HouseB/Door, a reference to the second finds the first for "Door", so it becomes
        // "HouseB/Door".
        for (std::size_t parts = 1; parts <= chain.size(); ++parts) {
            if (first(chain, parts) != &o) continue;
            std::string path;
            // The chain runs upwards, so it is read from its far end to put the topmost name
            // first.
            for (std::size_t i = parts; i-- > 0;) path += chain[i]->name() + (i ? "/" : "");
            return path;
        }
        // Even the full path leads to an earlier object, as with two top-level objects of one
        // name.
        dropped_.push_back(where_ + " referred to '" + o.name() +
                           "', which an earlier object of the same names hides");
        return std::nullopt;
    }

    void setWhere(std::string where) { where_ = std::move(where); }
    std::vector<std::string> takeDropped() { return std::move(dropped_); }

  private:
    // The first object in file order named as the first `parts` of `chain` (going up) are.
    const SceneObject* first(const std::vector<const SceneObject*>& chain, std::size_t parts) const {
        for (const SceneObject* candidate : byName_.at(chain[0]->name())) {
            const SceneObject* at = candidate;
            bool matches = true;
            // Part 0 already matches, as all candidates share that name. A candidate whose parents
            // run out before `parts` is no match, while one with further parents above still is.
            for (std::size_t i = 1; i < parts && matches; ++i) {
                at = parents_.at(at);
                matches = at && at->name() == chain[i]->name();
            }
            if (matches) return candidate;
        }
        return nullptr;
    }

    const std::unordered_map<const SceneObject*, const SceneObject*>& parents_;
    std::unordered_map<std::string, std::vector<const SceneObject*>> byName_;
    std::string where_;
    // Mutable because name() is const in the interface but has to record what it could not name.
    mutable std::vector<std::string> dropped_;
};

// Serves one write: it holds bare pointers to the objects, which must stay alive and keep their
// names and parents until write() returns.
class Writer {
  public:
    explicit Writer(const std::vector<const SceneObject*>& objects) {
        std::unordered_set<const SceneObject*> in(objects.begin(), objects.end());
        for (const SceneObject* o : objects) {
            // A parent outside the list counts as none, which makes the object a root. The set is
            // filled beforehand so that a child may come before its parent in the list.
            const SceneObject* p = o->parent();
            parents_[o] = p && in.count(p) ? p : nullptr;
        }
        for (const SceneObject* o : objects) {
            if (!parents_.at(o)) roots_.push_back(o);
        }
        for (const SceneObject* r : roots_) collect(*r);
    }

    SceneWriter::Result write() {
        FileNamer namer(order_, parents_);
        Ordered list = Ordered::array();
        for (const SceneObject* r : roots_) list.push_back(entry(*r, r->name(), namer));
        Ordered doc = Ordered::object();
        doc["objects"] = std::move(list);
        SceneWriter::Result result;
        print(doc, 0, result.text);
        result.text += "\n";
        // Taken after the last entry, since building the entries is what fills the list.
        result.dropped = namer.takeDropped();
        return result;
    }

  private:
    void collect(const SceneObject& o) {
        order_.push_back(&o);
        for (const SceneObject* c : children(o)) collect(*c);
    }

    std::vector<const SceneObject*> children(const SceneObject& o) const {
        std::vector<const SceneObject*> out;
        // Follows the transform's child order but passes over children that are not in the list. A
        // listed object below such a child is not lost: its written parent is null, so it appears
        // as a root.
        for (const Transform* t : o.transform().children()) {
            const auto it = parents_.find(&t->object());
            if (it != parents_.end() && it->second == &o) out.push_back(&t->object());
        }
        return out;
    }

    // Makes one component per type on first use and keeps it for later comparisons. The map owns
    // it by pointer, so the returned reference stays valid when the map grows.
    const Component& fresh(const TypeInfo& type) {
        auto& c = fresh_[&type];
        if (!c) c = type.create();
        return *c;
    }

    Ordered entry(const SceneObject& o, const std::string& path, FileNamer& namer) {
        Ordered j = Ordered::object();
        j["name"] = o.name();
        if (o.tag() != "Untagged") j["tag"] = o.tag();
        if (o.layer() != 0) j["layer"] = o.layer();
        if (!o.activeSelf()) j["active"] = false;
        const bool top = !parents_.at(&o);
        // Only a top-level entry carries "keep"; a kept object under a written parent goes out
        // without it.
        if (top && o.keptAcrossLoads()) j["keep"] = true;
        // Where the parent is written, the pose is relative to it; else the object stands where it
        // stands in the world.
        const Transform& t = o.transform();
        // For example, a child at local (1, 0, 0) under an unwritten, unrotated and unscaled
        // parent at (10, 0, 0) is written at (11, 0, 0).
        const glm::vec3 position = top ? t.position() : t.localPosition();
        const glm::quat rotation = top ? t.rotation() : t.localRotation();
        const glm::vec3 scale = top ? t.lossyScale() : t.localScale();
        try {
            // The comparisons are exact, so even a tiny offset is written. A NaN compares unequal
            // to the default and so reaches the conversion, which rejects it, instead of being
            // left out as unchanged.
            if (position != glm::vec3(0)) j["position"] = vec3(position);
            const glm::vec3 angles = Euler::fromQuat(rotation);
            if (angles != glm::vec3(0)) j["rotation"] = vec3(angles);
            if (scale != glm::vec3(1)) j["scale"] = vec3(scale);
        } catch (const FieldError& e) {
            throw FieldError("object '" + path + "': its pose: " + e.what());
        }
        Ordered components = Ordered::array();
        for (const auto& c : o.components()) {
            if (c->destroyQueued()) continue;
            const TypeInfo* type = c->type();
            if (!type) continue;  // a component made in code, of no type a file can name
            components.push_back(component(*c, *type, path, namer));
        }
        if (!components.empty()) j["components"] = std::move(components);
        Ordered kids = Ordered::array();
        // The growing path serves the error and dropped-reference messages; it is not stored in
        // the entry.
        for (const SceneObject* c : children(o)) kids.push_back(entry(*c, path + "/" + c->name(), namer));
        if (!kids.empty()) j["children"] = std::move(kids);
        return j;
    }

    Ordered component(const Component& c, const TypeInfo& type, const std::string& path, FileNamer& namer) {
        Ordered j = Ordered::object();
        j["type"] = type.name;
        if (!c.enabled()) j["enabled"] = false;
        const Component& base = fresh(type);
        const NoNames none;
        for (const FieldInfo& f : type.fields) {
            const std::string where =
                "object '" + path + "': component " + type.name + ": field '" + f.name + "'";
            // Set before the conversion, because the namer sees only the object referred to and
            // needs this text to say which field held the reference.
            namer.setWhere(where);
            try {
                Json value = f.toJson(c, namer);
                // The fresh component is converted with a namer that names nothing, so its
                // references count as none. A Text with text "Hi", size 24 and all else at its
                // defaults writes "text" but no "fontSize".
                if (value != f.toJson(base, none)) j[f.name] = Ordered(std::move(value));
            } catch (const FieldError& e) {
                throw FieldError(where + ": " + e.what());
            }
        }
        return j;
    }

    std::unordered_map<const SceneObject*, const SceneObject*> parents_;  // the written parent, or null
    std::vector<const SceneObject*> roots_;
    std::vector<const SceneObject*> order_;  // file order: depth first
    std::unordered_map<const TypeInfo*, std::unique_ptr<Component>> fresh_;
};

}  // namespace

SceneWriter::Result SceneWriter::write(const std::vector<const SceneObject*>& objects) {
    return Writer(objects).write();
}

}  // namespace engine
