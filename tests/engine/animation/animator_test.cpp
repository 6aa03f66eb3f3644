// Animator: default state, triggers kept until a transition uses them, bools and numbers gating
// transitions, exit times, state behaviours, controller files and their errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "tests/engine/scene/temp_assets.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using Lines = std::vector<std::string>;

// Shared by the StateJournal objects of all animators, so the order of calls between different
// states and animators can be compared in one list. It outlives a test, which is why the fixture
// empties it.
Lines& journal() {
    static Lines lines;
    return lines;
}

// Notes its state's entries and exits, and turns root motion off while its state plays.
struct StateJournal : StateBehaviour {
    // Tells the entries of different behaviours apart. It is filled from a controller file or set
    // in code after the behaviour is attached.
    std::string label;
    void on_state_enter(Animator& animator) override {
        journal().push_back(label + ".enter");
        animator.apply_root_motion = false;
    }
    void on_state_exit(Animator& animator) override {
        journal().push_back(label + ".exit");
        animator.apply_root_motion = true;
    }
    // Names the members that data may set. This is how "fields": {"label": "walk"} in a controller
    // reaches label, and how a label of 3 is refused as not being a text.
    template <class V>
    static void fields(V& v) {
        v("label", &StateJournal::label);
    }
};

// Path of the object in the test scene; the animator's log messages name it by the same path.
const char* const soldier = "Soldier/Mesh";

class AnimatorTest : public WorldTest {
  protected:
    // StateJournal must be registered before a test parses a controller that names it, because an
    // unknown type is a parse error.
    AnimatorTest() {
        journal().clear();
        register_type<StateJournal>(world.types(), "StateJournal");
    }

    // For documents that should be valid. A failure prints all of the parser's messages, and the
    // null result is still returned to the caller.
    std::shared_ptr<const AnimatorController> parse(const json& doc) {
        std::vector<std::string> errors;
        auto made = AnimatorController::parse(doc, "inline.json", world.types(), errors);
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        EXPECT_TRUE(made) << all;
        return made;
    }

    // For documents that should be refused: returns the messages, and fails the test if a
    // controller was made after all.
    std::vector<std::string> errors_of(const json& doc) {
        std::vector<std::string> errors;
        EXPECT_FALSE(AnimatorController::parse(doc, "inline.json", world.types(), errors));
        return errors;
    }

    // Setting the controller enters its default state at once, before any frame runs, so with
    // walker() the journal already holds "stand.enter" on return.
    Animator& animator_with(const json& doc) {
        Animator& a = world.create_object("Actor").add_component<Animator>();
        a.set_controller(parse(doc));
        return a;
    }

    Animator& soldier_animator() {
        open("test/anim_Soldier");
        Animator* a = object(soldier).get_component<Animator>();
        // Throws because ASSERT macros need a function that returns void, and there is no animator
        // to return a reference to.
        if (!a) throw std::runtime_error("no animator");
        return *a;
    }
};

// Stand → Walk on a trigger, Walk → Stand on a bool; Walk has a journal in the file.
json walker() {
    // Conditions of one transition must all hold, so Sprint needs pace above 2.5 and steps equal
    // to 3. The exit time is a fraction of the state's length: 0.75 of 2 seconds lets Walk go to
    // Rest after 1.5 seconds. Sprint and Rest have no way out, so a test that reaches them stays
    // there.
    return json::parse(R"({
      "parameters": { "go": "trigger", "tired": "bool", "pace": "float", "steps": "int" },
      "default_state": "Stand",
      "states": [ { "name": "Stand", "behaviours": [ { "type": "StateJournal",
                                                      "fields": { "label": "stand" } } ] },
                  { "name": "Walk", "length": 2,
                    "behaviours": [ { "type": "StateJournal", "fields": { "label": "walk" } } ] },
                  { "name": "Sprint" }, { "name": "Rest" } ],
      "transitions": [
        { "from": "Stand", "to": "Walk", "conditions": [ { "parameter": "go" } ] },
        { "from": "Walk", "to": "Stand", "conditions": [ { "parameter": "tired", "is": true } ] },
        { "from": "Walk", "to": "Sprint", "conditions": [ { "parameter": "pace", "greater": 2.5 },
                                                          { "parameter": "steps", "equals": 3 } ] },
        { "from": "Walk", "to": "Rest", "exit_time": 0.75 } ] })");
}

TEST_F(AnimatorTest, StartsInTheDefaultStateOfTheFileItsSceneNames) {
    Animator& a = soldier_animator();
    EXPECT_EQ(a.current_state_name(), "Idle");
    EXPECT_TRUE(a.is_state("Idle"));
    EXPECT_FALSE(a.is_state("Death"));
    EXPECT_TRUE(a.apply_root_motion);
}

// At most one transition is taken per frame: when canCrouchFire leads to Crouch, the waiting
// canFire is not used until the next frame. Later canIdle does the same. Set in "Run with carbine
// aimed" it changes nothing, then takes the animator from Crouch to Idle one frame after
// canCrouchFire.
TEST_F(AnimatorTest, TriggersDriveTransitionsAndAreConsumedByTheTransitionThatUsesThem) {
    struct Step {
        const char* trigger;  // "" for none
        const char* state;    // after one frame
    };
    Animator& a = soldier_animator();
    // canFire first: no transition from Idle uses it, so it waits and moves on from Crouch.
    for (const Step& s :
         {Step{"canFire", "Idle"}, Step{"", "Idle"}, Step{"canCrouchFire", "Crouch with auto fire"},
          Step{"", "Run with carbine aimed"}, Step{"", "Run with carbine aimed"},
          Step{"canIdle", "Run with carbine aimed"}, Step{"canCrouchFire", "Crouch with auto fire"},
          Step{"", "Idle"}, Step{"", "Idle"}}) {
        SCOPED_TRACE(std::string(s.trigger) + " -> " + s.state);
        if (*s.trigger) a.set_trigger(s.trigger);
        run_frames(1);
        EXPECT_EQ(a.current_state_name(), s.state);
    }
}

TEST_F(AnimatorTest, AResetTriggerIsNotUsedLater) {
    Animator& a = soldier_animator();
    a.set_trigger("canCrouchFire");
    a.reset_trigger("canCrouchFire");
    // Several frames run because an unused trigger waits; one that was merely delayed would still
    // show up.
    run_frames(3);
    EXPECT_EQ(a.current_state_name(), "Idle");
}

TEST_F(AnimatorTest, ABoolGatesTransitionsAndAnAnyStateTransitionDoesNotReEnterItsTarget) {
    Animator& a = soldier_animator();
    // A bool is not used up by a transition, so the condition for Death stays true on every later
    // frame.
    a.set_bool("canDie", true);
    EXPECT_TRUE(a.get_bool("canDie"));
    a.set_trigger("canCrouchFire");  // Idle → Crouch needs canDie false
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Death");
    // Attached after Death was entered, so its first entry is not noted and any line in the
    // journal would mean that the state was left or entered again.
    a.add_state_behaviour<StateJournal>("Death").label = "death";
    run_frames(5);
    EXPECT_EQ(a.current_state_name(), "Death");
    EXPECT_EQ(journal(), Lines{});  // not left and entered again each frame
    a.set_bool("canDie", false);
    run_frames(2);
    EXPECT_EQ(a.current_state_name(), "Death");  // no way out
}

TEST_F(AnimatorTest, NumbersAndExitTimesGateTransitions) {
    struct Case {
        float pace;
        int steps;
        double seconds;  // in Walk (length 2, exit time 0.75)
        const char* state;
    };
    // The first case meets both Sprint conditions. The next two each miss one: 2.5 is not greater
    // than 2.5, and 2 steps are not 3. The last two lie on either side of the exit time, 1.4
    // seconds being too early and 1.5 just enough.
    for (const Case& c :
         {Case{3.0f, 3, 0.1, "Sprint"}, Case{2.5f, 3, 0.1, "Walk"}, Case{3.0f, 2, 0.1, "Walk"},
          Case{0.0f, 0, 1.4, "Walk"}, Case{0.0f, 0, 1.5, "Rest"}}) {
        SCOPED_TRACE(testing::Message() << c.pace << " " << c.steps << " " << c.seconds);
        Animator& a = animator_with(walker());
        a.set_float("pace", c.pace);
        a.set_integer("steps", c.steps);
        a.set_trigger("go");
        run_frames(1);
        // Walk is expected even when the Sprint conditions already hold, since the frame has spent
        // its one transition on leaving Stand. It also fixes the point from which the time in Walk
        // is counted.
        ASSERT_EQ(a.current_state_name(), "Walk");
        run_for(c.seconds);
        EXPECT_EQ(a.current_state_name(), c.state);
        // The actor goes before the next case, which starts with a new animator in Stand and its
        // own parameters.
        world.destroy(a.game_object());
        run_frames(1);
    }
}

TEST_F(AnimatorTest, StateBehavioursFromTheFileAndFromCodeAreEnteredAndLeftInOrder) {
    Animator& a = animator_with(walker());
    // Stand now has two behaviours, the file's first and this one after it; they are called in
    // that order on entry and on exit.
    a.add_state_behaviour<StateJournal>("Stand").label = "coded";
    EXPECT_EQ(journal(), Lines{"stand.enter"});  // entered before the coded one was attached
    EXPECT_FALSE(a.apply_root_motion);
    a.set_trigger("go");
    run_frames(1);
    a.set_bool("tired", true);
    run_frames(1);
    // The first frame runs both exits of Stand and only then enters Walk. The second leaves Walk
    // and enters Stand again, this time with the coded behaviour attached from the start.
    EXPECT_EQ(journal(), (Lines{"stand.enter", "stand.exit", "coded.exit", "walk.enter",
                                "walk.exit", "stand.enter", "coded.enter"}));
    // Each exit turns root motion on and the entry that follows turns it off again, so the order
    // of exit before entry decides this final value.
    EXPECT_FALSE(a.apply_root_motion);
}

TEST_F(AnimatorTest, AnimatorsSharingAControllerKeepTheirOwnParametersStatesAndBehaviours) {
    // The controller is shared as const data, so anything that changes in play has to live in the
    // animators.
    const auto shared = parse(walker());
    Animator& first = world.create_object("First").add_component<Animator>();
    Animator& second = world.create_object("Second").add_component<Animator>();
    first.set_controller(shared);
    second.set_controller(shared);
    first.set_trigger("go");
    run_frames(2);
    EXPECT_EQ(first.current_state_name(), "Walk");
    EXPECT_EQ(second.current_state_name(), "Stand");
    // Both animators enter Stand, but the trigger was set on the first alone, so there is one exit
    // and one entry into Walk.
    EXPECT_EQ(journal(), (Lines{"stand.enter", "stand.enter", "stand.exit", "walk.enter"}));
}

TEST_F(AnimatorTest, StateTimeFollowsScaledTimeUnlessTheAnimatorRunsInRealTime) {
    for (const bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled);
        Animator& a = animator_with(walker());
        a.unscaled_time = unscaled;
        a.set_trigger("go");
        run_frames(1);
        // Time stops only after the frame that enters Walk. The 2 seconds that follow pass the 1.5
        // second exit time in real time, while scaled time does not move at all.
        world.set_time_scale(0.0f);
        run_for(2.0);
        EXPECT_EQ(a.current_state_name(), unscaled ? "Rest" : "Walk");
        // The loop's second pass uses the same world, so normal time has to be restored first.
        world.set_time_scale(1.0f);
        world.destroy(a.game_object());
        run_frames(1);
    }
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOncePerNameAndChangeNothing) {
    Animator& a = soldier_animator();
    // Six bad calls over three frames must give just two log lines, one for each name.
    for (int i = 0; i < 3; ++i) {
        a.set_trigger("canFly");
        a.set_trigger("canDie");  // a bool, not a trigger
        run_frames(1);
    }
    EXPECT_FALSE(a.get_bool("canDie"));
    // Keeps error lines only, so that other messages in the world's log do not disturb the
    // comparison.
    Lines errors;
    for (const auto& line : log().lines())
        if (line.level == LogLevel::error) errors.push_back(line.text);
    EXPECT_EQ(errors,
              (Lines{"animator Soldier/Mesh: set_trigger of unknown parameter \"canFly\"",
                     "animator Soldier/Mesh: set_trigger of \"canDie\", which is a bool, not a "
                     "trigger"}));
    EXPECT_EQ(a.current_state_name(), "Idle");
}

// Drops its animator's controller as its state is left.
struct DropsTheController : StateBehaviour {
    void on_state_exit(Animator& animator) override { animator.set_controller(nullptr); }
};

TEST_F(AnimatorTest, AStateBehaviourThatDropsTheControllerFinishesTheChangeFirst) {
    Animator& a = animator_with(walker());
    // Attached before the "after" journal so that it runs first; "after.exit" in the journal then
    // proves that the exits behind it were not skipped.
    a.add_state_behaviour<DropsTheController>("Stand");
    a.add_state_behaviour<StateJournal>("Stand").label = "after";
    a.set_trigger("go");
    run_frames(1);
    // Every exit of the change ran, Walk was entered, and only then the controller went.
    EXPECT_EQ(journal(), (Lines{"stand.enter", "stand.exit", "after.exit", "walk.enter"}));
    // Without a controller the state name is empty. The journal has no "walk.exit", so dropping
    // the controller does not run the exit of the state it was in.
    EXPECT_EQ(a.current_state_name(), "");
}

TEST_F(AnimatorTest, PublishedOperationsSetParametersByName) {
    Animator& a = soldier_animator();
    // Finds the operation by its published name and passes the parameter's name as its argument,
    // with no direct call to the animator.
    ASSERT_TRUE(world.types().call(a, "SetBoolTrue", std::string("canDie")));
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Death");
    // Play changes the state at once, without a frame. canDie is still true, so it must be cleared
    // before the next frame or the animator would go back to Death.
    ASSERT_TRUE(world.types().call(a, "Play", std::string("Idle")));
    EXPECT_EQ(a.current_state_name(), "Idle");
    ASSERT_TRUE(world.types().call(a, "SetBoolFalse", std::string("canDie")));
    ASSERT_TRUE(world.types().call(a, "SetTrigger", std::string("canCrouchFire")));
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Crouch with auto fire");
}

TEST_F(AnimatorTest, ASceneWhoseControllerIsBrokenDoesNotLoad) {
    TempAssets assets;
    assets.scene("Hostage", R"({"objects": [{"name": "Hostage", "components": [
        {"type": "Animator", "fields": {"controller": "Hostage"}}]}]})");
    std::filesystem::create_directories(assets.root() / "animators");
    // The target "Rnu" is the document's single mistake, so exactly one error is expected.
    std::ofstream(assets.root() / "animators" / "Hostage.json") << R"({
        "parameters": {"canRun": "trigger"}, "default_state": "Stand",
        "states": [{"name": "Stand"}, {"name": "Run"}],
        "transitions": [{"from": "Stand", "to": "Rnu", "conditions": [{"parameter": "canRun"}]}]})";
    // A second world is needed because its assets root is the temporary folder with the broken
    // controller.
    auto other = make_test_world(assets.root());
    std::vector<std::string> errors;
    EXPECT_FALSE(other->open_scene("Hostage", &errors));
    // The message joins two paths: where the scene names the controller, and where in the
    // controller's own file the mistake is.
    EXPECT_EQ(errors, Lines{"assets/scenes/Hostage.json: $.objects[0].components[0].fields."
                            "controller: animator controller: assets/animators/Hostage.json: "
                            "$.transitions[0].to: unknown state \"Rnu\""});
}

TEST_F(AnimatorTest, BadControllerDataIsReportedWithItsPath) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // Each document must give exactly one error, so a problem must not bring others with it. An
    // empty state list is not followed by a complaint about the default state, and a transition
    // without "from" is not also blamed for lacking conditions. "Any State" is accepted as a
    // source although no state has that name. Which keys a condition may use depends on its
    // parameter: none for a trigger, "is" for a bool, "greater" or "less" for a float.
    const Case cases[] = {
        {R"({"states": [{"name": "A"}]})", "inline.json: $: expected a \"default_state\""},
        {R"({"default_state": "B", "states": [{"name": "A"}]})",
         "inline.json: $.default_state: unknown state \"B\""},
        {R"({"default_state": "A", "states": []})",
         "inline.json: $.states: expected a list of at least one state"},
        {R"({"default_state": "A", "states": [{"name": "A"}, {"name": "A"}]})",
         "inline.json: $.states[1].name: state \"A\" is named twice"},
        {R"({"default_state": "A", "states": [{"name": "A", "length": 0}]})",
         "inline.json: $.states[0].length: expected a number above 0, got 0"},
        {R"({"default_state": "A", "states": [{"name": "A"}],
             "transitions": [{"from": "X", "to": "A", "exit_time": 1}]})",
         "inline.json: $.transitions[0].from: unknown state \"X\""},
        {R"({"default_state": "A", "states": [{"name": "A"}], "transitions": [{"to": "A"}]})",
         "inline.json: $.transitions[0]: expected a \"from\""},
        {R"({"default_state": "A", "states": [{"name": "A"}],
             "transitions": [{"from": "Any State", "to": "A"}]})",
         "inline.json: $.transitions[0]: expected conditions or an exit time"},
        {R"({"default_state": "A", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "go"}]}]})",
         "inline.json: $.transitions[0].conditions[0].parameter: unknown parameter \"go\""},
        {R"({"parameters": {"go": "trigger"}, "default_state": "A", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A",
                              "conditions": [{"parameter": "go", "is": true}]}]})",
         "inline.json: $.transitions[0].conditions[0]: a trigger condition names only its "
         "parameter"},
        {R"({"parameters": {"dead": "bool"}, "default_state": "A", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "dead"}]}]})",
         "inline.json: $.transitions[0].conditions[0]: a bool condition gives \"is\": true or "
         "false"},
        {R"({"parameters": {"pace": "float"}, "default_state": "A", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A",
                              "conditions": [{"parameter": "pace", "equals": 1}]}]})",
         "inline.json: $.transitions[0].conditions[0]: a float condition gives \"greater\" or "
         "\"less\""},
        {R"({"parameters": {"go": "toggle"}, "default_state": "A", "states": [{"name": "A"}]})",
         "inline.json: $.parameters.go: expected \"trigger\", \"bool\", \"int\" or \"float\", got "
         "\"toggle\""},
        {R"({"default_state": "A", "states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
         "inline.json: $.states[0].behaviours[0].type: unknown component type \"Nope\""},
        {R"({"default_state": "A", "states": [{"name": "A", "behaviours": [{"type": "Animator"}]}]})",
         "inline.json: $.states[0].behaviours[0].type: \"Animator\" is not a state behaviour"},
        {R"({"default_state": "A", "states": [{"name": "A", "behaviours": [
              {"type": "StateJournal", "fields": {"label": 3}}]}]})",
         "inline.json: $.states[0].behaviours[0].fields.label: expected a text, got the integer 3"},
        {R"({"default_state": "A", "states": [{"name": "A", "colour": 1}]})",
         "inline.json: $.states[0].colour: unknown key \"colour\" of a state"},
    };
    for (const Case& c : cases) {
        // Prints the document with a failure, since the cases share the same check.
        SCOPED_TRACE(c.doc);
        EXPECT_EQ(errors_of(json::parse(c.doc)), Lines{c.error});
    }
}

}  // namespace
}  // namespace lf::test
