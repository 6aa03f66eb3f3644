// `lastfuse check`, run as the built executable: every error of every scene and template as
// "FILE: JSON-PATH: what was expected", a closing count, exit status 1 on any error.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/scene/temp_assets.h"
#include "tests/support/unprivileged.h"

namespace lf::test {
namespace {

// Status stays -1 when the command could not be started or did not exit normally, a value no real
// exit status has. The lines hold stdout and stderr together, without their line breaks.
struct Outcome {
    int status = -1;
    std::vector<std::string> lines;
};

// Paths here come from the test itself (the build folder, the temp folder): no quotes in them.
Outcome run_lastfuse(const std::string& arguments) {
    Outcome run;
    // The binary's path is quoted here, but the arguments go to the shell as they are, so a caller
    // must quote its own paths. Joining stderr to stdout lets a test compare messages and the
    // closing count as one list.
    const std::string command = std::string("'") + LASTFUSE_BINARY + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string line;
    // The character is kept as an int because fgetc returns EOF outside the range of a byte.
    // Stored in a char, byte 0xFF could be taken for the end and cut the output short.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Keeps a last line that lacks its line break. Output that ends in a line break leaves nothing
    // here, so no empty entry is added at the end.
    if (!line.empty()) run.lines.push_back(line);
    // Comes after the pipe has been read to its end: closing it earlier could kill a child that is
    // still writing. The result is a wait status, not an exit code, so it has to be unpacked: exit
    // code 1 arrives as 256 on Linux.
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A scene the check has nothing to say about, used wherever a test needs a file that adds to the
// count but prints no line. Changing it so that it gives an error would shift the expected output
// of many tests here.
const char* good_scene = R"({"objects": [{"name": "Canvas", "children": [
    {"name": "Title", "components": [{"type": "Text", "fields": {"text": "Last Fuse"}}]},
    {"name": "Go", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

// Four of the five files are wrong in different ways. Since the whole list is compared, the order
// is part of the test too: scenes before templates, and "Bad(1)" before "broken" because capitals
// sort first. The errors add up as 1 + 2 + 1 + 1 = 5.
TEST(CheckCommandTest, ReportsEveryErrorOfEveryFileAndFails) {
    TempAssets assets;
    assets.scene("good", good_scene);
    // Two mistakes in one object, at component indexes 0 and 1. The second line of the report
    // shows that the check goes on after the first error in a file.
    assets.scene("broken", R"({"objects": [{"name": "A", "components": [
        {"type": "Nope"}, {"type": "Text", "fields": {"font_size": "big"}}]}]})");
    // 1e400 is beyond the largest double, about 1.8e308, so parsing itself fails. No tree exists
    // to point into, which is why the expected path is only "$".
    assets.scene("huge", R"({"objects": [{"name": "A", "layer": 1e400}]})");
    // The content is the good scene, so the one error comes from the parentheses in the file name
    // and is placed at the root "$".
    assets.scene("Bad(1)", good_scene);
    assets.templ("crate", R"({"name": "Box"})");

    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.lines,
        (std::vector<std::string>{
            "assets/scenes/Bad(1).json: $: expected a file name of letters, digits, '_', '-', ' ' "
            "and '.'",
            R"(assets/scenes/broken.json: $.objects[0].components[0].type: unknown component type "Nope")",
            R"(assets/scenes/broken.json: $.objects[0].components[1].fields.font_size: expected an integer, got the text "big")",
            "assets/scenes/huge.json: $: expected valid JSON (number overflow parsing '1e400')",
            R"(assets/templates/crate.json: $.name: expected the template's file name "crate", got "Box")",
            "5 files checked, 4 files with errors, 5 errors",
        }));
}

// Breaks one upper and one lower bound: 2 is above the 0 to 1 of cloud_cover, and -1 is below the
// 0 to 4000 of stars. The sun_elevation of 30 is accepted and must give no line. With a single
// file, the closing count also has to use the singular "1 file".
TEST(CheckCommandTest, ASkysSettingsOutsideTheirBoundsAreReportedWhereTheyStand) {
    TempAssets assets;
    assets.scene("dusk", R"({"objects": [{"name": "Sky", "components": [{"type": "Sky",
        "fields": {"cloud_cover": 2, "stars": -1, "sun_elevation": 30}}]}]})");
    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    const std::string at = "assets/scenes/dusk.json: $.objects[0].components[0].fields.";
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             at + "cloud_cover: expected a number from 0 to 1, got 2",
                             at + "stars: expected a number from 0 to 4000, got -1",
                             "1 file checked, 1 file with errors, 2 errors",
                         }));
}

// One error in each kind of file: a transition that leads to "Run", which is not among the states,
// and a clip with a negative length. The good scene is the third file counted. Only the file
// prefixes and the word "Run" are compared, so the rest of each message may change without
// breaking the test.
TEST(CheckCommandTest, AnimatorControllersAndTheClipCatalogueAreCheckedToo) {
    TempAssets assets;
    assets.scene("good", good_scene);
    std::filesystem::create_directories(assets.root() / "animators");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the command reads it; a named stream would still be open and might hold
    // unwritten text.
    std::ofstream(assets.root() / "animators" / "Soldier.json") << R"({"parameters": {},
        "default_state": "Idle", "states": [{"name": "Idle"}],
        "transitions": [{"from": "Idle", "to": "Run"}]})";
    std::filesystem::create_directories(assets.root() / "sounds");
    std::ofstream(assets.root() / "sounds" / "clips.json")
        << R"({"clips": {"Shot": {"length": -1}}})";

    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    // Has to be an ASSERT: the lines below index into the list, and going on with fewer than three
    // would read past its end.
    ASSERT_EQ(run.lines.size(), 3u) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(run.lines[0].starts_with("assets/animators/Soldier.json: ")) << run.lines[0];
    EXPECT_NE(run.lines[0].find("Run"), std::string::npos) << run.lines[0];
    EXPECT_TRUE(run.lines[1].starts_with("assets/sounds/clips.json: ")) << run.lines[1];
    EXPECT_EQ(run.lines[2], "3 files checked, 2 files with errors, 2 errors");
}

// The arm (assets/models/test/arm.glb) has the clips "bend" and "rest".
TEST(CheckCommandTest, ModelsThatDoNotLoadOrLackAClipTheirAnimatorPlaysAreReported) {
    // A target dummy's model follows the legacy animation on its object.
    TempAssets assets;
    std::filesystem::create_directories(assets.root() / "models");
    // The shipped model is reached from the test data folder and copied under the name "arm", the
    // name the components below use in their "file" field.
    std::filesystem::copy_file(
        std::filesystem::path(LASTFUSE_TEST_DATA) / "../../assets/models/test/arm.glb",
        assets.root() / "models" / "arm.glb");
    // Starts with the four letters that open a real binary glTF file, but no valid header follows.
    // The model is therefore found and then fails to load, unlike "none", which has no file.
    std::ofstream(assets.root() / "models" / "torn.glb") << "glTF but not really";
    std::filesystem::create_directories(assets.root() / "animators");
    // State "Rest" plays a clip the arm has and "Wave" plays one it lacks, so exactly one line
    // about this controller is expected.
    std::ofstream(assets.root() / "animators" / "Arm.json") << R"({"default_state": "Rest",
        "states": [{"name": "Rest", "clip": "rest"}, {"name": "Wave", "clip": "wave"}]})";
    // The Animator sits on the template's root and the Model on its child "Mesh", so the two have
    // to be matched across objects. The error is placed at the model's file field, not at the
    // animator or in the controller's file.
    assets.templ("Waver", R"({"name": "Waver", "children": [{"name": "Mesh", "components": [
        {"type": "Model", "fields": {"file": "arm"}}]}],
        "components": [{"type": "Animator", "fields": {"controller": "Arm"}}]})");
    // The placed Waver is objects[0] and gets no line of its own, so the two broken models are
    // reported at indexes 1 and 2.
    assets.scene("yard", R"({"objects": [
        {"instance": "Waver"},
        {"name": "A", "components": [{"type": "Model", "fields": {"file": "none"}}]},
        {"name": "B", "components": [{"type": "Model", "fields": {"file": "torn"}}]}]})");
    // Each list pairs a name the arm has, "bend" and "tip", with one it lacks, "DummyDown" and
    // "top". Both errors point at the Model, which is component 1, although the missing names
    // stand in components 0 and 2.
    assets.scene("range", R"({"objects": [{"name": "Dummy", "components": [
        {"type": "LegacyAnimation", "fields": {"clips": [{"name": "bend"}, {"name": "DummyDown"}]}},
        {"type": "Model", "fields": {"file": "arm"}},
        {"type": "HitVolumes", "fields": {"boxes": [{"bone": "tip"}, {"bone": "top"}]}}]}]})");

    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> expected{
        "assets/scenes/range.json: $.objects[0].components[1].fields.file: expected model "
        "\"arm\" to have clip \"DummyDown\", which the legacy animation of Dummy plays",
        "assets/scenes/range.json: $.objects[0].components[1].fields.file: expected model "
        "\"arm\" to have a skinned bone \"top\", which a hit box of Dummy rides",
        "assets/scenes/yard.json: $.objects[1].components[0].fields.file: model: "
        "assets/models/none.glb: no such model",
        "assets/scenes/yard.json: $.objects[2].components[0].fields.file: model: "
        "assets/models/torn.glb: $: expected a glTF 2.0 binary tinygltf reads",
        "assets/templates/Waver.json: $.children[0].components[0].fields.file: expected model "
        "\"arm\" to have clip \"wave\", which state \"Wave\" of animator controller \"Arm\" plays"};
    // Placed in the scene and checked on its own, the template's lack is one line.
    ASSERT_EQ(run.lines.size(), expected.size() + 1) << ::testing::PrintToString(run.lines);
    // Compares only the beginnings, so a message may go on with more detail, such as the loader's
    // own words about the torn file. The closing count is the one extra line allowed for in the
    // size check above and is not compared.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(run.lines[i].starts_with(expected[i])) << run.lines[i];
}

// The hands a weapon names: a model that is not there, and one (the arm) that lacks the clips
// the window plays and a muzzle.
TEST(CheckCommandTest, AWeaponsHandsThatDoNotLoadOrLackAClipOrTheMuzzleAreReported) {
    // Three weapons: one whose model has no file, one whose model loads but lacks what a weapon
    // needs, and one that is complete. Lost gives 1 error, Rifle gives 4 for clips and 1 for the
    // muzzle, 6 in all, while Good adds only to the files checked.
    TempAssets assets;
    std::filesystem::create_directories(assets.root() / "models");
    std::filesystem::copy_file(
        std::filesystem::path(LASTFUSE_TEST_DATA) / "../../assets/models/test/arm.glb",
        assets.root() / "models" / "arm.glb");
    // The counterexample to the arm: this shipped model must keep its clips "idle", "fire",
    // "reload" and "draw" and its node "muzzle", or Good would add lines and the comparison would
    // fail.
    std::filesystem::copy_file(
        std::filesystem::path(LASTFUSE_TEST_DATA) / "../../assets/models/hands_m16.glb",
        assets.root() / "models" / "hands_m16.glb");
    assets.templ("Rifle",
                 R"({"components": [{"type": "Weapon", "fields": {"viewmodel": "arm"}}]})");
    assets.templ("Lost",
                 R"({"components": [{"type": "Weapon", "fields": {"viewmodel": "gone"}}]})");
    assets.templ("Good",
                 R"({"components": [{"type": "Weapon", "fields": {"viewmodel": "hands_m16"}}]})");

    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    const std::string at = "assets/templates/Rifle.json: $.components[0].fields.viewmodel: ";
    // The list is compared whole, so it also fixes the order in which the missing clips are named,
    // with the muzzle after them.
    const std::vector<std::string> expected{
        "assets/templates/Lost.json: $.components[0].fields.viewmodel: model: "
        "assets/models/gone.glb: no such model",
        at + "expected model \"arm\" to have clip \"idle\", which the weapon in hand plays",
        at + "expected model \"arm\" to have clip \"fire\", which the weapon in hand plays",
        at + "expected model \"arm\" to have clip \"reload\", which the weapon in hand plays",
        at + "expected model \"arm\" to have clip \"draw\", which the weapon in hand plays",
        at + "expected model \"arm\" to have a node \"muzzle\", where the weapon's shots and "
             "flash start",
        "3 files checked, 2 files with errors, 6 errors"};
    EXPECT_EQ(run.lines, expected);
}

// The passing case: status 0, and the closing count is printed even when there is nothing to
// report.
TEST(CheckCommandTest, ACleanFolderPasses) {
    TempAssets assets;
    assets.scene("good", good_scene);
    // Lies in a subfolder, so a count of 2 shows that templates are searched for below the top
    // folder. It has no "name", which is accepted; a name that is given has to match the file, as
    // the first test shows.
    assets.templ("parts/crate",
                 R"({"components": [{"type": "Image"}], "children": [{"name": "Lid"}]})");

    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"2 files checked, 0 files with errors, 0 errors"}));
}

// The bad key is in dev.json. Each of the four subcommands must print the same error line and exit
// with 1, rather than start with settings that did not load.
TEST(CheckCommandTest, SettingsThatDoNotLoadAreReportedByEverySubcommandWithStatusOne) {
    TempAssets assets;
    assets.scene("good", good_scene);
    std::filesystem::create_directories(assets.root() / "config");
    std::ofstream(assets.root() / "config" / "settings.json") << R"({"volume": 1})";
    std::ofstream(assets.root() / "config" / "dev.json") << R"({"nope": 2})";
    // Checked each in a world of their own, made with the settings.
    std::filesystem::create_directories(assets.root() / "animators");
    std::ofstream(assets.root() / "animators" / "Door.json")
        << R"({"parameters": {}, "default_state": "Shut", "states": [{"name": "Shut"}]})";
    // Begins with a space so that it can be appended directly to each command below.
    const std::string at = " --assets '" + assets.root().string() + "'";
    const std::string scenario = (assets.root() / "a.scn").string();
    // The scenario file exists and opens a scene that exists, so a missing file cannot be what
    // makes the scenario subcommand fail.
    std::ofstream(scenario) << "open good\n";
    const std::string error =
        "assets/config/dev.json: nope: expected a known setting, got an "
        "unknown key";
    for (const std::string& command :
         {"check" + at, "autoplay --mission 1 --level 1 --seed 1" + at,
          "scenario '" + scenario + "'" + at, "play --screenshot x.png --after 0" + at}) {
        SCOPED_TRACE(command);
        const Outcome run = run_lastfuse(command);
        EXPECT_EQ(run.status, 1);
        // Looks for the exact line anywhere in the output, since the subcommands may print other
        // lines around it.
        EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), error), run.lines.end())
            << testing::PrintToString(run.lines);
    }
}

// Passes the path of "scenes" itself as the assets folder, so neither expected folder lies below
// it. The message names the path as it was given, and no closing count follows.
TEST(CheckCommandTest, AFolderWithoutScenesOrTemplatesFails) {
    TempAssets assets;
    const std::string empty = (assets.root() / "scenes").string();
    const Outcome run = run_lastfuse("check --assets '" + empty + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{empty + ": no scenes/ or templates/ folder here"}));
}

// For each case one folder loses permissions, and the run must give a single line naming the
// folder that could not be read, with status 1. No closing count is expected, so a partly read
// tree is never presented as a finished check.
TEST(CheckCommandTest, AFolderThatCannotBeReadIsReportedNotSkipped) {
    namespace fs = std::filesystem;
    struct Case {
        std::string closed;  // inside the assets folder
        // The permissions the closed folder keeps.
        fs::perms left;
        // The folder the message must name, as a suffix of the assets path. It differs from the
        // closed one when the failure shows only a level deeper.
        std::string reported;
    };
    // Reading a folder's names needs the read bit, entering it needs the execute bit. With only
    // read left on the root, its names can be listed but "/scenes" cannot be opened, so that is
    // the folder reported. With write and execute left on "/templates", it can be entered but not
    // listed.
    const std::vector<Case> cases{
        {"", fs::perms::none, ""},
        // Listed but not searchable: its folders cannot be entered.
        {"", fs::perms::owner_read, "/scenes"},
        {"/scenes", fs::perms::none, "/scenes"},
        {"/scenes/rooms", fs::perms::none, "/scenes/rooms"},
        {"/templates", fs::perms::owner_write | fs::perms::owner_exec, "/templates"},
        {"/sounds", fs::perms::none, "/sounds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("closed: assets" + c.closed);
        TempAssets assets;
        assets.scene("good", good_scene);
        assets.scene("rooms/hall", good_scene);
        assets.templ("crate", R"({"components": [{"type": "Image"}]})");
        fs::create_directories(assets.root() / "sounds");
        const std::string root = assets.root().string();
        // Permission bits do not stop a process running as root, so both the closing and the run
        // happen inside this call. The files are written beforehand, because a closed folder would
        // refuse them.
        as_unprivileged(assets.root().parent_path(), [&] {
            fs::permissions(root + c.closed, c.left);
            const Outcome run = run_lastfuse("check --assets '" + root + "'");
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.lines,
                      (std::vector<std::string>{
                          root + c.reported + ": expected a readable folder (Permission denied)"}));
        });
    }
}

// Covers a template that names itself and a pair that name each other. Leaf only leads into Loop's
// cycle and is not part of it, so it must get no line.
TEST(CheckCommandTest, ATemplateThatCreatesItselfIsReportedAtTheReferenceThatClosesTheCycle) {
    TempAssets assets;
    assets.scene("good", good_scene);
    assets.templ("Loop", R"({"components": [{"type": "MissileLauncher",
        "fields": {"missile": {"template": "Loop"}}}]})");
    assets.templ("Ping", R"({"components": [{"type": "SniperGun",
        "fields": {"bullet": {"template": "Pong"}}}]})");
    assets.templ("Pong", R"({"components": [{"type": "SniperGun",
        "fields": {"bullet": {"template": "Ping"}}}]})");
    assets.templ("Leaf", R"({"components": [{"type": "SniperGun",
        "fields": {"bullet": {"template": "Loop"}}}]})");

    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    // Each chain starts and ends at the template whose file is reported, so the one cycle of Ping
    // and Pong gives two lines. In the closing count the three cycle errors together make one file
    // with errors.
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{
                  "assets/templates/Loop.json: $.components[0].fields.missile: expected a "
                  "template that does not create itself, got Loop -> Loop",
                  "assets/templates/Ping.json: $.components[0].fields.bullet: expected a "
                  "template that does not create itself, got Ping -> Pong -> Ping",
                  "assets/templates/Pong.json: $.components[0].fields.bullet: expected a "
                  "template that does not create itself, got Pong -> Ping -> Pong",
                  "5 files checked, 1 file with errors, 3 errors"}));
}

// Two cases in one folder. The bad font size exists only in the scene's override, so it is
// reported at the override's path in hud.json and not in Panel. The cycle runs through a placed
// child in one direction and a missile's template in the other, which shows that both kinds of
// reference are followed together.
TEST(CheckCommandTest, PlacedTemplatesAreCheckedAsPlacedAndCountInCycles) {
    TempAssets assets;
    assets.templ("Panel", R"({"children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
    assets.scene("hud", R"({"objects": [{"instance": "Panel", "overrides": [
        {"object": "Label", "components": [{"type": "Text", "fields": {"font_size": "big"}}]}]}]})");
    // Placing Spawner builds, but its launcher would create Rig, which holds Spawner, without end.
    assets.templ("Rig", R"({"children": [{"instance": "Spawner"}]})");
    assets.templ("Spawner", R"({"components": [{"type": "MissileLauncher",
        "fields": {"missile": {"template": "Rig"}}}]})");

    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.lines,
        (std::vector<std::string>{
            R"(assets/scenes/hud.json: $.objects[0].overrides[0].components[0].fields.font_size: expected an integer, got the text "big")",
            "assets/templates/Rig.json: $.children[0].instance: expected a template that "
            "does not create itself, got Rig -> Spawner -> Rig",
            "assets/templates/Spawner.json: $.components[0].fields.missile: expected a "
            "template that does not create itself, got Spawner -> Rig -> Spawner",
            "4 files checked, 2 files with errors, 3 errors"}));
}

// Many JSON parsers silently keep one of two equal keys, which would hide a slip of this kind. The
// error is placed at the root and names the key.
TEST(CheckCommandTest, AKeyGivenTwiceIsAnErrorNamingIt) {
    TempAssets assets;
    assets.scene("twice", R"({"objects": [{"name": "A", "name": "B"}]})");
    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    // Guards the call to front() below, which is undefined on an empty list.
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(
        run.lines.front(),
        R"(assets/scenes/twice.json: $: expected each key once in a record, got "name" twice)");
}

// The value must not flood the report: the line has to stay under 300 characters and end with the
// full size of what was cut. That size is 2 bytes for "a/" plus 100000 for the x's, 100002.
TEST(CheckCommandTest, AHugeValueIsQuotedCutToAReadableLength) {
    TempAssets assets;
    assets.scene("huge_name",
                 R"({"objects": [{"name": "a/)" + std::string(100000, 'x') + R"("}]})");
    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_LT(run.lines.front().size(), 300u);
    EXPECT_TRUE(run.lines.front().ends_with("... (100002 bytes)")) << run.lines.front();
}

// Two separate checks meet here: a name used by a component must be in the catalogue, and each
// clip in the catalogue needs a sound file that can be read. The first is reported at the
// component's field, the second at the clip's entry in clips.json.
TEST(CheckCommandTest, AClipWithoutSoundOrNamedButNotInTheCatalogueIsReported) {
    TempAssets assets;
    assets.scene("menu", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": {"clip": "Theme"}}}]}]})");
    // "Bang" is in the catalogue, so this file gets no line for it even though its sound is empty.
    // Only "Clack", which the catalogue lacks, is reported here.
    assets.templ("Gun", R"({"components": [{"type": "Weapon", "fields": {
        "shot_sound": {"clip": "Bang"}, "reload_sound": {"clip": "Clack"}}}]})");
    const auto sounds = assets.root() / "sounds";
    std::filesystem::create_directories(sounds);
    // Theme gets a real sound, Bang an empty file, Hush none, and Noise a file of another format.
    // Nothing in the scene or template uses Hush or Noise, yet both are reported, so the catalogue
    // is checked whether or not a clip is used.
    std::ofstream(sounds / "clips.json") << R"({"clips": {"Theme": {"length": 1},
        "Bang": {"length": 1}, "Hush": {"length": 1}, "Noise": {"length": 1}}})";
    std::filesystem::copy_file(
        std::string(LASTFUSE_TEST_DATA) + "/../../assets/sounds/ButtonClick.ogg",
        sounds / "Theme.ogg");
    std::ofstream(sounds / "Bang.ogg");  // empty
    std::ofstream(sounds / "Noise.ogg") << "RIFF, but not a sound";

    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.lines,
        (std::vector<std::string>{
            R"(assets/templates/Gun.json: $.components[0].fields.reload_sound: expected a clip of assets/sounds/clips.json, got "Clack")",
            "assets/sounds/clips.json: $.clips.Bang: expected a readable sound file "
            "assets/sounds/Bang.ogg, got the file is empty",
            "assets/sounds/clips.json: $.clips.Hush: expected a readable sound file "
            "assets/sounds/Hush.ogg, got no file",
            "assets/sounds/clips.json: $.clips.Noise: expected a readable sound file "
            "assets/sounds/Noise.ogg, got not an Ogg Vorbis file",
            "3 files checked, 2 files with errors, 4 errors"}));
}

// Only the negative fade is wrong; the cap of 12 must pass without a line. The message is compared
// up to "expected", which leaves the wording of the bound free.
TEST(CheckCommandTest, TheWindowsEffectsTuningIsChecked) {
    TempAssets assets;
    assets.scene("good", good_scene);
    std::filesystem::create_directories(assets.root() / "config");
    std::ofstream(assets.root() / "config" / "effects.json")
        << R"({"bullet_holes": {"cap": 12, "fade": -1}})";
    const Outcome run = run_lastfuse("check --assets '" + assets.root().string() + "'");
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 2u) << ::testing::PrintToString(run.lines);
    // The settings (the config folder), the scene and the effects: three files.
    EXPECT_TRUE(
        run.lines[0].starts_with("assets/config/effects.json: $.bullet_holes.fade: expected"))
        << run.lines[0];
    EXPECT_EQ(run.lines[1], "3 files checked, 1 file with errors, 1 error");
}

// Runs without --assets, so the command finds its own default folder. The number of files is left
// out of the comparison, so adding assets does not break the test, while a single error in them
// does.
TEST(CheckCommandTest, TheShippedAssetsPass) {
    const Outcome run = run_lastfuse("check");
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(run.lines.back().ends_with(" checked, 0 files with errors, 0 errors"))
        << run.lines.back();
}

}  // namespace
}  // namespace lf::test
