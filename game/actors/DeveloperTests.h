// The developers' test components, kept because the scenes still carry them: a scene jump and a
// level unlock for buttons, a navigation probe, a held-button timer that logs, and a key that
// fires a missile with a push.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"

class Temp : public lf::Behaviour {
  public:
    // The build's first scene.
    static constexpr const char* first_scene = "Main_MenuS";

    void Back();
    void complete();

    template <class V>
    static void operations(V& v) {
        v.op("Back", &Temp::Back);
        v.op("complete", &Temp::complete);
    }
};

class Test : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> ref_A;

    template <class V>
    static void fields(V& v) {
        v("ref_A", &Test::ref_A);
    }
};

// Sends the agent on its object to `ref_testt` every frame.
class TestNav : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> ref_testt;

    void update() override;

    template <class V>
    static void fields(V& v) {
        v("ref_testt", &TestNav::ref_testt);
    }
};

// While pressed: "I" every frame, and "I AM HERE" as an error every 10 s.
class TestTime : public lf::Behaviour {
  public:
    static constexpr double report_period = 10.0;

    void pressedState();
    void unPressedState();
    void update() override;

    template <class V>
    static void operations(V& v) {
        v.op("pressedState", &TestTime::pressedState);
        v.op("unPressedState", &TestTime::unPressedState);
    }

  private:
    float time = 0.0f;
    bool canFire = false;
};

// Key A: a copy of the missile at `Missile_Position`, pushed along world +z.
class TestForce : public lf::Behaviour {
  public:
    static constexpr float push = 0.5f;

    lf::Ref<lf::GameObject> Missile_Position;
    lf::TemplateRef Missile_Object;

    void update() override;
    void GogaFire();

    template <class V>
    static void fields(V& v) {
        v("Missile_Position", &TestForce::Missile_Position);
        v("Missile_Object", &TestForce::Missile_Object);
    }
    template <class V>
    static void operations(V& v) {
        v.op("GogaFire", &TestForce::GogaFire);
    }

  private:
    lf::Ref<lf::GameObject> temp_Missile_Object;
};
