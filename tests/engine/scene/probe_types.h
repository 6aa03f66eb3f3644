// Probe: a test component with a field of every kind the scene codecs support, plus two types
// the loader must refuse to place (an abstract one, one whose constructor throws). Counters
// show how many probes exist and woke, so tests can see that a failed load left nothing behind.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/scene/asset_ref.h"
#include "engine/scene/register.h"
#include "engine/ui/ui.h"

namespace lf::test {

// Innermost record of the nesting test: a Limb holds a Leg, so an error inside it gets a path such
// as ".limbs[0].leg.toes". It carries a list and a reference to cover those inside a plain struct.
struct Leg {
    int count = 0;
    std::vector<float> weights;
    Ref<GameObject> anchor;

    // The strings are the keys a file uses; a key not passed to the visitor is refused as an
    // unknown field.
    template <class V>
    static void fields(V& v) {
        v("count", &Leg::count);
        v("weights", &Leg::weights);
        v("anchor", &Leg::anchor);
    }
};

struct Limb {
    std::string label;
    Leg leg;

    template <class V>
    static void fields(V& v) {
        v("label", &Limb::label);
        v("leg", &Limb::leg);
    }
};

class Probe : public Behaviour {
  public:
    // Pairs with the destructor, so live is the number of probes that exist now, while awakened
    // only grows until the next registration.
    Probe() { ++live; }
    ~Probe() override { --live; }
    void awake() override { ++awakened; }

    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    Color tint;
    Value extra;
    Ref<GameObject> target;
    Ref<Text> caption;
    TemplateRef spawn;
    SpriteRef icon;
    ClipRef sound;
    std::vector<int> steps;
    std::vector<Ref<GameObject>> screens;
    std::vector<Limb> limbs;
    Leg main_leg;
    // Listed in fields() although a file cannot set it, so the loader can answer with a message
    // about events instead of "unknown field".
    Event<> changed;

    // Left out of fields(), so it changes through SetLevel and not from a file's field.
    int level = 0;
    void Ping() { ++pings; }
    void SetLevel(int new_level) { level = new_level; }
    void SetSpeed(float new_speed) { speed = new_speed; }

    // A static member, so fields() passes a plain int pointer for it rather than a member pointer.
    // The loader refuses it in files as class-wide.
    inline static int shared_count = 3;
    static void reset_class_fields() { shared_count = 3; }

    // Not fields: what the tests count.
    inline static int live = 0;
    inline static int awakened = 0;
    inline static int pings = 0;

    // Adding a member above is not enough: it must be listed here to be loaded from a file.
    template <class V>
    static void fields(V& v) {
        v("flag", &Probe::flag);
        v("count", &Probe::count);
        v("speed", &Probe::speed);
        v("label", &Probe::label);
        v("size", &Probe::size);
        v("offset", &Probe::offset);
        v("tint", &Probe::tint);
        v("extra", &Probe::extra);
        v("target", &Probe::target);
        v("caption", &Probe::caption);
        v("spawn", &Probe::spawn);
        v("icon", &Probe::icon);
        v("sound", &Probe::sound);
        v("steps", &Probe::steps);
        v("screens", &Probe::screens);
        v("limbs", &Probe::limbs);
        v("main_leg", &Probe::main_leg);
        v("changed", &Probe::changed);
        v("shared_count", &Probe::shared_count);
    }
    // Operations a button or slider binding may call by name. The three differ in argument: none,
    // an integer and a number, which the binding error cases depend on.
    template <class V>
    static void operations(V& v) {
        v.op("Ping", &Probe::Ping);
        v.op("SetLevel", &Probe::SetLevel);
        v.op("SetSpeed", &Probe::SetSpeed);
    }
};

// The pure virtual method means no instance can be constructed; the type can be registered, but
// placing it must be reported as an error.
class AbstractProbe : public Behaviour {
  public:
    virtual void act() = 0;
};

// Its message must reach the load error, which ends in "failed to load: no power".
class ThrowingProbe : public Behaviour {
  public:
    ThrowingProbe() { throw std::runtime_error("no power"); }
};

// The counters are static and shared by all tests in the process, so they are zeroed here. Call it
// before creating probes: one that was alive across the reset would bring live below zero when
// destroyed.
inline void register_probe_types(TypeRegistry& types) {
    register_type<Probe>(types, "Probe");
    register_type<AbstractProbe>(types, "AbstractProbe");
    register_type<ThrowingProbe>(types, "ThrowingProbe");
    Probe::live = 0;
    Probe::awakened = 0;
    Probe::pings = 0;
}

}  // namespace lf::test
