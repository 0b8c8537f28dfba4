// Every scene of the build saves (as the inspector's "save scene" does) into a file that loads back
// into the same objects and fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/ValueText.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneWriter.h"
#include "game/registry.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(KS_SOURCE_DIR) / "assets";

// An engine of the game's types, whose loader builds files without running a hook: the objects
// hold what the file gave them, nothing the game did since.
class Builder {
  public:
    Builder() {
        engine::EngineConfig config;
        config.assetsDir = kAssets;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        game::registerTypes(engine_->types());
        for (const auto& entry : std::filesystem::directory_iterator(kAssets / "prefabs")) {
            std::ifstream in(entry.path(), std::ios::binary);
            prefabs_[entry.path().stem().string()] = engine::Json::parse(in);
        }
    }
    // Nothing of what was built ever woke: it goes without a hook.
    ~Builder() { engine_->world().discardUnbuilt(made_); }
    const std::vector<engine::SceneObject*>& build(const std::string& text, const std::string& name) {
        engine::SceneLoader loader(engine_->world(), &prefabs_);
        made_ = loader.buildFromText(text, name, engine_->world().addScene(name));
        return made_;
    }
    engine::SceneWriter::Result save() const {
        return engine::SceneWriter::write(
            std::vector<const engine::SceneObject*>(made_.begin(), made_.end()));
    }

  private:
    std::vector<engine::SceneObject*> made_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Json prefabs_ = engine::Json::object();
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names an object by its place among those a file built, so that references compare by the object
// they point at, not by a name two objects may share.
class PlaceNamer : public engine::RefNamer {
  public:
    explicit PlaceNamer(const std::vector<engine::SceneObject*>& made) {
        for (std::size_t i = 0; i < made.size(); ++i) places_[made[i]] = i;
    }
    std::optional<std::string> name(const engine::SceneObject& o) const override {
        const auto it = places_.find(&o);
        return it == places_.end() ? "outside " + o.name() : "#" + std::to_string(it->second);
    }

  private:
    std::map<const engine::SceneObject*, std::size_t> places_;
};

// One object as a line: its place in the tree, its own settings and every reflected field (in the
// file's own terms, references by the place of their object).
std::string describe(const engine::SceneObject& o, const engine::RefNamer& places) {
    std::string path = o.name();
    for (const engine::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    const engine::Transform& t = o.transform();
    const auto v = [](glm::vec3 x) {
        return engine::ValueText::ofFloat(x.x) + " " + engine::ValueText::ofFloat(x.y) + " " +
               engine::ValueText::ofFloat(x.z);
    };
    std::string d = path + " tag=" + o.tag() + " layer=" + std::to_string(o.layer()) +
                    " active=" + (o.activeSelf() ? "1" : "0") + " at " + v(t.localPosition()) + " scale " +
                    v(t.localScale());
    for (const auto& c : o.components()) {
        d += " | " + std::string(c->typeName()) + (c->enabled() ? "" : " (off)");
        for (const engine::FieldInfo& f : c->type()->fields)
            d += " " + f.name + "=" + f.toJson(*c, places).dump();
    }
    return d;
}

TEST(SceneFilesTest, EverySceneSavesIntoAFileThatLoadsBackTheSame) {
    int scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "scenes")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++scenes;
        Builder first;
        const auto original = first.build(readFile(entry.path()), name);
        const engine::SceneWriter::Result saved = first.save();
        EXPECT_TRUE(saved.dropped.empty()) << saved.dropped.front();
        EXPECT_EQ(saved.text.find("\"template\""), std::string::npos);

        Builder second;
        const auto again = second.build(saved.text, name + " (saved)");
        ASSERT_EQ(again.size(), original.size());
        const PlaceNamer before(original), after(again);
        for (std::size_t i = 0; i < original.size(); ++i) {
            ASSERT_EQ(describe(*again[i], after), describe(*original[i], before));
            // Rotations go through the file as angles: the same turn, to the float's precision.
            const float dot =
                glm::dot(again[i]->transform().localRotation(), original[i]->transform().localRotation());
            ASSERT_GT(std::abs(dot), 1 - 1e-6f) << describe(*original[i], before);
        }
        // Saved again, the file stays as it was.
        EXPECT_EQ(second.save().text, saved.text);
    }
    EXPECT_GE(scenes, 8);
}

}  // namespace
