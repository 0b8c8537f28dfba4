#pragma once
// Runs timed routines, delayed method calls and delayed destroys against scaled game time. Every
// entry belongs to a component (or object) and ends when its owner is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Log;
class SceneObject;

class Scheduler {
  public:
    explicit Scheduler(Log& log) : log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine up to its first wait at once, then keeps it until it ends.
    void start(Component& owner, Routine routine, double now, std::int64_t frame);
    void invoke(Component& owner, std::string method, double due);
    void destroyLater(SceneObject& object, double due);

    // The frame's step: routines waiting for seconds or the next frame, and delayed calls, now due.
    void runDue(double now, std::int64_t frame);
    // Routines waiting for the end of the frame.
    void runEndOfFrame(double now, std::int64_t frame);
    // Objects whose delayed destroy is due.
    std::vector<SceneObject*> takeDueDestroys(double now);

    // Ends everything the component owns (its routines and delayed calls).
    void cancel(const Component& owner);

    std::size_t routineCount() const;
    std::size_t invokeCount() const { return invokes_.size(); }

  private:
    struct RoutineEntry {
        Ref<Component> owner;
        const Component* ownerId;
        Routine::Handle handle;
        WaitKind wait;
        double due;
        std::int64_t frame;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        const Component* ownerId;
        std::string method;
        double due;
        std::uint64_t order;
    };
    struct DestroyEntry {
        Ref<SceneObject> object;
        double due;
    };

    void resume(RoutineEntry entry, double now, std::int64_t frame);
    void park(RoutineEntry entry, double now, std::int64_t frame);

    Log& log_;
    std::vector<RoutineEntry> timed_;
    std::vector<RoutineEntry> endOfFrame_;
    std::vector<InvokeEntry> invokes_;
    std::vector<DestroyEntry> destroys_;
    std::uint64_t invokeOrder_ = 0;
};

}  // namespace engine
