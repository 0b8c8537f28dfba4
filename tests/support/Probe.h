#pragma once
// A test component that writes every lifecycle hook it receives into the run's Trace as
// "label.hook"; with destroySelfInAwake it behaves as a duplicate singleton does.

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/Trace.h"

namespace tests {

class Probe : public engine::Component {
  public:
    std::string label = "probe";
    bool destroySelfInAwake = false;

    static void reflect(engine::TypeBuilder<Probe>& b) {
        b.field("label", &Probe::label).field("destroySelfInAwake", &Probe::destroySelfInAwake);
    }

    void awake() override {
        note("awake");
        if (destroySelfInAwake) world().destroy(object());
    }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }

  private:
    void note(const char* hook) { service<Trace>().add(label + "." + hook); }
};

}  // namespace tests
