/*
 * Carries scene objects and components from creation to freeing. Paths that change activity or the
 * enabled state meet in refreshComponent, which compares what a component should be with what its
 * hooks have been told and queues its start; runStarts empties that queue, and runEach passes over
 * whatever has not started. Destruction has two stages: destroyNow and destroyComponentNow run the
 * hooks and mark things dead, then reap takes them off the lists and frees them, so pointers held
 * in between can still be asked isAlive(). Hooks may call back into the world, so loops around
 * them work on snapshots, moved-out queues or indices.
 */
#include "engine/core/World.h"

#include "engine/core/ObjectPath.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace engine {

World::World(Log& log, TypeRegistry& types) : log_(log), types_(types), scheduler_(log) {
    // Handle 0 belongs to this scene, as addScene counts from 1. removeScene refuses it, so
    // persistent_ stays valid for the world's lifetime.
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", 0, true));
    persistent_ = scenes_.back().get();
}

World::~World() {
    shutdown();
}

void World::shutdown() {
    // Roots are enough, since destroyNow takes whole subtrees. The second isAlive() check matters
    // when a hook has moved a later root under another one, with which it then dies.
    std::vector<SceneObject*> roots;
    for (SceneObject* o : objects_) {
        if (o->isAlive() && !o->parent()) roots.push_back(o);
    }
    for (SceneObject* o : roots) {
        if (o->isAlive()) destroyNow(*o);
    }
    // Services go last, so that onDestroy hooks and component destructors still find them.
    reap();
    services_.clear();
}

// --- Scenes ---------------------------------------------------------------------------------

Scene& World::addScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), nextSceneHandle_++, false));
    return *scenes_.back();
}

std::vector<Scene*> World::scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        if (!s->persistent()) out.push_back(s.get());
    }
    return out;
}

Scene* World::findScene(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (!s->persistent() && s->name() == name) return s.get();
    }
    return nullptr;
}

// Hooks run inside this call, not at the frame's end. Gathering roots by scene reaches their
// children too, because reparented() keeps a hierarchy in one scene.
void World::removeScene(Scene& scene) {
    if (scene.persistent()) return;
    std::vector<SceneObject*> roots;
    for (SceneObject* o : objects_) {
        if (o->isAlive() && o->scene_ == &scene && !o->parent()) roots.push_back(o);
    }
    for (SceneObject* o : roots) {
        if (o->isAlive()) destroyNow(*o);
    }
    // Objects point at their scene, so they are freed before it is.
    reap();
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    // The earliest loaded scene left takes over: with A and B loaded and A active, removing A
    // makes B active. With none left, active_ stays null and createObject later adds "Untitled".
    if (!active_) {
        for (const auto& s : scenes_) {
            if (!s->persistent()) {
                active_ = s.get();
                break;
            }
        }
    }
}

// --- Objects --------------------------------------------------------------------------------

SceneObject& World::createObject(std::string name, Scene* scene) {
    if (!scene) {
        if (!active_) active_ = &addScene("Untitled");
        scene = active_;
    }
    SceneObject& o = objects_.add(std::make_unique<SceneObject>(*this, std::move(name)));
    o.scene_ = scene;
    // Being built from the start, the object lets each component awake as soon as it is attached,
    // before the caller adds the next one.
    o.built_ = true;
    o.order_ = nextObjectOrder_++;
    return o;
}

SceneObject& World::createUnbuilt(std::string name, Scene& scene) {
    SceneObject& o = objects_.add(std::make_unique<SceneObject>(*this, std::move(name)));
    o.scene_ = &scene;
    // While this is false, refreshComponent and refreshActive return at once and the find methods
    // pass over the object.
    o.built_ = false;
    o.order_ = nextObjectOrder_++;
    return o;
}

void World::activateBuilt(const std::vector<SceneObject*>& objects) {
    // All are marked built before the first hook runs, so an awake can find objects that come
    // later in the list.
    for (SceneObject* o : objects) o->built_ = true;
    // Parents come before their children in the list, so one pass settles the hierarchy.
    for (SceneObject* o : objects) {
        const SceneObject* p = o->parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
    }
    for (SceneObject* o : objects) {
        // By index, because a hook may add components to this very object and grow the vector.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (o->isAlive()) refreshComponent(*o->components_[i]);
        }
    }
}

void World::discardUnbuilt(const std::vector<SceneObject*>& objects) {
    for (SceneObject* o : objects) {
        for (auto& c : o->components_) {
            if (c->isAlive()) died(*c);
        }
        o->destroyQueued_ = true;
        o->markDestroyed();
        deadObjects_.push_back(o);
    }
    // Parents and children are unlinked while all of them still exist; reap frees them next.
    for (SceneObject* o : objects) o->transform_.detachFromParent();
    reap();
}

// Moves the whole hierarchy, not just the given object: asked for a hat under a player, it moves
// the player too, so that no hierarchy spans two scenes.
void World::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    setSceneRecursive(*root, persistent_);
}

void World::setSceneRecursive(SceneObject& object, Scene* scene) {
    object.scene_ = scene;
    for (Transform* c : object.transform_.children()) setSceneRecursive(c->object(), scene);
}

// A delayed destroy only makes a note in the scheduler: at time 10 with delay 2.5 the object
// carries on until runDestroys sees 12.5 and calls this again without a delay. An undelayed one
// sets destroyQueued_, which keeps the object from being queued twice.
void World::destroy(SceneObject& object, float delay) {
    if (!object.isAlive()) return;
    if (delay > 0) {
        scheduler_.destroyLater(object, time_.timePrecise() + delay);
        return;
    }
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.push_back(&object);
}

void World::destroy(Component& component) {
    if (!component.isAlive() || component.destroyQueued_) return;
    component.destroyQueued_ = true;
    componentDestroyQueue_.push_back(&component);
}

// Builds the whole copy unbuilt, then redirects references, places the root and only then
// activates, so the first awake sees finished fields and the final pose.
SceneObject& World::instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation) {
    Scene* scene = active_ ? active_ : original.scene_;
    std::map<const Object*, Object*> copies;
    std::vector<SceneObject*> made;
    std::vector<std::pair<const Component*, Component*>> components;

    auto clone = [&](auto& self, const SceneObject& from, SceneObject* parent) -> SceneObject& {
        SceneObject& to = createUnbuilt(from.name_, *scene);
        made.push_back(&to);
        copies[&from] = &to;
        to.tag_ = from.tag_;
        to.layer_ = from.layer_;
        to.activeSelf_ = from.activeSelf_;
        if (parent) to.transform_.setParent(&parent->transform_, false);
        to.transform_.setLocalPosition(from.transform_.localPosition());
        to.transform_.setLocalRotation(from.transform_.localRotation());
        to.transform_.setLocalScale(from.transform_.localScale());
        for (const auto& c : from.components_) {
            if (c->destroyQueued_) continue;
            if (!c->type_) {
                log_.warning("copy of '" + from.name_ + "': a component without reflection was left out");
                continue;
            }
            // No hook runs here, as the new object is not built yet; the fields are filled in
            // first.
            Component& copy = to.addComponent(*c->type_);
            for (const FieldInfo& f : c->type_->fields) f.copy(copy, *c);
            copy.enabled_ = c->enabled_;
            copies[c.get()] = &copy;
            components.emplace_back(c.get(), &copy);
        }
        for (Transform* child : from.transform_.children()) self(self, child->object(), &to);
        return to;
    };
    SceneObject& root = clone(clone, original, nullptr);

    // References into the copied hierarchy point at the copies, as a prefab's do.
    const auto map = [&](Object* o) -> Object* {
        // An object outside the copied hierarchy maps to itself: a field aimed at the original's
        // own child moves to the copied child, one aimed at some other object stays.
        auto it = copies.find(o);
        return it == copies.end() ? o : it->second;
    };
    // Waits for the complete tree, since a field may refer to an object cloned after its holder.
    for (auto& [from, to] : components) {
        for (const FieldInfo& f : from->type_->fields) f.remap(*to, map);
    }
    root.transform_.setPosition(position);
    root.transform_.setRotation(rotation);
    activateBuilt(made);
    return root;
}

SceneObject* World::findObject(std::string_view path) const {
    const ObjectPath wanted(path);
    for (SceneObject* o : objects_) {
        if (o->isAlive() && o->built_ && wanted.matches(*o)) return o;
    }
    return nullptr;
}

bool World::findable(const Component& c) {
    const SceneObject& o = *c.owner_;
    return c.isAlive() && !c.destroyQueued_ && o.isAlive() && o.built_ && !o.destroyQueued_;
}

std::vector<Component*> World::findAllByTypeName(std::string_view typeName) const {
    std::vector<Component*> out = kinds_.ofTypeName(typeName);
    std::erase_if(out, [](const Component* c) { return !findable(*c); });
    return out;
}

void World::list(std::type_index kind, Component& component) {
    auto entry = std::find_if(listed_.begin(), listed_.end(), [&](const auto& e) { return e.first == kind; });
    if (entry == listed_.end()) entry = listed_.insert(listed_.end(), {kind, {}});
    auto& members = entry->second;
    if (std::find(members.begin(), members.end(), &component) != members.end()) return;
    const auto before = [](const Component* a, const Component* b) {
        return ComponentList::loadedBefore(*a, *b);
    };
    // Keeps load order whatever the order of enabling: if the first and third loaded are listed,
    // enabling the second puts it between them.
    members.insert(std::upper_bound(members.begin(), members.end(), &component, before), &component);
}

void World::unlist(std::type_index kind, Component& component) {
    for (auto& [k, members] : listed_) {
        if (k == kind) std::erase(members, &component);
    }
}

const std::vector<Component*>& World::listedOf(std::type_index kind) const {
    // Gives kinds that were never listed something lasting to refer to.
    static const std::vector<Component*> none;
    for (const auto& [k, members] : listed_) {
        if (k == kind) return members;
    }
    return none;
}

// --- Lifecycle ------------------------------------------------------------------------------

void World::callHook(Component& c, void (Component::*hook)(), const char* name) {
    // A std::exception ends here, so one failing hook does not cost the others their turn. Callers
    // set awoken_, enableCalled_ or started_ beforehand, so a hook that threw is not tried again.
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        log_.error(std::string(c.typeName()) + "." + name + " on '" + c.object().name() + "': " + e.what());
    }
}

void World::attached(Component& c) {
    c.attachOrder_ = nextAttachOrder_++;
    kinds_.add(c);
    if (c.hooks_ & HookUpdate) updaters_.append(c);
    if (c.hooks_ & HookLateUpdate) lateUpdaters_.append(c);
    if (c.hooks_ & HookGui) guiUsers_.append(c);
    refreshComponent(c);
}

void World::refreshComponent(Component& c) {
    SceneObject& o = *c.owner_;
    if (!o.built_ || !c.isAlive() || c.destroyQueued_) return;
    // Awake depends on the object's activity alone; a disabled component on an active object still
    // gets it, once in its life.
    if (o.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        callHook(c, &Component::awake, "awake");
    }
    // Worked out after awake, which may itself have disabled the component, deactivated the object
    // or queued a destroy.
    const bool on = o.activeInHierarchy_ && c.enabled_ && !c.destroyQueued_ && c.awoken_;
    if (on && !c.enableCalled_) {
        c.enableCalled_ = true;
        callHook(c, &Component::onEnable, "onEnable");
        // Start runs once per life. Enabled, disabled and enabled again before runStarts, a
        // component still has a single entry in the queue.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.emplace_back(&c);
        }
    } else if (!on && c.enableCalled_) {
        c.enableCalled_ = false;
        callHook(c, &Component::onDisable, "onDisable");
    }
}

void World::refreshActive(SceneObject& root) {
    if (!root.built_) return;
    // The subtree is listed parents first, so each flag can rely on its parent's. All flags are
    // settled before any hook runs.
    std::vector<SceneObject*> subtree;
    collectSubtree(root, subtree);
    for (SceneObject* o : subtree) {
        const SceneObject* p = o->parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
    }
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) refreshComponent(*o->components_[i]);
    }
}

void World::reparented(SceneObject& object) {
    // A child whose scene differed from its parent's would outlive that scene's unload and be
    // left pointing at it; as engines do, the hierarchy moves into the parent's scene.
    if (const SceneObject* p = object.parent()) setSceneRecursive(object, p->scene_);
    // Needed without a parent as well: an object freed from an inactive parent may become active
    // by its own flag.
    refreshActive(object);
}

void World::collectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* c : object.transform_.children()) collectSubtree(c->object(), out);
}

void World::startRoutine(Component& owner, Routine routine) {
    // Tells died() that there is something to cancel in the scheduler.
    owner.scheduled_ = true;
    scheduler_.start(owner, std::move(routine), time_.timePrecise(), time_.frameCount());
}

void World::invoke(Component& owner, std::string method, float delay) {
    owner.scheduled_ = true;
    // A negative delay counts as none, so the call is due at the current time.
    scheduler_.invoke(owner, std::move(method), time_.timePrecise() + std::max(0.0f, delay));
}

void World::runStarts() {
    // Starts queued by a start hook run in this same call, in a further batch.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared even if the start is skipped below, so that a component disabled meanwhile
            // is queued again when next enabled.
            c->startQueued_ = false;
            // An object destroyed in its creation hook (a duplicate singleton) takes no further part.
            if (c->started_ || !c->enableCalled_ || c->destroyQueued_ || c->owner_->destroyQueued_) continue;
            c->started_ = true;
            callHook(*c, &Component::start, "start");
        }
    }
}

void World::runEach(ComponentList& list, void (Component::*hook)(), const char* name) {
    // Those added by a hook wait for the next frame (they have not started yet either).
    for (std::size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
        // Entries can be null, and a hook that calls removeScene reaps at once, which can shorten
        // the list under this loop.
        Component* c = list[i];
        if (c && c->started_ && c->enableCalled_ && !c->owner_->destroyQueued_) callHook(*c, hook, name);
    }
}

void World::runUpdates() {
    runEach(updaters_, &Component::update, "update");
}

void World::runLateUpdates() {
    runEach(lateUpdaters_, &Component::lateUpdate, "lateUpdate");
}

void World::runGui() {
    runEach(guiUsers_, &Component::onGUI, "onGUI");
}

void World::runDestroys() {
    for (SceneObject* o : scheduler_.takeDueDestroys(time_.timePrecise())) destroy(*o);
    // Hooks may queue more destroys, so rounds go on until both queues are empty. Nothing is freed
    // before the last round, which keeps the isAlive() checks on queued pointers valid.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : components) {
            if (c->isAlive()) destroyComponentNow(*c);
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (SceneObject* o : objects) {
            if (o->isAlive()) destroyNow(*o);
        }
    }
    reap();
}

void World::destroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    // Marked before any hook runs, so searches by component no longer return this subtree and
    // destroy() on its objects does nothing.
    for (SceneObject* o : subtree) o->destroyQueued_ = true;
    // Every component in the subtree is disabled before the first onDestroy, so neighbours are
    // still there during onDisable.
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.enableCalled_) {
                c.enableCalled_ = false;
                callHook(c, &Component::onDisable, "onDisable");
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.isAlive()) continue;
            // Stops refreshComponent from enabling the component again from within its own hook.
            c.destroyQueued_ = true;
            if (c.awoken_) callHook(c, &Component::onDestroy, "onDestroy");
            died(c);
        }
    }
    // Only the top is detached, because its parent lives on; the links below it go with the
    // subtree.
    object.transform_.detachFromParent();
    for (SceneObject* o : subtree) {
        o->markDestroyed();
        deadObjects_.push_back(o);
    }
}

void World::destroyComponentNow(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        callHook(c, &Component::onDisable, "onDisable");
    }
    if (c.awoken_) callHook(c, &Component::onDestroy, "onDestroy");
    died(c);
}

void World::died(Component& c) {
    if (c.scheduled_) scheduler_.cancel(c);
    c.markDestroyed();
    deadComponents_.push_back(&c);
}

void World::reap() {
    if (deadComponents_.empty() && deadObjects_.empty()) return;
    const auto components = std::move(deadComponents_);
    const auto objects = std::move(deadObjects_);
    deadComponents_.clear();
    deadObjects_.clear();
    for (Component* c : components) {
        if (c->hooks_ & HookUpdate) updaters_.remove(*c);
        if (c->hooks_ & HookLateUpdate) lateUpdaters_.remove(*c);
        if (c->hooks_ & HookGui) guiUsers_.remove(*c);
        kinds_.remove(*c);
    }
    auto dead = [](Component* c) { return !c->isAlive(); };
    for (auto& entry : listed_) std::erase_if(entry.second, dead);
    // Must come before the objects are freed, since the test reads each transform's object.
    std::erase_if(moved_, [](Transform* t) { return !t->object().isAlive(); });
    // Destroyed components of live objects go from their objects; destroyed objects go whole.
    for (Component* c : components) {
        SceneObject& o = *c->owner_;
        if (!o.isAlive()) continue;
        // The object counts once however many physics components it has: going from 2 to 1 changes
        // nothing, going from 1 to 0 takes it off the transform's count.
        if (c->physicsKind() != PhysicsKind::None && --o.physicsComponents_ == 0)
            o.transform_.addPhysicsBelow(-1);
        if (c->physicsKind() == PhysicsKind::Body) --o.bodyComponents_;
        if (o.body_ == c) o.body_ = nullptr;
        std::erase_if(o.components_, [c](const auto& owned) { return owned.get() == c; });
    }
    // Comes after the loop above, which still reads each component's owner.
    for (SceneObject* o : objects) objects_.free(*o);
    updaters_.closeUp();
    lateUpdaters_.closeUp();
    guiUsers_.closeUp();
    kinds_.closeUp();
    objects_.closeUp();
}

std::vector<Transform*> World::takeMoved() {
    // Swapping empties moved_, so changes noted from now on wait for the next call.
    std::vector<Transform*> out;
    out.swap(moved_);
    return out;
}

}  // namespace engine
