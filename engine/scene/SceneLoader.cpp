#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Euler.h"
#include "engine/core/ObjectPath.h"
#include "engine/scene/SceneFileError.h"

namespace engine {

namespace {

const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",        "layer",    "active",
                                                        "keep",     "position",   "rotation", "scale",
                                                        "template", "components", "children"};

// Names resolve first among the objects of the file being loaded, then among objects already live.
// With keptOnly (a single load), only objects kept across loads count among the live ones: every
// other object goes before the new scene runs, and a reference to it would silently read empty.
class LoaderResolver : public RefResolver {
  public:
    LoaderResolver(const std::vector<SceneObject*>& made, const World& world, bool keptOnly)
        : made_(made), world_(world), keptOnly_(keptOnly) {}
    SceneObject* resolve(std::string_view path) const override {
        const ObjectPath parts(path);
        for (SceneObject* o : made_) {
            if (parts.matches(*o)) return o;
        }
        if (!keptOnly_) return world_.findObject(path);
        for (const auto& o : world_.objects()) {
            if (o->isAlive() && !o->destroyQueued() && o->keptAcrossLoads() && parts.matches(*o))
                return o.get();
        }
        return nullptr;
    }

  private:
    const std::vector<SceneObject*>& made_;
    const World& world_;
    bool keptOnly_;
};

struct PendingFields {
    Component* component;
    const TypeInfo* type;
    Json entry;
    std::string objectPath;
};

class Builder {
  public:
    Builder(World& world, const std::string& file, Scene& scene, const Json& templates, bool keptOnly)
        : world_(world), file_(file), scene_(scene), templates_(templates), keptOnly_(keptOnly) {}

    std::vector<SceneObject*> made;

    void buildAll(const Json& objects) {
        if (!objects.is_array()) fail("", "", "'objects' must be an array");
        for (std::size_t i = 0; i < objects.size(); ++i) buildObject(objects[i], nullptr, "", i);
        const LoaderResolver resolver(made, world_, keptOnly_);
        for (auto& p : pending_) applyFields(p, resolver);
        for (SceneObject* o : keep_) world_.keepAcrossLoads(*o);
    }

  private:
    [[noreturn]] void fail(const std::string& object, const std::string& field,
                           const std::string& reason) const {
        throw SceneFileError(file_, object, field, reason);
    }

    Json expand(const Json& entry, const std::string& path) const {
        Json result = entry;
        for (int depth = 0; result.contains("template"); ++depth) {
            if (depth > 8) fail(path, "template", "templates nest too deeply (a cycle?)");
            if (!result["template"].is_string()) fail(path, "template", "expected a template name");
            const std::string name = result["template"].get<std::string>();
            if (!templates_.is_object() || !templates_.contains(name))
                fail(path, "template", "no template named '" + name + "'");
            const Json& base = templates_[name];
            if (!base.is_object()) fail(path, "template", "template '" + name + "' is not an object");
            Json merged = base;
            merged.erase("template");
            if (base.contains("template")) merged["template"] = base["template"];
            for (auto it = result.begin(); it != result.end(); ++it) {
                if (it.key() == "template") continue;
                if (it.key() == "components" && merged.contains("components")) {
                    merged["components"] = mergeComponents(merged["components"], it.value(), path);
                } else if (it.key() == "children" && merged.contains("children")) {
                    if (!merged["children"].is_array() || !it.value().is_array())
                        fail(path, "children", "expected an array");
                    for (const auto& c : it.value()) merged["children"].push_back(c);
                } else {
                    merged[it.key()] = it.value();
                }
            }
            result = std::move(merged);
        }
        return result;
    }

    Json mergeComponents(Json base, const Json& extra, const std::string& path) const {
        if (!base.is_array() || !extra.is_array()) fail(path, "components", "expected an array");
        for (const auto& c : extra) {
            bool merged = false;
            if (c.is_object() && c.contains("type")) {
                for (auto& b : base) {
                    if (b.is_object() && b.value("type", Json()) == c["type"]) {
                        for (auto it = c.begin(); it != c.end(); ++it) b[it.key()] = it.value();
                        merged = true;
                        break;
                    }
                }
            }
            if (!merged) base.push_back(c);
        }
        return base;
    }

    glm::vec3 vec3(const Json& entry, const char* key, glm::vec3 fallback, const std::string& path) const {
        if (!entry.contains(key)) return fallback;
        const Json& v = entry[key];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fail(path, key, "expected three numbers [x, y, z]");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    void buildObject(const Json& raw, SceneObject* parent, const std::string& parentPath, std::size_t index) {
        // Until the name is known for sure (after template expansion), errors name the object as
        // written, or by its place in the list.
        const bool named = raw.is_object() && raw.contains("name") && raw["name"].is_string() &&
                           !raw["name"].get<std::string>().empty();
        const std::string placeholder =
            (parentPath.empty() ? "" : parentPath + "/") +
            (named ? raw["name"].get<std::string>() : "#" + std::to_string(index));
        if (!raw.is_object()) fail(placeholder, "", "an object must be a JSON object");
        const Json entry = expand(raw, placeholder);
        if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
            fail(placeholder, "name", "every object needs a non-empty name");
        const std::string name = entry["name"].get<std::string>();
        if (name.find('/') != std::string::npos) fail(name, "name", "a name cannot hold '/'");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!kObjectKeys.count(it.key())) fail(path, it.key(), "unknown key");
        }

        SceneObject& o = world_.createUnbuilt(name, scene_);
        made.push_back(&o);
        if (parent) o.transform().setParent(&parent->transform(), false);
        if (entry.contains("tag")) {
            if (!entry["tag"].is_string()) fail(path, "tag", "expected a string");
            o.setTag(entry["tag"].get<std::string>());
        }
        if (entry.contains("layer")) {
            // Read wide: a narrowing read would turn 4294967297 into layer 1.
            if (!entry["layer"].is_number_integer() || entry["layer"].get<std::int64_t>() < 0 ||
                entry["layer"].get<std::int64_t>() > 31)
                fail(path, "layer", "expected a layer number 0 to 31");
            o.setLayer(entry["layer"].get<int>());
        }
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) fail(path, "active", "expected true or false");
            o.setActive(entry["active"].get<bool>());
        }
        if (entry.contains("keep")) {
            if (!entry["keep"].is_boolean()) fail(path, "keep", "expected true or false");
            if (entry["keep"].get<bool>()) {
                if (parent) fail(path, "keep", "only a top-level object can be kept across loads");
                keep_.push_back(&o);
            }
        }
        o.transform().setLocalPosition(vec3(entry, "position", glm::vec3(0), path));
        o.transform().setLocalRotation(Euler::toQuat(vec3(entry, "rotation", glm::vec3(0), path)));
        o.transform().setLocalScale(vec3(entry, "scale", glm::vec3(1), path));

        if (entry.contains("components")) {
            const Json& comps = entry["components"];
            if (!comps.is_array()) fail(path, "components", "expected an array");
            for (const auto& c : comps) addComponent(o, c, path);
        }
        if (entry.contains("children")) {
            const Json& children = entry["children"];
            if (!children.is_array()) fail(path, "children", "expected an array");
            for (std::size_t i = 0; i < children.size(); ++i) buildObject(children[i], &o, path, i);
        }
    }

    void addComponent(SceneObject& o, const Json& c, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(path, "components", "each component needs a \"type\"");
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = world_.types().find(typeName);
        if (!type) fail(path, "component " + typeName, "unknown component type");
        Component& component = o.addComponent(*type);
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean())
                fail(path, "component " + typeName + ": field 'enabled'", "expected true or false");
            component.setEnabled(c["enabled"].get<bool>());
        }
        pending_.push_back({&component, type, c, path});
    }

    void applyFields(PendingFields& p, const RefResolver& resolver) {
        for (auto it = p.entry.begin(); it != p.entry.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            const std::string where = "component " + p.type->name + ": field '" + it.key() + "'";
            const FieldInfo* f = p.type->field(it.key());
            if (!f) fail(p.objectPath, where, "no such field");
            try {
                f->fromJson(*p.component, it.value(), resolver);
            } catch (const FieldError& e) {
                fail(p.objectPath, where, e.what());
            } catch (const Json::exception& e) {
                fail(p.objectPath, where, e.what());
            }
        }
    }

    World& world_;
    const std::string& file_;
    Scene& scene_;
    const Json& templates_;
    bool keptOnly_;
    std::vector<PendingFields> pending_;
    std::vector<SceneObject*> keep_;
};

}  // namespace

std::vector<SceneObject*> SceneLoader::build(const std::filesystem::path& file, Scene& scene,
                                             bool replacing) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneFileError(file.string(), "", "", "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return buildFromText(text.str(), file.string(), scene, replacing);
}

std::vector<SceneObject*> SceneLoader::buildFromText(const std::string& text, const std::string& fileName,
                                                     Scene& scene, bool replacing) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw SceneFileError(fileName, "", "", std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("objects"))
        throw SceneFileError(fileName, "", "", "expected an object with an \"objects\" array");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects" && it.key() != "templates")
            throw SceneFileError(fileName, "", it.key(), "unknown key");
    }
    Json templates = prefabs_ ? *prefabs_ : Json::object();
    const Json own = doc.value("templates", Json::object());
    if (!own.is_object()) throw SceneFileError(fileName, "", "templates", "expected an object of templates");
    for (auto it = own.begin(); it != own.end(); ++it) templates[it.key()] = it.value();
    Builder builder(world_, fileName, scene, templates, replacing);
    try {
        builder.buildAll(doc["objects"]);
    } catch (...) {
        world_.discardUnbuilt(builder.made);
        throw;
    }
    return builder.made;
}

}  // namespace engine
