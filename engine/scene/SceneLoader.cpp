/*
 * Turns scene JSON into objects of a World, all or nothing. buildFromText parses the text and
 * hands it to a Builder, which works in three steps: it creates the object tree with its
 * components, then sets the component fields, then marks the objects to keep across loads. Fields
 * wait for the second step because a reference may name an object that comes later in the file.
 * The Builder works on pointers into the parsed document and the shared prefabs, so both must stay
 * unchanged until it is done. A throw in any of these steps discards what was made.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/core/Euler.h"
#include "engine/core/ObjectPath.h"
#include "engine/scene/SceneFileError.h"
#include "engine/scene/SceneJsonReader.h"

namespace engine {

namespace {

// Holds for entries and templates alike, since buildObject checks the keys of every layer. A
// misspelt key is refused rather than ignored, so a new object key must be added here as well as
// read in buildObject.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",        "layer",    "active",
                                                        "keep",     "position",   "rotation", "scale",
                                                        "template", "components", "children"};

// Names resolve first among the objects of the file being loaded, then among objects already live.
// With keptOnly (a single load), only objects kept across loads count among the live ones: every
// other object goes before the new scene runs, and a reference to it would silently read empty.
class LoaderResolver : public RefResolver {
  public:
    // The list of made objects is held by reference and must outlive the resolver; buildAll
    // creates the resolver once that list is complete.
    LoaderResolver(const std::vector<SceneObject*>& made, const World& world, bool keptOnly)
        : made_(made), world_(world), keptOnly_(keptOnly) {}
    // Among the file's objects the first match in build order wins, and a parent comes before its
    // children in that order. Null means that nothing matched.
    SceneObject* resolve(std::string_view path) const override {
        const ObjectPath parts(path);
        for (SceneObject* o : made_) {
            if (parts.matches(*o)) return o;
        }
        if (!keptOnly_) return world_.findObject(path);
        for (SceneObject* o : world_.objects()) {
            if (o->isAlive() && !o->destroyQueued() && o->keptAcrossLoads() && parts.matches(*o)) return o;
        }
        return nullptr;
    }

  private:
    const std::vector<SceneObject*>& made_;
    const World& world_;
    bool keptOnly_;
};

// A component as the layers of an object give it: the template's entry first, then each entry
// that merges into it; a field takes the value of the last layer that sets it.
struct ComponentLayers {
    const std::string* type;
    // Deepest template first, the entry's own last. This is the reverse of the layer list in
    // buildObject, where the entry comes first.
    std::vector<const Json*> layers;
};

// A component that is already on its object but whose fields are not set yet. The path is kept so
// that an error found this late can still name the object.
struct PendingFields {
    Component* component;
    const TypeInfo* type;
    std::vector<const Json*> layers;
    std::string objectPath;
};

class Builder {
  public:
    Builder(World& world, const std::string& file, Scene& scene, const Json& ownTemplates,
            const Json* prefabs, bool keptOnly)
        : world_(world),
          file_(file),
          scene_(scene),
          ownTemplates_(ownTemplates),
          prefabs_(prefabs),
          keptOnly_(keptOnly) {}

    // Parents come before their children. Public because buildFromText needs the list after a
    // throw as well, to discard the objects.
    std::vector<SceneObject*> made;

    void buildAll(const Json& objects) {
        if (!objects.is_array()) fail("", "", "'objects' must be an array");
        for (std::size_t i = 0; i < objects.size(); ++i) buildObject(objects[i], nullptr, "", i, 1);
        const LoaderResolver resolver(made, world_, keptOnly_);
        for (auto& p : pending_) applyFields(p, resolver);
        // Done last, when no field can fail any more, so a refused file marks nothing as kept.
        for (SceneObject* o : keep_) world_.keepAcrossLoads(*o);
    }

  private:
    // An empty object or field is left out of the message.
    [[noreturn]] void fail(const std::string& object, const std::string& field,
                           const std::string& reason) const {
        throw SceneFileError(file_, object, field, reason);
    }

    const Json* findTemplate(const std::string& name) const {
        if (auto it = ownTemplates_.find(name); it != ownTemplates_.end()) return &*it;
        if (prefabs_) {
            if (auto it = prefabs_->find(name); it != prefabs_->end()) return &*it;
        }
        return nullptr;
    }

    // The entry and the templates it names, in turn: the entry's own keys first.
    void expand(const Json& raw, const std::string& path, std::vector<const Json*>& layers,
                std::vector<const std::string*>& names) const {
        // Layer 0 is the entry and layer i + 1 is the template named by names[i]. buildObject
        // relies on this match to tell which templates led to a layer.
        layers.push_back(&raw);
        for (const Json* at = &raw; at->contains("template");) {
            const Json& t = (*at)["template"];
            if (!t.is_string()) fail(path, "template", "expected a template name");
            const std::string& name = t.get_ref<const std::string&>();
            const auto cycle = [&](auto begin, auto end) {
                for (auto it = begin; it != end; ++it) {
                    if (**it == name) return true;
                }
                return false;
            };
            // `names` holds the chain of this entry, `inside_` the templates whose children are
            // being built around it. If A names B and B names A, an entry that uses A collects A,
            // then B, and fails when it meets A again.
            if (cycle(names.begin(), names.end()) || cycle(inside_.begin(), inside_.end()))
                fail(path, "template", "template '" + name + "' includes itself");
            const Json* base = findTemplate(name);
            if (!base) fail(path, "template", "no template named '" + name + "'");
            if (!base->is_object()) fail(path, "template", "template '" + name + "' is not an object");
            layers.push_back(base);
            names.push_back(&name);
            at = base;
        }
    }

    // The JSON values an entry holds, its children aside (they count as they are built). Entries of
    // templates are counted once and remembered, so that each use costs a look-up.
    std::size_t weight(const Json& entry) {
        // The address can serve as the key because neither the document nor the prefabs change
        // during a build.
        if (auto it = weights_.find(&entry); it != weights_.end()) return it->second;
        // Starts at one for the entry itself. An entry with the name "A" and the position [1, 2,
        // 3] weighs 1 for itself, 1 for the name, 1 for the array and 3 for its numbers: 6.
        std::size_t n = 1;
        std::vector<const Json*> todo;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() != "children") todo.push_back(&it.value());
        }
        while (!todo.empty()) {
            const Json* j = todo.back();
            todo.pop_back();
            ++n;
            if (j->is_structured()) {
                for (const Json& e : *j) todo.push_back(&e);
            }
        }
        weights_.emplace(&entry, n);
        return n;
    }

    // The first layer that holds `key`, or none.
    static const Json* lookup(const std::vector<const Json*>& layers, const char* key) {
        // The layers run from the entry to the deepest template, so the entry's key hides a
        // template's. That holds for a bad value too: an empty name in the entry is an error even
        // if the template has a good one.
        for (const Json* l : layers) {
            if (auto it = l->find(key); it != l->end()) return &*it;
        }
        return nullptr;
    }

    // A missing key gives the fallback, but a key that is present must hold exactly three numbers:
    // [1, 2] is refused, not filled up. A FieldError does not know the object, so it is rethrown
    // with the path and key added.
    glm::vec3 vec3(const Json* v, glm::vec3 fallback, const std::string& path, const char* key) const {
        if (!v) return fallback;
        if (!v->is_array() || v->size() != 3) fail(path, key, "expected three numbers [x, y, z]");
        try {
            return {detail::jsonFloat((*v)[0]), detail::jsonFloat((*v)[1]), detail::jsonFloat((*v)[2])};
        } catch (const FieldError& e) {
            fail(path, key, e.what());
        }
    }

    void buildObject(const Json& raw, SceneObject* parent, const std::string& parentPath, std::size_t index,
                     std::size_t depth) {
        // Until the name is known for sure (after template expansion), errors name the object as
        // written, or by its place in the list.
        const bool named = raw.is_object() && raw.contains("name") && raw["name"].is_string() &&
                           !raw["name"].get_ref<const std::string&>().empty();
        // The index counts from 0, so the third child of "Car", if it has no name, is called
        // "Car/#2".
        const std::string placeholder =
            (parentPath.empty() ? "" : parentPath + "/") +
            (named ? raw["name"].get<std::string>() : "#" + std::to_string(index));
        if (!raw.is_object()) fail(placeholder, "", "an object must be a JSON object");
        // With top-level objects at depth 1, the 32nd level still builds and the 33rd fails.
        if (depth > SceneLoader::kMaxDepth)
            fail(parentPath, "children",
                 "objects nest deeper than " + std::to_string(SceneLoader::kMaxDepth) + " levels");

        std::vector<const Json*> layers;
        std::vector<const std::string*> templates;
        expand(raw, placeholder, layers, templates);
        // Past a limit, the fault is most likely a template used too often: name it where there is one.
        const char* cause = templates.empty() ? "" : "template";
        // Both counters run over the whole file, and a template counts again at each use. They are
        // checked before the object is created, so the one that goes past a limit is not made.
        if (++objectCount_ > SceneLoader::kMaxObjects)
            fail(placeholder, cause,
                 "the file builds more than " + std::to_string(SceneLoader::kMaxObjects) + " objects");
        for (const Json* l : layers) {
            valueCount_ += weight(*l);
            for (auto it = l->begin(); it != l->end(); ++it) {
                if (!kObjectKeys.count(it.key())) fail(placeholder, it.key(), "unknown key");
            }
        }
        if (valueCount_ > SceneLoader::kMaxValues)
            fail(placeholder, cause,
                 "the file's objects hold more than " + std::to_string(SceneLoader::kMaxValues) + " values");

        const Json* nameValue = lookup(layers, "name");
        if (!nameValue || !nameValue->is_string() || nameValue->get_ref<const std::string&>().empty())
            fail(placeholder, "name", "every object needs a non-empty name");
        const std::string& name = nameValue->get_ref<const std::string&>();
        // '/' joins names into paths, so a name that holds one would look like a parent and its
        // child.
        if (name.find('/') != std::string::npos) fail(name, "name", "a name cannot hold '/'");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        SceneObject& o = world_.createUnbuilt(name, scene_);
        // Recorded at once, because a later check may still throw and only objects in this list
        // are discarded.
        made.push_back(&o);
        if (parent) o.transform().setParent(&parent->transform(), false);
        if (const Json* tag = lookup(layers, "tag")) {
            if (!tag->is_string()) fail(path, "tag", "expected a string");
            o.setTag(tag->get<std::string>());
        }
        if (const Json* layer = lookup(layers, "layer")) {
            // Read wide: a narrowing read would turn 4294967297 into layer 1.
            if (!layer->is_number_integer() || layer->get<std::int64_t>() < 0 ||
                layer->get<std::int64_t>() > 31)
                fail(path, "layer", "expected a layer number 0 to 31");
            o.setLayer(layer->get<int>());
        }
        if (const Json* active = lookup(layers, "active")) {
            if (!active->is_boolean()) fail(path, "active", "expected true or false");
            o.setActive(active->get<bool>());
        }
        if (const Json* keep = lookup(layers, "keep")) {
            if (!keep->is_boolean()) fail(path, "keep", "expected true or false");
            // False is accepted at any depth, so a child that uses a template with "keep": true
            // can still be built if its own entry sets "keep" to false.
            if (keep->get<bool>()) {
                if (parent) fail(path, "keep", "only a top-level object can be kept across loads");
                keep_.push_back(&o);
            }
        }
        o.transform().setLocalPosition(vec3(lookup(layers, "position"), glm::vec3(0), path, "position"));
        o.transform().setLocalRotation(
            Euler::toQuat(vec3(lookup(layers, "rotation"), glm::vec3(0), path, "rotation")));
        o.transform().setLocalScale(vec3(lookup(layers, "scale"), glm::vec3(1), path, "scale"));

        for (ComponentLayers& c : components(layers, path)) addComponent(o, c, path);

        // Children: the deepest template's first, the entry's own last. Children that a template
        // gives may not use that template (or one that led to it) again.
        for (std::size_t l = layers.size(); l-- > 0;) {
            const auto it = layers[l]->find("children");
            if (it == layers[l]->end()) continue;
            if (!it->is_array()) fail(path, "children", "expected an array");
            // Puts the templates that led to this layer on the list that expand searches. For an
            // entry that uses A, which uses B, the layers are entry, A, B: B's children are built
            // with A and B added, A's with A, and the entry's own with nothing added, so those may
            // use A again.
            inside_.insert(inside_.end(), templates.begin(),
                           templates.begin() + static_cast<std::ptrdiff_t>(l));
            for (std::size_t i = 0; i < it->size(); ++i) buildObject((*it)[i], &o, path, i, depth + 1);
            // Takes off exactly the names added above. Left in place, they would make a sibling's
            // ordinary use of the same template look like a cycle.
            inside_.resize(inside_.size() - l);
        }
    }

    // The components of an object: each layer's component merges into the first of the same type
    // that a deeper layer gave; others are added in order.
    std::vector<ComponentLayers> components(const std::vector<const Json*>& layers,
                                            const std::string& path) const {
        std::vector<ComponentLayers> out;
        for (std::size_t l = layers.size(); l-- > 0;) {
            const auto it = layers[l]->find("components");
            if (it == layers[l]->end()) continue;
            if (!it->is_array()) fail(path, "components", "expected an array");
            // Only components from deeper layers can be merged into, so two Colliders in one layer
            // remain two. If the template gives two and the entry one, the entry's merges into the
            // first; if the template gives one and the entry two, both merge into that one.
            const std::size_t deeper = out.size();
            for (const Json& c : *it) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    fail(path, "components", "each component needs a \"type\"");
                const std::string& type = c["type"].get_ref<const std::string&>();
                auto target = std::find_if(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(deeper),
                                           [&](const ComponentLayers& e) { return *e.type == type; });
                if (target != out.begin() + static_cast<std::ptrdiff_t>(deeper))
                    target->layers.push_back(&c);
                else
                    out.push_back({&type, {&c}});
            }
        }
        return out;
    }

    void addComponent(SceneObject& o, ComponentLayers& c, const std::string& path) {
        const std::string& typeName = *c.type;
        const TypeInfo* type = world_.types().find(typeName);
        if (!type) fail(path, "component " + typeName, "unknown component type");
        Component& component = o.addComponent(*type);
        // Runs from the entry's own layer back to the deepest template, so the first "enabled"
        // found is the one that counts. If no layer has it, the component stays as addComponent
        // left it.
        for (auto l = c.layers.rbegin(); l != c.layers.rend(); ++l) {
            const auto enabled = (*l)->find("enabled");
            if (enabled == (*l)->end()) continue;
            if (!enabled->is_boolean())
                fail(path, "component " + typeName + ": field 'enabled'", "expected true or false");
            component.setEnabled(enabled->get<bool>());
            break;
        }
        pending_.push_back({&component, type, std::move(c.layers), path});
    }

    void applyFields(PendingFields& p, const RefResolver& resolver) {
        // The last layer that sets a field wins; fields are set in name order.
        std::map<std::string_view, const Json*> values;
        for (const Json* l : p.layers) {
            for (auto it = l->begin(); it != l->end(); ++it) {
                // A later layer overwrites an earlier one: speed 5 in the template and 8 in the
                // entry leave 8. Values are replaced whole, so arrays are not merged. The map's
                // keys are views of the key strings in the JSON, which outlive the map.
                if (it.key() != "type" && it.key() != "enabled") values[it.key()] = &it.value();
            }
        }
        for (const auto& [key, value] : values) {
            const std::string where = "component " + p.type->name + ": field '" + std::string(key) + "'";
            const FieldInfo* f = p.type->field(key);
            if (!f) fail(p.objectPath, where, "no such field");
            try {
                f->fromJson(*p.component, *value, resolver);
            } catch (const FieldError& e) {
                fail(p.objectPath, where, e.what());
            } catch (const Json::exception& e) {
                fail(p.objectPath, where, e.what());
            }
        }
        // A type may have no check. Where there is one it runs after the fields are set, so it
        // judges the final combination and not a half-filled component.
        if (!p.type->check) return;
        try {
            p.type->check(*p.component);
        } catch (const FieldCheckError& e) {
            fail(p.objectPath, "component " + p.type->name + ": field '" + e.field() + "'", e.what());
        }
    }

    World& world_;
    const std::string& file_;
    Scene& scene_;
    const Json& ownTemplates_;
    const Json* prefabs_;
    bool keptOnly_;
    std::vector<PendingFields> pending_;
    std::vector<SceneObject*> keep_;
    // Templates whose children are being built, outermost first.
    std::vector<const std::string*> inside_;
    std::unordered_map<const Json*, std::size_t> weights_;
    std::size_t objectCount_ = 0;
    std::size_t valueCount_ = 0;
};

}  // namespace

std::vector<SceneObject*> SceneLoader::build(const std::filesystem::path& file, Scene& scene,
                                             bool replacing) {
    // Binary mode passes the bytes on as they are, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneFileError(file.string(), "", "", "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return buildFromText(text.str(), file.string(), scene, replacing);
}

std::vector<SceneObject*> SceneLoader::buildFromText(const std::string& text, const std::string& fileName,
                                                     Scene& scene, bool replacing) {
    const Json doc = SceneJsonReader::parse(text, fileName, kMaxNesting);
    if (!doc.is_object() || !doc.contains("objects"))
        throw SceneFileError(fileName, "", "", "expected an object with an \"objects\" array");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects" && it.key() != "templates")
            throw SceneFileError(fileName, "", it.key(), "unknown key");
    }
    // Builder keeps a reference to the templates, so the empty object used for a file without any
    // must outlive it.
    static const Json kNoTemplates = Json::object();
    const auto own = doc.find("templates");
    if (own != doc.end() && !own->is_object())
        throw SceneFileError(fileName, "", "templates", "expected an object of templates");
    Builder builder(world_, fileName, scene, own != doc.end() ? *own : kNoTemplates, prefabs_, replacing);
    try {
        builder.buildAll(doc["objects"]);
    } catch (...) {
        // Catches every exception, not just SceneFileError, so that a failed allocation, for one,
        // does not leave half-built objects behind either. The caller gets the exception
        // unchanged.
        world_.discardUnbuilt(builder.made);
        throw;
    }
    return builder.made;
}

}  // namespace engine
