/*
 * Draws the scene tree, or a flat list of matches while the search box holds text, straight from
 * the world's objects on every call. The tree goes from scenes to their parentless objects and
 * then down through the transforms' children. All the paths share one selection, which a clicked
 * row replaces. A reveal request is read during the descent, to open ancestors and scroll, and
 * ends with that draw.
 */
#include "app/window/inspector/ObjectTree.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace app {

namespace {

const ImVec4 kTag{0.55f, 0.7f, 0.85f, 1};
const ImVec4 kInactive{0.5f, 0.5f, 0.5f, 1};

std::string lower(std::string s) {
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string pathOf(const engine::SceneObject& o) {
    std::string path = o.name();
    for (const engine::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// An object queued for destruction can still be in the world's list, so the tree and the search
// both filter by this.
bool live(const engine::SceneObject& o) {
    return o.isAlive() && !o.destroyQueued();
}

// Counts an object as above itself; a null object has nothing above it.
bool above(const engine::SceneObject& ancestor, const engine::SceneObject* o) {
    for (; o; o = o->parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

// The row's name, greyed while the object is not active in the hierarchy, and its tag.
void rowText(const engine::SceneObject& o) {
    if (o.tag() != "Untagged") {
        ImGui::SameLine();
        ImGui::TextColored(kTag, "%s", o.tag().c_str());
    }
}

}  // namespace

bool ObjectTree::matches(const std::string& name, const std::string& search) {
    return search.empty() || lower(name).find(lower(search)) != std::string::npos;
}

void ObjectTree::draw(engine::World& world, engine::Ref<engine::SceneObject>& selected) {
    ImGui::SetNextItemWidth(-1);
    ImGui::InputTextWithHint("##search", "search by name", &search_);
    ImGui::BeginChild("##tree", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (!search_.empty()) {
        drawFound(world, selected);
    } else {
        for (engine::Scene* scene : world.scenes()) drawScene(world, *scene, selected);
        drawScene(world, world.persistentScene(), selected);
    }
    ImGui::EndChild();
    // Cleared even when the search list was drawn, so a request never waits for a later draw.
    reveal_ = false;
}

void ObjectTree::drawScene(engine::World& world, engine::Scene& scene,
                           engine::Ref<engine::SceneObject>& selected) {
    std::vector<engine::SceneObject*> top;
    for (engine::SceneObject* o : world.objects()) {
        if (live(*o) && o->scene() == &scene && !o->parent()) top.push_back(o);
    }
    // The persistent scene is hidden while it has no top objects; another scene keeps its row with
    // a count of 0.
    if (scene.persistent() && top.empty()) return;
    const std::string label = scene.persistent() ? "kept across loads" : scene.name();
    const bool active = &scene == world.activeScene();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_SpanAvailWidth;
    if (active) flags |= ImGuiTreeNodeFlags_DefaultOpen;
    if (reveal_ && selected && selected->scene() == &scene) ImGui::SetNextItemOpen(true);
    // The id is the bare label, so the row stays open or closed as it was when the count or the
    // active mark in its text changes.
    const bool open = ImGui::TreeNodeEx(label.c_str(), flags, "%s%s  (%zu)", label.c_str(),
                                        active ? "  - active" : "", top.size());
    if (!open) return;
    for (engine::SceneObject* o : top) drawObject(*o, selected);
    ImGui::TreePop();
}

void ObjectTree::drawObject(engine::SceneObject& o, engine::Ref<engine::SceneObject>& selected) {
    const auto& children = o.transform().children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing onto ImGui's tree stack, so the early return below must skip TreePop
    // for it.
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    const bool isSelected = selected.get() == &o;
    if (isSelected) flags |= ImGuiTreeNodeFlags_Selected;
    // Opens only the selection's ancestors, leaving its own row as it was. Each opened row lets
    // the recursion reach the next one down.
    if (reveal_ && selected && selected.get() != &o && above(o, selected.get())) ImGui::SetNextItemOpen(true);
    if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactive);
    // The object's address is the id, so siblings with equal names stay separate.
    const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&o), flags, "%s", o.name().c_str());
    if (!o.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds the row. These checks ask about the last item drawn, so they
    // come before rowText adds the tag.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected = &o;
    if (isSelected && reveal_) ImGui::SetScrollHereY(0.4f);
    rowText(o);
    if (!open || children.empty()) return;
    for (engine::Transform* child : children) {
        if (live(child->object())) drawObject(child->object(), selected);
    }
    ImGui::TreePop();
}

void ObjectTree::drawFound(engine::World& world, engine::Ref<engine::SceneObject>& selected) {
    std::vector<engine::SceneObject*> found;
    for (engine::SceneObject* o : world.objects()) {
        if (live(*o) && matches(o->name(), search_)) found.push_back(o);
    }
    ImGui::TextDisabled("%zu found", found.size());
    // Only the rows in view are built, so paths are not worked out for the rest of a long list.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(found.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            engine::SceneObject& o = *found[static_cast<std::size_t>(i)];
            // Two objects can have the same path, so the address tells their rows apart.
            ImGui::PushID(&o);
            if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactive);
            if (ImGui::Selectable(pathOf(o).c_str(), selected.get() == &o)) selected = &o;
            if (!o.activeInHierarchy()) ImGui::PopStyleColor();
            rowText(o);
            ImGui::PopID();
        }
    }
}

}  // namespace app
