// What a scene switch, a throwing hook and a dying tree must never do: wake a scene half in
// place, destroy the code that asked for the switch while it runs, let an exception out of the
// frame, or hide that a child is going with its parent.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/ref.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/register.h"
#include "engine/ui/ui.h"
#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

using Lines = std::vector<std::string>;

// Scenes and templates over inline JSON, so they can hold test-only types.
class InlineAssets final : public SceneSource {
  public:
    std::map<std::string, nlohmann::json, std::less<>> scenes;
    std::map<std::string, nlohmann::json, std::less<>> templates;

    bool has_scene(std::string_view name) const override { return scenes.contains(name); }
    Built build_scene(World& w, std::string_view name) override {
        return build_scene_json(w, scenes.find(name)->second, std::string(name) + ".json", nullptr);
    }
    Built build_template(World& w, std::string_view name) override {
        const std::string file(name);
        return build_template_json(w, templates.find(name)->second, file + ".json", file, nullptr);
    }
};

// At awake, notes what it can see of the object named by `look_for`.
struct Looker : Behaviour {
    std::string look_for;
    void awake() override {
        GameObject* found = world().find(look_for);
        journal().push_back(game_object().name() + " sees " + look_for + ": " +
                            (found && found->active_in_hierarchy() ? "active" : "nothing"));
    }
    template <class V>
    static void fields(V& v) {
        v("look_for", &Looker::look_for);
    }
};

// Leaves an object behind as it is destroyed.
struct Litterer : Behaviour {
    void on_destroy() override { world().create_object("Litter"); }
};

// Asks for a scene switch from the caller named by `how`, then uses its own members.
struct Opener : Behaviour {
    std::string how;
    std::string note;

    void start() override {
        if (how == "routine") start_routine(open_from_routine(this));
        if (how == "invoke") invoke(&Opener::Open, 0.0);
    }
    void update() override {
        if (how == "update") Open();
    }
    void Open() {
        world().open_scene("Next");
        // Touches this behaviour after the call: it must still be there.
        note = Ref<Opener>(*this).alive() ? "alive" : "gone";
        journal().push_back(how + " " + note + " in " + world().scene_name());
    }
    static Routine open_from_routine(Opener* self) {
        self->Open();
        co_return;
    }
    template <class V>
    static void fields(V& v) {
        v("how", &Opener::how);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Open", &Opener::Open);
    }
};

// Instantiates its own template as it wakes.
struct SelfMaker : Behaviour {
    std::string make;
    void awake() override { world().instantiate(make); }
    template <class V>
    static void fields(V& v) {
        v("make", &SelfMaker::make);
    }
};

class HardeningTest : public ProbeTest {
  protected:
    HardeningTest() {
        register_type<Looker>(world.types(), "Looker");
        register_type<Litterer>(world.types(), "Litterer");
        register_type<Opener>(world.types(), "Opener");
        register_type<SelfMaker>(world.types(), "SelfMaker");
        auto made = std::make_unique<InlineAssets>();
        assets = made.get();
        assets->scenes["Next"] = nlohmann::json::parse(R"({"objects": [{"name": "Arrived"}]})");
        world.set_scene_source(std::move(made));
    }

    InlineAssets* assets = nullptr;
};

TEST_F(HardeningTest, EveryObjectOfAStartingSceneIsInPlaceBeforeTheFirstAwake) {
    assets->scenes["Scene"] = nlohmann::json::parse(R"({"objects": [
        {"name": "First", "components": [{"type": "Looker", "fields": {"look_for": "Last/Child"}}]},
        {"name": "Last", "components": [{"type": "Looker", "fields": {"look_for": "First"}}],
         "children": [{"name": "Child"}]}]})");
    open("Scene");
    EXPECT_EQ(take(), (Lines{"First sees Last/Child: active", "Last sees First: active"}));
}

TEST_F(HardeningTest, ObjectsMadeWhileTheOldSceneIsTornDownDoNotSlipIntoTheNewOne) {
    world.create_object("Old").add_component<Litterer>();
    open("Next");
    EXPECT_EQ(world.find("Litter"), nullptr);
    EXPECT_NE(world.find("Arrived"), nullptr);
}

// Each way game code runs: the switch waits for the end of the frame, its caller survives it.
TEST_F(HardeningTest, ASwitchAskedForInsideTheFrameWaitsAndItsCallerLivesThroughTheCall) {
    for (const std::string how : {"update", "routine", "invoke"}) {
        SCOPED_TRACE(how);
        world.create_object("Caller").add_component<Opener>().how = how;
        const std::string before = world.scene_name();
        run_frames(2);  // a call scheduled in a frame runs from the next one
        EXPECT_EQ(take(), Lines{how + " alive in " + before});
        EXPECT_EQ(world.scene_name(), "Next");
        EXPECT_EQ(world.find("Caller"), nullptr);
        EXPECT_NE(world.find("Arrived"), nullptr);
    }
}

TEST_F(HardeningTest, AButtonWhoseBindingSwitchesScenesLivesThroughTheClick) {
    assets->scenes["Menu"] = nlohmann::json::parse(R"({"objects": [
        {"name": "Hub", "components": [{"type": "Opener", "fields": {"how": "button"}}]},
        {"name": "Play", "components": [{"type": "Button", "fields": {"on_click": [
            {"target": "Hub", "type": "Opener", "call": "Open"}]}}]}]})");
    open("Menu");
    ASSERT_TRUE(click("Play"));
    EXPECT_EQ(take(), Lines{"button alive in Menu"});
    run_frames(1);
    EXPECT_EQ(world.scene_name(), "Next");
}

TEST_F(HardeningTest, ChildrenOfADestroyedObjectReportThatTheyAreGoing) {
    GameObject& parent = world.create_object("Parent");
    GameObject& child = world.create_object("Child", &parent);
    GameObject& grandchild = world.create_object("Grandchild", &child);
    world.destroy(parent);
    EXPECT_TRUE(child.destroy_pending());
    EXPECT_TRUE(grandchild.destroy_pending());
    EXPECT_FALSE(world.create_object("Bystander").destroy_pending());
}

struct Thrower : Behaviour {
    std::string in;
    void start() override {
        if (in == "start") throw 7;
        if (in == "routine") start_routine(throwing());
        if (in == "invoke") invoke(&Thrower::Fire, 0.0);
    }
    void update() override {
        if (in == "update") throw "a text";
    }
    void Fire() { throw 7; }
    static Routine throwing() {
        co_await next_frame();
        throw 7;
    }
    template <class V>
    static void operations(V& v) {
        v.op("Fire", &Thrower::Fire);
    }
};

TEST_F(HardeningTest, ANonStandardExceptionFromAnyHookIsLoggedAndTheFrameGoesOn) {
    const std::map<std::string, std::string> where = {{"start", "start"},
                                                      {"update", "update"},
                                                      {"routine", "routine"},
                                                      {"invoke", "scheduled call"},
                                                      {"hook", "a world hook"}};
    for (const auto& [in, logged] : where) {
        SCOPED_TRACE(in);
        world.log().clear();
        GameObject& object = world.create_object("Thrower");
        object.add_component<Thrower>().in = in;
        if (in == "hook") world.add_frame_end([] { throw 7; });
        Probe& after = probe(world.create_object("After"), "after");
        const int updates = after.updates;
        ASSERT_NO_THROW(run_frames(2));
        EXPECT_TRUE(log().contains("exception in " + logged +
                                   ": an exception that is not a std::exception"));
        EXPECT_EQ(after.updates, updates + 2);
        world.destroy(object);
        run_frames(1);
    }
}

TEST_F(HardeningTest, ATemplateThatCreatesItselfStopsAtADepthBoundWithAClearError) {
    assets->templates["Loop"] = nlohmann::json::parse(
        R"({"components": [{"type": "SelfMaker", "fields": {"make": "Loop"}}]})");
    ASSERT_NE(world.instantiate("Loop"), nullptr);
    EXPECT_TRUE(log().contains(
        "template Loop: instances created inside each other more than 32 deep; does the "
        "template create itself?"));
    int made = 0;
    world.each_object([&](GameObject& o) { made += o.name() == "Loop(Clone)"; });
    EXPECT_EQ(made, 32);
}

// Disables the behaviour after it in the same pass.
struct Disabler : Behaviour {
    Behaviour* target = nullptr;
    void update() override { target->set_enabled(false); }
};

TEST_F(HardeningTest, ABehaviourDisabledEarlierInTheSamePassDoesNotUpdate) {
    GameObject& object = world.create_object("Object");
    auto& first = object.add_component<Disabler>();
    Probe& second = probe(object, "second");
    first.target = &second;
    run_frames(1);  // both start; the first disables the second before its turn
    EXPECT_EQ(second.updates, 0);
}

}  // namespace
}  // namespace lf::test
