/*
 * Drives coroutines and delayed work from lists that each step clears of due entries. A started
 * routine goes through resume(), which runs it to its next suspension, and park() then files it by
 * the wait left in its promise. The scheduler owns the frame of every parked routine, so whatever
 * takes an entry out of a list must resume it or destroy it. Times passed in must come from the
 * same clock as the stored due times.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Waits are compared with a little slack so that 6 frames of 1/60 s complete a 0.1 s wait.
constexpr double kSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& e : timed_) e.handle.destroy();
    for (auto& e : endOfFrame_) e.handle.destroy();
}

void Scheduler::start(Component& owner, Routine routine, double now, std::int64_t frame) {
    // From here the handle is a plain pointer to the frame: no Routine destructor will free it. An
    // empty Routine gives a null handle and is ignored.
    Routine::Handle h = routine.release();
    if (!h) return;
    resume({Ref<Component>(&owner), &owner, h, WaitKind::None, now, frame}, now, frame);
}

void Scheduler::resume(RoutineEntry entry, double now, std::int64_t frame) {
    auto& promise = entry.handle.promise();
    // Cleared so that a wait from the previous suspension is not taken for a new one; park()
    // relies on None meaning that no known awaiter ran.
    promise.wait = WaitKind::None;
    entry.handle.resume();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            log_.error(std::string("routine of ") + std::string(entry.ownerId->typeName()) +
                       " failed: " + e.what());
        } catch (...) {
            log_.error(std::string("routine of ") + std::string(entry.ownerId->typeName()) + " failed");
        }
        // The promise lives inside the frame, so the error has to be logged before this.
        entry.handle.destroy();
        return;
    }
    if (entry.handle.done()) {
        entry.handle.destroy();
        return;
    }
    park(entry, now, frame);
}

void Scheduler::park(RoutineEntry entry, double now, std::int64_t frame) {
    auto& promise = entry.handle.promise();
    entry.wait = promise.wait;
    switch (promise.wait) {
        case WaitKind::Seconds:
            // Counted from the resuming step's time: resumed at 2.0 with a 0.5 s wait, it is due
            // at 2.5, however late that step was.
            entry.due = now + promise.seconds;
            timed_.push_back(entry);
            break;
        case WaitKind::NextFrame:
            entry.due = now;
            entry.frame = frame + 1;
            timed_.push_back(entry);
            break;
        case WaitKind::EndOfFrame:
            entry.frame = frame;
            endOfFrame_.push_back(entry);
            break;
        case WaitKind::None:
            // A routine that awaited something else: resume it next frame.
            entry.due = now;
            entry.frame = frame + 1;
            entry.wait = WaitKind::NextFrame;
            timed_.push_back(entry);
            break;
    }
}

void Scheduler::invoke(Component& owner, std::string method, double due) {
    // The running number keeps calls with equal due times in the order they were requested.
    invokes_.push_back({Ref<Component>(&owner), &owner, std::move(method), due, invokeOrder_++});
}

void Scheduler::destroyLater(SceneObject& object, double due) {
    destroys_.push_back({Ref<SceneObject>(&object), due});
}

void Scheduler::runDue(double now, std::int64_t frame) {
    // Routines: take the due ones out first, so that routines parked while resuming wait for later.
    std::vector<RoutineEntry> due;
    // Each due entry is copied to the local list and erased here, so its handle still has a single
    // holder.
    std::erase_if(timed_, [&](const RoutineEntry& e) {
        const bool isDue = e.wait == WaitKind::NextFrame ? frame >= e.frame : now + kSlack >= e.due;
        if (isDue) due.push_back(e);
        return isDue;
    });
    for (auto& e : due) {
        // Checked per entry, because a routine resumed earlier in this loop may have destroyed
        // this one's owner, and cancel() does not see the local list.
        if (!e.owner) {
            e.handle.destroy();
            continue;
        }
        resume(e, now, frame);
    }

    std::vector<InvokeEntry> calls;
    std::erase_if(invokes_, [&](const InvokeEntry& e) {
        const bool isDue = now + kSlack >= e.due;
        if (isDue) calls.push_back(e);
        return isDue;
    });
    // Calls due in one long frame run by due time: one due at 1.1 goes before one due at 1.2, even
    // if requested later.
    std::stable_sort(calls.begin(), calls.end(), [](const InvokeEntry& a, const InvokeEntry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& call : calls) {
        Component* c = call.owner.get();
        if (!c) continue;
        try {
            TypeRegistry::callOwn(*c, call.method);
        } catch (const std::exception& e) {
            log_.error(std::string("delayed call failed: ") + e.what());
        }
    }
}

void Scheduler::runEndOfFrame(double now, std::int64_t frame) {
    std::vector<RoutineEntry> due;
    // A routine that waits for the end of the frame again lands in the emptied member list, and so
    // runs at the next call instead of looping in this one.
    due.swap(endOfFrame_);
    for (auto& e : due) {
        if (!e.owner) {
            e.handle.destroy();
            continue;
        }
        resume(e, now, frame);
    }
}

std::vector<SceneObject*> Scheduler::takeDueDestroys(double now) {
    std::vector<SceneObject*> out;
    std::erase_if(destroys_, [&](const DestroyEntry& e) {
        // Objects already destroyed by other means are dropped unreported. An object queued twice
        // can appear twice in the result if both entries are due.
        if (!e.object) return true;
        if (now + kSlack >= e.due) {
            out.push_back(e.object.get());
            return true;
        }
        return false;
    });
    return out;
}

void Scheduler::cancel(const Component& owner) {
    auto drop = [&](std::vector<RoutineEntry>& list) {
        std::erase_if(list, [&](RoutineEntry& e) {
            // Compares the stored address, not the Ref, so it also matches when the owner's Ref
            // already reads empty.
            if (e.ownerId != &owner) return false;
            e.handle.destroy();
            return true;
        });
    };
    drop(timed_);
    drop(endOfFrame_);
    std::erase_if(invokes_, [&](const InvokeEntry& e) { return e.ownerId == &owner; });
}

std::size_t Scheduler::routineCount() const {
    return timed_.size() + endOfFrame_.size();
}

}  // namespace engine
