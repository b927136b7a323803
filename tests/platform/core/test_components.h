#pragma once
// Component types the core tests share: each records its callbacks into one journal.

#include <string>
#include <vector>

#include "platform/core/physics_components.h"
#include "platform/core/world.h"

namespace fw::test {

// Every callback of every Probe, in order, as "name:callback".
std::vector<std::string>& journal();

class Probe : public Component {
  public:
    std::string label = "probe";
    int counter = 0;
    ObjectRef other;
    Ref<Probe> peer;
    std::vector<ObjectRef> list;

    void onCreate() override { note("created"); }
    void onEnable() override { note("enabled"); }
    void onStart() override { note("started"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onGui() override { note("gui"); }
    void onDisable() override { note("disabled"); }
    void onDestroy() override { note("destroyed"); }
    void onTriggerEnter(Collider& c) override { note("enter " + c.gameObject().name()); }
    void onTriggerExit(Collider& c) override { note("exit " + c.gameObject().name()); }

    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
    void Say(std::string text) { note("say " + text); }
    Routine Wait(double seconds);

    void note(const std::string& what) const { journal().push_back(label + ":" + what); }
};

// A probe that also notes each physics step.
class Stepper : public Probe {
  public:
    void onFixedUpdate() override { note("fixed"); }
};

// Without per-frame callbacks: the cost of the frame must not depend on it.
class Quiet : public Component {
  public:
    ~Quiet() override { ++released(); }
    // How many Quiet objects were destroyed since the count was last set.
    static int& released() {
        static int count = 0;
        return count;
    }
    int value = 0;
    void Bump() { ++value; }
};

}  // namespace fw::test
