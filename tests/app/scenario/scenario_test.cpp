// The scenario grammar (lines to steps, bad lines to messages, field-text comparison) and the
// runner (inline scenarios against the shipped scenes, with their exact output lines).
#include "app/scenario/scenario.h"

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/scenario/scenario_runner.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/codec.h"
#include "engine/ui/ui.h"

namespace {

using lf::Scenario;
using lf::Step;

// The macro comes from the build and names the folder that holds the test scenarios and their
// assets.
const std::string test_data = LASTFUSE_TEST_DATA;

// Writes an argument with a mark for the type it is held as, so the tables below check type as
// well as value. "run 3" becomes "s=3" because seconds are a double, while "frames 12" becomes
// "n=12" because a count is an unsigned integer.
std::string describe(const lf::StepArg& arg) {
    // std::visit needs an overload for each type a StepArg can hold, so a new argument type needs
    // its own line here.
    struct Show {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const lf::Member& v) const { return v.type + "." + v.name; }
        std::string operator()(double v) const { return "s=" + lf::format_number(v); }
        std::string operator()(std::uint64_t v) const { return "n=" + std::to_string(v); }
        std::string operator()(const lf::Value& v) const {
            // Indexed by the number of the kind, so the names must stay in the order of the values
            // kind_of returns; otherwise a value would be labelled as another kind. An empty value
            // has nothing to show and is written as "none" alone.
            const char* kinds[] = {"none", "int", "float", "text", "bool"};
            const auto kind = static_cast<std::size_t>(lf::kind_of(v));
            return kind == 0 ? "none" : std::string(kinds[kind]) + " " + lf::show_value(v);
        }
        std::string operator()(const lf::DateTime& v) const { return "at " + v.to_iso(); }
        std::string operator()(const nlohmann::json& v) const { return "json " + v.dump(); }
    };
    return std::visit(Show{}, arg);
}

// Joins the step's word and its arguments with " | ", so the number and order of the arguments
// show in one string. "call X.y 0.5" gives "call | X.y | float 0.5".
std::string describe(const Step& step) {
    std::string out = step.word;
    for (const auto& arg : step.args) out += " | " + describe(arg);
    return out;
}

// Pairs a line with the describe() text of the one step it must give. The pairs also fix defaults
// and order: a replay without a time gets -1, and an object path after "at" is stored behind the
// value, so "set T.f at Canvas/HUD 0.5" ends in the path.
TEST(ScenarioGrammar, EachStepFormReadsItsArguments) {
    // Quotes decide how a word is read. A bare false is a bool but "true" in quotes is a text, a
    // bare absent means no value but a quoted one is a text, and # starts a comment only outside
    // quotes. A dot makes a float, so 5. is a float and -2 an int. For "move to 1 2 3", "to"
    // stands where the object's path goes and is read as one.
    const std::pair<std::string, std::string> cases[] = {
        {"load Main_MenuS", "load | Main_MenuS"},
        {"\tload  \"Scene With Space\"  # a comment\r", "load | Scene With Space"},
        {"run 0.2", "run | s=0.2"},
        {"run 3", "run | s=3"},
        {"frames 12", "frames | n=12"},
        {"replay bug.lfreplay", "replay | bug.lfreplay | s=-1"},
        {"replay \"my bug.lfreplay\" 12.5", "replay | my bug.lfreplay | s=12.5"},
        {"seed 18446744073709551615", "seed | n=18446744073709551615"},
        {"clock \"2024-02-29 23:59:59\"", "clock | at 2024-02-29 23:59:59"},
        {"clock +90.5", "clock | s=90.5"},
        {"call UIScreens.BackPressed", "call | UIScreens.BackPressed"},
        {"call UIScreens.setScreen -2", "call | UIScreens.setScreen | int -2"},
        {"call X.y 0.5", "call | X.y | float 0.5"},
        {"call X.y 5.", "call | X.y | float 5.0"},
        {"call X.y false", "call | X.y | bool false"},
        {R"(call X.y "say \"hi\" \\ # not a comment")",
         R"(call | X.y | text "say \"hi\" \\ # not a comment")"},
        {"call X.y \"true\"", "call | X.y | text \"true\""},
        {"click Canvas/MainMenu/Play", "click | Canvas/MainMenu/Play"},
        {"activate \"Canvas/Item #2\"", "activate | Canvas/Item #2"},
        {"deactivate Canvas", "deactivate | Canvas"},
        {"pref set Gold int -3", "pref set | Gold | int -3"},
        {"pref set Volume float 2", "pref set | Volume | float 2.0"},
        {"pref set Name text \"A B\"", "pref set | Name | text \"A B\""},
        {"set UIScreens.screenList [0, 1]  # comment", "set | UIScreens.screenList | json [0,1]"},
        {"set T.f \"a#b\"", "set | T.f | json \"a#b\""},
        {"set T.f {\"object\": \"Canvas/Store\"}",
         "set | T.f | json {\"object\":\"Canvas/Store\"}"},
        {"expect pref Gold absent", "expect pref | Gold | none"},
        {"expect pref Gold \"absent\"", "expect pref | Gold | text \"absent\""},
        {"expect pref Gold 0.25", "expect pref | Gold | float 0.25"},
        {"expect field UIScreens.screenList [0, 1]",
         "expect field | UIScreens.screenList | [0, 1]"},
        {"expect field T.f \"a # b\" # comment", "expect field | T.f | \"a # b\""},
        {"expect field T.f \"at\"", "expect field | T.f | \"at\""},
        {R"(expect field T.f "a\n")", R"(expect field | T.f | "a\n")"},
        {"expect field T.f at //Rifleman(Clone)/Aim/Gun 60",
         "expect field | T.f | 60 | //Rifleman(Clone)/Aim/Gun"},
        {"expect field T.f at \"//A B/C\" [1, 2]", "expect field | T.f | [1, 2] | //A B/C"},
        {"set T.f at Canvas/HUD 0.5", "set | T.f | json 0.5 | Canvas/HUD"},
        {"set T.f at //Gun [{\"template\": \"B\"}]",
         "set | T.f | json [{\"template\":\"B\"}] | //Gun"},
        {"expect gone //Rifleman(Clone)", "expect gone | //Rifleman(Clone)"},
        {"expect active Canvas/MainMenu false", "expect active | Canvas/MainMenu | bool false"},
        {"expect text HUD/Title \"Go\"", "expect text | HUD/Title | text \"Go\""},
        {"expect scene Main_MenuS", "expect scene | Main_MenuS"},
        {"expect timescale 0", "expect timescale | s=0"},
        {"expect log \"UIScreens: no screen 9\"", "expect log | text \"UIScreens: no screen 9\""},
        {"expect opened \"http://127.0.0.1/a?id=\"",
         "expect opened | text \"http://127.0.0.1/a?id=\""},
        {"expect nolog \"\"", "expect nolog | text \"\""},
        {"move //PlayerController 1 -2.5 3.", "move | //PlayerController | s=1 | s=-2.5 | s=3"},
        {"move //PlayerController to \"//Bomb Zone\"", "move | //PlayerController | //Bomb Zone"},
        {"move to 1 2 3", "move | to | s=1 | s=2 | s=3"},
        {"look Player 0 1.5 10", "look | Player | s=0 | s=1.5 | s=10"},
        {"press W", "press | W"},
        {"hold space 1.5", "hold | space | s=1.5"},
        {"expect near //PlayerController 35 1 -30 2.5",
         "expect near | //PlayerController | s=35 | s=1 | s=-30 | s=2.5"},
        {"mouse click 900 600", "mouse click | s=900 | s=600"},
        {"mouse click \"Next level\"", "mouse click | Next level"},
        {"mouse click Start", "mouse click | Start"},
        {"mouse move -40 2.5", "mouse move | s=-40 | s=2.5"},
        {"mouse down", "mouse down"},
        {"key tap escape", "key tap | escape"},
        {"key down F11", "key down | f11"},
        {"key up 1", "key up | 1"},
        {"wait 0.5", "wait | s=0.5"},
        {"screenshot docs/a.png", "screenshot | docs/a.png"},
    };
    for (const auto& [line, expected] : cases) {
        const Scenario parsed = lf::parse_scenario(line);
        // The message reads errors[0], which is fine because the streamed part runs only if the
        // list is not empty.
        ASSERT_TRUE(parsed.errors.empty()) << line << ": expected " << parsed.errors[0].expected
                                           << ", got " << parsed.errors[0].got;
        // Stops the test before steps[0] is read if the line gave no step or several.
        ASSERT_EQ(parsed.steps.size(), 1u) << line;
        EXPECT_EQ(describe(parsed.steps[0]), expected) << line;
    }
}

// Each line breaks one rule, and the whole message is compared, since its wording is what a
// scenario's writer sees. An argument that is absent is reported as the end of the line, which
// keeps it distinct from an empty text.
TEST(ScenarioGrammar, ALineThatIsNotAStepSaysWhatWasExpected) {
    // Several rows sit just past a limit. 3600 seconds at 60 frames a second are 216000 frames, so
    // 3600.5 and 216001 are refused. 99999999999 does not fit a 32-bit int, 1e400. is beyond a
    // double, and 29 February 2023 is not a date. A quoted number is a text, so run "1" fails even
    // though its content is in range.
    const std::pair<std::string, std::string> cases[] = {
        {"clik Canvas/Play", R"(expected a step, got "clik Canvas/Play")"},
        {"\"load\" Main_MenuS", R"(expected a step, got "\"load\" Main_MenuS")"},
        {"expect",
         "expected pref, field, active, gone, text, scene, timescale, log, nolog, near, audible, "
         "heard, ads or opened after expect, got the end of the line"},
        {"expect foo 1",
         R"(expected pref, field, active, gone, text, scene, timescale, log, nolog, near, audible, heard, ads or opened after expect, got "foo")"},
        {"pref get Gold", R"(expected set after pref, got "get")"},
        {"load", "expected a scene name, got the end of the line"},
        {"load \"\"", "expected a scene name, got an empty text"},
        {"load A B", R"(expected the end of the line, got "B")"},
        {"run -1", R"(expected seconds (0 to 3600), got "-1")"},
        {"run 1e3", R"(expected seconds (0 to 3600), got "1e3")"},
        {"run \"1\"", R"(expected seconds (0 to 3600), got "1")"},
        {"run 3600.5", R"(expected seconds (0 to 3600), got "3600.5")"},
        {"frames 216001", R"(expected a number of frames (0 to 216000), got "216001")"},
        {"clock +1e300.",
         R"(expected a time "YYYY-MM-DD HH:MM:SS" or +SECONDS (up to 100 years), got "+1e300.")"},
        {"frames 1.5", R"(expected a number of frames (0 to 216000), got "1.5")"},
        {"frames -2", R"(expected a number of frames (0 to 216000), got "-2")"},
        {"seed x", R"(expected a seed (a whole number, 0 or more), got "x")"},
        {"call UIScreens", R"(expected TYPE.METHOD, got "UIScreens")"},
        {"call .setScreen", R"(expected TYPE.METHOD, got ".setScreen")"},
        {"call UIScreens.", R"(expected TYPE.METHOD, got "UIScreens.")"},
        {"call X.y abc",
         R"(expected an integer, a number with a dot, a "text" or true/false, got "abc")"},
        {"call X.y 99999999999",
         R"(expected an integer, a number with a dot, a "text" or true/false, got "99999999999")"},
        {"call X.y 1e400.",
         R"(expected an integer, a number with a dot, a "text" or true/false, got "1e400.")"},
        {"call X.y 1 2", R"(expected the end of the line, got "2")"},
        {"pref set Gold int 1.5", R"(expected an integer, got "1.5")"},
        {"pref set Gold text rich", R"(expected a "text", got "rich")"},
        {"pref set Gold bool true", R"(expected int, float or text, got "bool")"},
        {"pref set Gold int", "expected a value, got the end of the line"},
        {"set X.y", "expected a JSON value, got the end of the line"},
        {"set X.y [1,", R"(expected a JSON value, got "[1,")"},
        {"expect field X.y", "expected a value, got the end of the line"},
        {"expect field X.y at", "expected an object path, got the end of the line"},
        {"expect field X.y at P", "expected a value, got the end of the line"},
        {"set X.y at \"\" 1", "expected an object path, got an empty text"},
        {"set X.y at P", "expected a JSON value, got the end of the line"},
        {"expect gone", "expected an object path, got the end of the line"},
        {"expect gone A B", R"(expected the end of the line, got "B")"},
        {"expect pref Gold true",
         R"(expected an integer, a number with a dot, a "text" or absent, got "true")"},
        {"expect active Canvas maybe", R"(expected true or false, got "maybe")"},
        {"expect text HUD/Title Go", R"(expected a "text", got "Go")"},
        {"expect log Go", R"(expected a "text", got "Go")"},
        {"clock 2024-01-01",
         R"(expected a time "YYYY-MM-DD HH:MM:SS" or +SECONDS (up to 100 years), got "2024-01-01")"},
        {"clock \"2024-1-1 0:00:00\"",
         R"(expected a time "YYYY-MM-DD HH:MM:SS" or +SECONDS (up to 100 years), got "2024-1-1 0:00:00")"},
        {"clock \"2023-02-29 00:00:00\"",
         R"(expected a time "YYYY-MM-DD HH:MM:SS" or +SECONDS (up to 100 years), got "2023-02-29 00:00:00")"},
        {"clock +-5",
         R"(expected a time "YYYY-MM-DD HH:MM:SS" or +SECONDS (up to 100 years), got "+-5")"},
        {"expect log \"never closed", "expected a closing quote, got the end of the line"},
        {R"(expect log "a\n")", R"(expected \" or \\ in a text, got \n)"},
        {"move Player 1 2", "expected a z coordinate, got the end of the line"},
        {"move Player to", "expected an object path, got the end of the line"},
        {"move Player 1 2 3 4", R"(expected the end of the line, got "4")"},
        {"move Player 1e9 0 0", R"(expected an x coordinate, got "1e9")"},
        {"look Player \"1\" 0 0", R"(expected an x coordinate, got "1")"},
        {"press shift", R"(expected a key name, got "shift")"},
        {"hold w", "expected seconds (0 to 3600), got the end of the line"},
        {"hold w -1", R"(expected seconds (0 to 3600), got "-1")"},
        {"expect near P 0 0 0 -1", R"(expected a distance (0 or more), got -1)"},
        {R"(expect log "a\)",
         R"(expected \" or \\ in a text, got a lone \ at the end of the line)"},
        {"mouse", "expected click, move, down or up after mouse, got the end of the line"},
        {"mouse click", "expected X Y or a widget's name, got the end of the line"},
        {"mouse click 10", "expected a y in pixels, got the end of the line"},
        {"mouse down 1", R"(expected the end of the line, got "1")"},
        {"key tap f13", R"(expected a key name, got "f13")"},
        {"key press w", R"(expected down, up or tap after key, got "press")"},
        {"wait -1", R"(expected seconds (0 to 3600), got "-1")"},
        {"screenshot", "expected a file name, got the end of the line"},
    };
    for (const auto& [line, expected] : cases) {
        const Scenario parsed = lf::parse_scenario(line);
        // Exactly one error: a bad line must not cause follow-up messages, and the check below
        // must give no step for it either.
        ASSERT_EQ(parsed.errors.size(), 1u) << line;
        EXPECT_TRUE(parsed.steps.empty()) << line;
        // Joins the two halves as the runner prints them after the file name and line.
        EXPECT_EQ("expected " + parsed.errors[0].expected + ", got " + parsed.errors[0].got,
                  expected)
            << line;
    }
}

TEST(ScenarioGrammar, StepsAndErrorsKeepTheirLineNumbersPastBlanksAndComments) {
    const Scenario parsed = lf::parse_scenario(
        "# header\r\n"
        "\r\n"
        "load Main_MenuS\r\n"
        "   # indented comment\n"
        "run x\n"
        "frames 2\n"
        "bogus\n"
        "expect scene Main_MenuS");
    ASSERT_EQ(parsed.steps.size(), 3u);
    EXPECT_EQ(parsed.steps[0].line, 3);
    // The stored source no longer has the carriage return that ended the line in the text.
    EXPECT_EQ(parsed.steps[0].source, "load Main_MenuS");
    EXPECT_EQ(parsed.steps[1].line, 6);
    EXPECT_EQ(parsed.steps[2].line, 8);
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_EQ(parsed.errors[0].line, 5);
    EXPECT_EQ(parsed.errors[1].line, 7);
}

// The expected side is what a scenario's author types and the shown side is how the field prints,
// so spacing, trailing zeros and float rounding must not matter while a different value must.
TEST(ScenarioGrammar, FieldTextComparesValuesNotSpelling) {
    struct Case {
        const char* expected;
        const char* shown;
        bool matches;
    };
    // The tolerance has to be narrow: 0.1 matches its nine-digit float form, but 1000001 and
    // 1000000 differ by one part in a million and must not match. Quotes count, so a bare Play is
    // not the text "Play". An object with an additional key is different. Bare words such as
    // btn_play, and numbers such as 2., are not valid JSON but still have to be comparable.
    const Case cases[] = {
        {"0.5", "0.50", true},
        {"0.1", "0.100000001", true},  // a float field shows nine digits
        {"0.3", "0.300000012", true},
        {"0.5", "0.6", false},
        {"1000001", "1000000", false},
        {"1000001.0", "1000000", false},
        {"2", "2", true},
        {"[0, 1]", "[0,1]", true},
        {"[0,1]", "[1,0]", false},
        {"[]", "[0]", false},
        {"[]", "[]", true},
        {"\"Play\"", "\"Play\"", true},
        {"\"Play\"", "\"play\"", false},
        {"Play", "\"Play\"", false},
        {"true", "true", true},
        {"true", "false", false},
        {"1", "true", false},
        {"none", "none", true},  // references and sprite names show as bare words
        {"btn_play", "btn_play", true},
        {"btn_play", "btn_stop", false},
        {"{\"a\": 1}", "{\"a\":1.0}", true},
        {"{\"a\": 1}", "{\"a\":1,\"b\":2}", false},
        {"2.", "2", true},  // a number with a dot, as steps write floats
        {"-2.", "-2.000000000", true},
        {"2.", "3", false},
    };
    for (const auto& c : cases) {
        // Both texts are printed on failure because the rows have no names, and EXPECT lets the
        // remaining rows run.
        EXPECT_EQ(lf::field_text_matches(c.expected, c.shown), c.matches)
            << c.expected << " vs " << c.shown;
    }
}

// Result and printed lines are kept together because the tests check that the two agree.
struct Played {
    bool passed;
    std::string output;
};

// Runs the text as if it were a file called t.scn, which is why the expected messages start with
// that name. The runner makes the world itself, so nothing of it can be inspected afterwards; the
// ScenarioInWorld fixture is for tests that need that.
Played play(const std::string& text, lf::SessionOptions options = {}) {
    std::ostringstream out;
    const bool passed = lf::run_scenario("t.scn", text, options, out);
    return {passed, out.str()};
}

TEST(ScenarioRunner, PrintsOneLinePerFailedStepWithWhatWasThere) {
    struct Case {
        const char* name;
        std::string text;
        std::string output;  // empty: the scenario passes
    };
    const Case cases[] = {
        {"a passing walk prints nothing",
         "load Main_MenuS\nclick Canvas/MainMenu/Play\nrun 0.2\nexpect field "
         "UIScreens.current_Screen 1\n"
         "expect field UIScreens.screenList [0]\nexpect active Canvas/MissionSelection "
         "true\nexpect scene Main_MenuS\n",
         ""},
        {"failed expectations are reported and the file goes on",
         "load Main_MenuS\n"
         "expect field UIScreens.current_Screen 1\n"
         "click Canvas/MainMenu/Play\n"
         "run 0.2\n"
         "expect field UIScreens.current_Screen 1\n"
         "expect field UIScreens.screenList [1]   # wrong\n"
         "expect active Canvas/MainMenu true\n"
         "expect scene Other\n"
         "expect timescale 0.5\n"
         "expect log \"never said\"\n"
         "expect nolog \"never said\"\n",
         "t.scn:2: expected UIScreens.current_Screen 1, got 0\n"
         "t.scn:6: expected UIScreens.screenList [1], got [0]\n"
         "t.scn:7: expected Canvas/MainMenu active true, got false\n"
         "t.scn:8: expected scene Other, got Main_MenuS\n"
         "t.scn:9: expected timescale 0.5, got 1\n"
         "t.scn:10: expected log \"never said\", got no such line in 0 log lines\n"},
        {"a step that cannot run ends the file",
         "load Main_MenuS\nclick Canvas/Nope\nexpect scene Other\n",
         "t.scn:2: expected an object at Canvas/Nope, got none\n"},
        {"a file with bad lines does not run; every bad line is reported",
         "expect scene Main_MenuS\nclik Canvas/Play\nrun abc\n",
         "t.scn:2: expected a step, got \"clik Canvas/Play\"\n"
         "t.scn:3: expected seconds (0 to 3600), got \"abc\"\n"},
        {"a file with no steps checks nothing", "# only a comment\n\n",
         "t.scn:1: expected a step, got an empty file\n"},
        {"unknown type", "call Nope.x\n", "t.scn:1: expected a component type, got \"Nope\"\n"},
        {"a window step has no window headless", "wait 1\nexpect scene Other\n",
         "t.scn:1: expected a window to run it in (lastfuse play --script), got \"wait 1\"\n"},
        {"no live instance", "call UIScreens.BackPressed\n",
         "t.scn:1: expected a live UIScreens, got none\n"},
        {"unknown operation", "load Main_MenuS\ncall UIScreens.back\n",
         "t.scn:2: expected an operation of UIScreens (setScreen, BackPressed), got \"back\"\n"},
        {"argument of the wrong kind", "load Main_MenuS\ncall UIScreens.setScreen \"two\"\n",
         "t.scn:2: expected an integer for UIScreens.setScreen, got a text\n"},
        {"missing argument", "load Main_MenuS\ncall UIScreens.setScreen\n",
         "t.scn:2: expected an integer for UIScreens.setScreen, got nothing\n"},
        {"unknown field", "load Main_MenuS\nexpect field UIScreens.nope 1\n",
         "t.scn:2: expected a field of UIScreens, got \"nope\"\n"},
        {"a value the field does not take", "load Main_MenuS\nset UIScreens.current_Screen \"a\"\n",
         "t.scn:2: expected an integer for UIScreens.current_Screen, got the text \"a\"\n"},
        {"a click on something that is not a button", "load Main_MenuS\nclick Canvas\n",
         "t.scn:2: expected a button at Canvas, got none\n"},
        {"pref values compare with their kind",
         "pref set Gold int 5\nexpect pref Gold 5\nexpect pref Gold 5.0\nexpect pref Gold \"5\"\n"
         "expect pref Gold absent\nexpect pref Silver 1\npref set Volume float 0.3\nexpect pref "
         "Volume 0.30\n"
         "expect pref Volume 0.31\n",
         "t.scn:3: expected pref Gold 5.0 (float), got 5 (int)\n"
         "t.scn:4: expected pref Gold \"5\" (text), got 5 (int)\n"
         "t.scn:5: expected pref Gold absent, got 5\n"
         "t.scn:6: expected pref Silver 1, got absent\n"
         "t.scn:9: expected pref Volume 0.31, got 0.3\n"},
        {"class-wide fields read without an instance, operations run without one",
         "expect field ActionHandler.instance none\nload Main_MenuS\nexpect field "
         "ActionHandler.instance true\n"
         "call ActionHandler.setUIScreen 2\nexpect field UIScreens.current_Screen 2\n",
         ""},
        {"set writes a list and a reference",
         "load Main_MenuS\nset UIScreens.screenList [3, 1]\ncall UIScreens.BackPressed\n"
         "expect field UIScreens.current_Screen 1\nexpect field UIScreens.screenList [3]\n"
         "set UIScreens.ref_screens [{\"object\": \"Canvas/Store\"}]\nexpect field "
         "UIScreens.ref_screens [false]\n"
         "call UIScreens.setScreen 0\nexpect field UIScreens.ref_screens [true]\n",
         ""},
        {"an inactive button ignores the tap",
         "load Main_MenuS\ndeactivate Canvas/MainMenu\nclick Canvas/MainMenu/Play\nrun 0.2\n"
         "expect field UIScreens.current_Screen 0\nactivate Canvas/MainMenu\nexpect active "
         "Canvas/MainMenu/Play true\n",
         ""},
    };
    for (const auto& c : cases) {
        const Played result = play(c.text);
        // Compares the whole output, so a surplus line fails as surely as an absent one.
        EXPECT_EQ(result.output, c.output) << c.name;
        // Ties the result to the output in both directions: a pass must print nothing, and a
        // failure must print something.
        EXPECT_EQ(result.passed, c.output.empty()) << c.name;
    }
}

// The first run leaves traces of two kinds: a saved value, and the class-wide
// ActionHandler.instance, which is not part of any object. The second run must see neither, or the
// result of a scenario would depend on those run before it.
TEST(ScenarioRunner, EachFileStartsFromAFreshWorldAndSave) {
    const std::string writes =
        "load Main_MenuS\ncall ActionHandler.setUIScreen 2\npref set Gold int 5\n";
    // If this run failed, the absence checked next would prove nothing, hence the ASSERT.
    ASSERT_TRUE(play(writes).passed);
    const Played second =
        play("expect pref Gold absent\nexpect field ActionHandler.instance none\n");
    EXPECT_EQ(second.output, "");
}

TEST(ScenarioRunner, ASceneThatDoesNotLoadEndsTheFileWithTheLoaderMessage) {
    const Played result = play("load Nope\nexpect scene Nope\n");
    EXPECT_FALSE(result.passed);
    // Only the runner's own words and the scene's name are checked; the rest of the line is the
    // loader's and may be worded freely.
    EXPECT_THAT(result.output, ::testing::StartsWith("t.scn:1: expected scene Nope to load, got "));
    EXPECT_THAT(result.output, ::testing::HasSubstr("Nope"));
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1);
}

TEST(ScenarioRunner, TextsComeFromTheObjectsTextComponent) {
    lf::SessionOptions options;
    // The Labels scene belongs to the test data, so the session is pointed at that asset folder
    // instead of the default one.
    options.assets = test_data + "/scenarios/assets";
    const Played result = play(
        "load Labels\n"
        "expect text HUD/Title \"Last \\\"Fuse\\\"\"\n"
        "expect text HUD/Title \"Last Fuse\"\n"
        "expect text HUD/Blank \"\"\n"
        "expect text HUD/Nope \"\"\n",
        options);
    EXPECT_EQ(result.output,
              "t.scn:3: expected text \"Last Fuse\" at HUD/Title, got \"Last \\\"Fuse\\\"\"\n"
              "t.scn:4: expected text \"\" at HUD/Blank, got no text\n"
              "t.scn:5: expected an object at HUD/Nope, got none\n");
}

// Keeps the world in the test's hands, so a test can prepare objects before a scenario and inspect
// world state after it. GoogleTest makes a new fixture for each test.
class ScenarioInWorld : public ::testing::Test {
  protected:
    std::unique_ptr<lf::World> world = lf::make_world({});
    std::ostringstream out;

    // Calls within one test share the world and add to the same output, which is not cleared
    // between them. Tests that compare out after a second call therefore first require the earlier
    // one to pass, since a passing scenario prints nothing. Line numbers start at 1 again in each
    // call.
    bool play(const std::string& text) {
        return lf::play_scenario(*world, "t.scn", lf::parse_scenario(text), out);
    }
};

TEST_F(ScenarioInWorld, RunAndFramesStepSixtiethsOfASecond) {
    ASSERT_TRUE(play("run 0.5\nframes 3\nrun 0.001\n")) << out.str();
    // Half a second is 30 frames and three more make 33. The last run asks for 0.001 s, which is
    // 0.06 of a frame and adds none.
    EXPECT_EQ(world->frame_count(), 33u);
    EXPECT_NEAR(world->unscaled_time(), 33.0 / 60.0, 1e-9);
}

TEST_F(ScenarioInWorld, GameTimeFollowsTheTimeScale) {
    // Set from C++ so that the test does not rest on the timescale step, which has its own test
    // below.
    world->set_time_scale(0.0f);
    EXPECT_FALSE(play("expect timescale 0\nrun 1\nexpect timescale 1\n"));
    EXPECT_EQ(out.str(), "t.scn:3: expected timescale 1, got 0\n");
    // A run is counted in unscaled time: with the game stopped, "run 1" still ends after one
    // second of frames, and game time has not moved at all.
    EXPECT_EQ(world->time(), 0.0);
    EXPECT_NEAR(world->unscaled_time(), 1.0, 1e-9);
}

TEST_F(ScenarioInWorld, TimescaleSetsTheGamesTimeScale) {
    ASSERT_TRUE(play("timescale 0\nrun 1\nexpect timescale 0\ntimescale 1\nrun 0.5\n"))
        << out.str();
    // The second run at scale 0 adds nothing and the half second at scale 1 adds 0.5. Any leak of
    // time from the stopped part would show here.
    EXPECT_NEAR(world->time(), 0.5, 1e-9);
}

TEST_F(ScenarioInWorld, SetTakesTheValueFormsOfCall) {
    // A number written 0. is not valid JSON, though set otherwise takes a JSON value. It has to be
    // accepted here as it is for call, and the following expects read both fields back.
    ASSERT_TRUE(
        play("load test/core_First\nset Image.fill_amount 0.\nexpect field "
             "Image.fill_amount 0.\nset Text.text \"hi\"\nexpect field Text.text "
             "\"hi\"\n"))
        << out.str();
}

TEST_F(ScenarioInWorld, ClockIsSetAndAdvanced) {
    // 45 seconds after 23:59:30 is 00:00:15 on the next day. As 2024 is a leap year, 29 February
    // exists and the day after it is 1 March, so the step is checked across the end of a month.
    ASSERT_TRUE(play("clock \"2024-02-29 23:59:30\"\nclock +45\n")) << out.str();
    EXPECT_EQ(world->platform().clock.now().to_iso(), "2024-03-01 00:00:15");
    // Setting it again forgets what had passed.
    ASSERT_TRUE(play("run 2\nclock \"2025-01-01 00:00:00\"\n")) << out.str();
    EXPECT_EQ(world->platform().clock.now().to_iso(), "2025-01-01 00:00:00");
}

TEST_F(ScenarioInWorld, SeedRestartsTheGenerator) {
    // Draws once first, so the generator has moved on from its starting state. The sequence below
    // can then match only if the seed step really restarts it.
    world->random().range_int(0, 1000);
    ASSERT_TRUE(play("seed 7\n")) << out.str();
    // A separate generator with the same seed gives the reference. Both must be drawn in step, one
    // value each per round, and five equal values from a range of 2^30 are very unlikely by
    // chance.
    lf::Random fresh(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(world->random().range_int(0, 1 << 30), fresh.range_int(0, 1 << 30));
}

// When no object of the name is active, an inactive one is still found and reported as false; only
// a name that nothing has gives an error. Showing FailedPanel makes its Home the active one, and
// hiding that button takes the lookup back to inactive ones.
TEST_F(ScenarioInWorld, DoubleSlashNamesTheFirstActiveObjectOfThatNameAnywhere) {
    // Every end panel has a "Home"; all are hidden until one is shown.
    ASSERT_TRUE(
        play("load GamePlayRegion01\n"
             "expect active //Home false\n"
             "activate Canvas/FailedPanel\n"
             "expect active //Home true\n"
             "deactivate Canvas/FailedPanel/Home\n"
             "expect active //Home false\n"
             "expect text //EnemiesCountLabel \"0 / 0\"\n"))
        << out.str();
    // The first call passed and printed nothing, so out holds just the message of this one.
    EXPECT_FALSE(play("click //Nope\n"));
    EXPECT_EQ(out.str(), "t.scn:1: expected an object at //Nope, got none\n");
}

TEST_F(ScenarioInWorld, DoubleSlashWithAChildPathLooksBelowEveryObjectOfThatName) {
    // Two crates with a lid each: the first one's lid is hidden.
    for (bool lid_shown : {false, true}) {
        // The references from create_object are used to hang a lid below each crate. The loop runs
        // with false and then true, so the first crate's lid is hidden and the second's is shown.
        lf::GameObject& crate = world->create_object("Crate");
        world->create_object("Lid", &crate).set_active(lid_shown);
    }
    // A third lid without a crate. It must stay active, which shows that //Crate/Lid did not reach
    // objects of that name elsewhere.
    world->create_object("Lid");
    // The search must not stop at the first crate, whose lid is hidden: the second crate has an
    // active one, so the first line says true. Deactivating hides that lid, leaving none active
    // below a crate, while //Lid still finds the loose one.
    ASSERT_TRUE(
        play("expect active //Crate/Lid true\n"
             "deactivate //Crate/Lid\n"
             "expect active //Crate/Lid false\n"
             "expect active //Lid true\n"))
        << out.str();
    // The crates were created first, so they are roots 0 and 1. Their lids' own flags are read
    // directly, without the path lookup that is being tested.
    EXPECT_FALSE(world->roots()[0]->children()[0]->active_self());
    EXPECT_FALSE(world->roots()[1]->children()[0]->active_self());
    EXPECT_FALSE(play("click //Crate/Hinge\n"));
    EXPECT_EQ(out.str(), "t.scn:1: expected an object at //Crate/Hinge, got none\n");
}

TEST_F(ScenarioInWorld, ExpectGoneHoldsOnceNothingIsThereAnyMore) {
    lf::GameObject& crate = world->create_object("Crate");
    world->create_object("Lid", &crate);
    // The destruction is delayed by a second, so the crate and its lid are still in the world when
    // the scenario starts.
    world->destroy(crate, 1.0);
    EXPECT_FALSE(
        play("expect gone //Crate/Lid\n"
             "deactivate Crate\n"
             "expect gone Crate/Lid\n"
             "run 1.1\n"
             "expect gone Crate\n"
             "expect gone //Crate/Lid\n"));
    EXPECT_EQ(out.str(),
              "t.scn:1: expected //Crate/Lid gone, got an active object there\n"
              "t.scn:3: expected Crate/Lid gone, got an inactive object there\n");
}

TEST_F(ScenarioInWorld, FieldStepsAtAPathUseThatObjectsComponent) {
    // Two objects with the same component type, each text set to its object's name, so a step that
    // picks the wrong object shows at once.
    for (const char* name : {"A", "B"}) {
        world->create_object(name).add_component<lf::Text>().text = name;
    }
    world->create_object("Empty");
    EXPECT_FALSE(
        play("set Text.text at B \"three\"\n"
             "expect field Text.text at B \"three\"\n"
             "expect field Text.text at A \"A\"\n"
             "expect field Text.text \"A\"\n"
             "expect field Text.text at //B \"B\"\n"
             "expect field Text.text at Empty \"A\"\n"));
    EXPECT_EQ(out.str(),
              "t.scn:5: expected Text.text at //B \"B\", got \"three\"\n"
              "t.scn:6: expected a Text at Empty, got none\n");
}

TEST_F(ScenarioInWorld, MovePlacesAnObjectAndExpectNearMeasuresIt) {
    // After the first move the player is 0.5 from the point asked for, within the 0.6 allowed.
    // "move ... to Bomb" takes over the bomb's position, 35 0 -30. The last line asks for z -29,
    // which is 1 away and more than 0.5, and its message gives the position actually found.
    EXPECT_FALSE(
        play("load GamePlayRegion01\n"
             "move //PlayerController 10 1 -30\n"
             "expect near //PlayerController 10 1 -30.5 0.6\n"
             "move //PlayerController to Bomb\n"
             "expect near PlayerController 35 0 -30 0.001\n"
             "expect near //PlayerController 35 0 -29 0.5\n"));
    EXPECT_EQ(out.str(),
              "t.scn:6: expected //PlayerController within 0.5 of 35 0 -29, got 35 0 -30\n");
}

TEST_F(ScenarioInWorld, LookTurnsAnObjectToFaceThePoint) {
    // Player and target are both at height 1, so the direction from (0, 1, 0) to (10, 1, 0) is
    // purely along +x and no tilt enters the result.
    ASSERT_TRUE(play(
        "load GamePlayRegion01\nmove //PlayerController 0 1 0\nlook //PlayerController 10 1 0\n"))
        << out.str();
    // The facing is read from the transform itself, as the expect steps shown here check position
    // but not direction. Forward should be (1, 0, 0), with a small tolerance for float rounding.
    const glm::vec3 forward = world->find("PlayerController")->transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

TEST_F(ScenarioInWorld, HeldKeysReachTheInputServiceForTheirFrames) {
    // The player walks forwards (+z) while W is held, and stops when it is let go.
    ASSERT_TRUE(
        play("load GamePlayRegion01\n"
             "move //PlayerController 0 1 -30\n"
             "run 0.5\n"
             "hold w 1\n"
             "run 0.5\n"
             "expect near //PlayerController 0 1 -25 0.3\n"
             "press w\n"))
        << out.str();
    // Read directly after "press w", the last step. The key is no longer held, but its release is
    // still reported because no further frame has run.
    const lf::Input& input = world->service<lf::Input>();
    EXPECT_FALSE(input.key(lf::Key::w));
    EXPECT_TRUE(input.key_up(lf::Key::w));
}

TEST(ScenarioFiles, CountsFilesAndReportsThoseThatCannotBeRead) {
    const std::string failing = test_data + "/scenarios/failing.scn";
    // No such file is meant to exist; creating one with this name would break the test.
    const std::string missing = test_data + "/scenarios/missing.scn";
    // This one is found relative to the test data, in the scenarios folder beside it.
    const std::string passing =
        std::string(LASTFUSE_TEST_DATA) + "/../scenarios/screen_history.scn";
    std::ostringstream out;
    // One failing file is enough for the result 1. The passing file comes first, so its success
    // must not hide the later failures.
    EXPECT_EQ(lf::run_scenarios({passing, failing, missing}, {}, out), 1);
    // The expected text follows the order of the arguments. The passing file prints nothing, the
    // failing one prints two lines but counts as one failed file, and the unreadable one has no
    // line number because nothing in it was read. Hence 1 passed and 2 failed.
    EXPECT_EQ(out.str(), failing + ":3: expected UIScreens.current_Screen 2, got 0\n" + failing +
                             ":4: expected an object at Canvas/MainMenu/Nope, got none\n" +
                             missing +
                             ": expected a readable file, got no such file\n1 passed, 2 failed\n");

    // A second stream keeps this output apart from the one above, so the summary can be compared
    // alone.
    std::ostringstream all_passing;
    EXPECT_EQ(lf::run_scenarios({passing}, {}, all_passing), 0);
    EXPECT_EQ(all_passing.str(), "1 passed, 0 failed\n");
}

}  // namespace
