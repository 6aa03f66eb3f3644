// Probe: a behaviour that writes every lifecycle hook it receives to one journal, as
// "label.hook", so a test can read the order in which the world drove several behaviours.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace lf::test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public Behaviour {
  public:
    std::string label;
    // Per-frame lines would drown the rest in most tests.
    bool note_updates = false;
    bool note_fixed_updates = false;
    int updates = 0;
    int fixed_updates = 0;

    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void fixed_update() override {
        ++fixed_updates;
        if (note_fixed_updates) note("fixed_update");
    }
    void update() override {
        ++updates;
        if (note_updates) note("update");
    }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }

    template <class V>
    static void fields(V& v) {
        v("label", &Probe::label);
        v("note_updates", &Probe::note_updates);
    }

  private:
    void note(const char* hook) { journal().push_back(label + "." + hook); }
};

class ProbeTest : public WorldTest {
  protected:
    ProbeTest() { journal().clear(); }

    Probe& probe(GameObject& object, std::string label, bool note_updates = false) {
        // Label first: hooks may run inside add_component.
        auto made = std::make_unique<Probe>();
        made->label = std::move(label);
        made->note_updates = note_updates;
        return static_cast<Probe&>(object.add_component(std::move(made), passes_of<Probe>()));
    }

    // The journal since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> lines;
        lines.swap(journal());
        return lines;
    }
};

}  // namespace lf::test
