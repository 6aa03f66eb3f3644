// The sky and the backdrops as scene files give them: every setting read, each one out of its
// bounds or of the wrong kind refused as "FILE: JSON-PATH: what was expected", a backdrop's
// model checked by name, and the sun's place turned into the way its light travels.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/backdrop.h"
#include "engine/render/sky.h"
#include "engine/scene/asset_library.h"
#include "tests/engine/scene/temp_assets.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Writes small scenes into a temporary asset folder, opens them in a test world and checks the
// settings that arrive or the errors that come back. sky_scene() builds the text from two field
// records, and errors_of() stores it, opens it and returns the loader's messages. Before any scene
// opens, the fixture has to put a model into the folder and give the world its asset library,
// because a backdrop's file is looked up there by name. This path leads from the test data to the
// real assets, where that model is taken from.
const std::filesystem::path shipped = std::filesystem::path(LASTFUSE_TEST_DATA) / "../../assets";

// Both arguments are whole JSON records, braces included, and "{}" leaves every setting at its
// default. The sky comes first and the backdrop second, which the error paths objects[0] and
// objects[1] depend on.
std::string sky_scene(const std::string& sky_fields, const std::string& backdrop_fields) {
    return R"({"objects": [
        {"name": "Sky", "components": [{"type": "Sky", "fields": )" +
           sky_fields + R"(}]},
        {"name": "Hills", "components": [{"type": "Backdrop", "fields": )" +
           backdrop_fields + R"(}]}]})";
}

class SkyTest : public WorldTest {
  protected:
    // The model is stored as models/hills.glb, so a scene can name it as just "hills". The library
    // sees only the temporary folder, which is why the file is copied and not used where it lies.
    SkyTest() {
        std::filesystem::create_directories(assets_.root() / "models");
        std::filesystem::copy_file(shipped / "models/backdrop_desert.glb",
                                   assets_.root() / "models/hills.glb");
        world.set_scene_source(std::make_unique<AssetLibrary>(assets_.root()));
    }
    // The loader's errors for the scene, written as assets/scenes/NAME.json; none when it opens.
    std::vector<std::string> errors_of(const std::string& text, const std::string& name = "sky") {
        assets_.scene(name, text);
        std::vector<std::string> errors;
        world.open_scene(name, &errors);
        return errors;
    }
    // Members are built before the constructor's body runs, and that body already needs the
    // folder.
    TempAssets assets_;
};

TEST_F(SkyTest, ASceneGivesItsSkyAndBackdropEverySetting) {
    // Comparing with an empty list, and not just asking for empty(), prints the loader's messages
    // when the test fails.
    ASSERT_EQ(errors_of(sky_scene(R"({"zenith": [0.1, 0.2, 0.3, 1], "sun_heading": 90,
            "sun_elevation": 30, "moon": true, "cloud_cover": 0.5, "drift_speed": 7,
            "stars": 600, "horizon_glow": [1, 0.5, 0.2, 0.8]})",
                                  R"({"file": "hills", "haze": 0.2, "glow": true})")),
              std::vector<std::string>{});
    const Sky* sky = Sky::current(world);
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->zenith, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_TRUE(sky->moon);
    EXPECT_EQ(static_cast<float>(sky->cloud_cover), 0.5f);
    EXPECT_EQ(static_cast<int>(sky->stars), 600);
    EXPECT_EQ(sky->horizon_glow.a, 0.8f);
    // Heading 90 is towards +x: the sun stands in the east, 30 degrees up, and its light
    // travels west and down.
    const glm::vec3 light = Sky::sunlight(sky);
    // At 30 degrees up the sun lies towards (cos 30, sin 30, 0), about (0.866, 0.5, 0). The light
    // goes the opposite way: (-0.866, -0.5, 0).
    EXPECT_NEAR(light.x, -std::cos(glm::radians(30.0f)), 1e-5f);
    EXPECT_NEAR(light.y, -0.5f, 1e-5f);
    EXPECT_NEAR(light.z, 0.0f, 1e-5f);
    const auto backdrops = world.find_all<Backdrop>();
    ASSERT_EQ(backdrops.size(), 1u);
    EXPECT_EQ(backdrops[0]->file.name, "hills");
    EXPECT_EQ(static_cast<float>(backdrops[0]->haze), 0.2f);
    EXPECT_TRUE(backdrops[0]->glow);
}

TEST_F(SkyTest, AWorldWithoutASkyHasTheSunHighUpAndItsLightComingDown) {
    // A scene without objects is valid and opens without errors.
    ASSERT_EQ(errors_of(R"({"objects": []})"), std::vector<std::string>{});
    EXPECT_EQ(Sky::current(world), nullptr);
    // sunlight accepts null and then gives a default direction of length 1. A y below -0.8 means
    // the sun stands more than about 53 degrees up.
    const glm::vec3 light = Sky::sunlight(nullptr);
    EXPECT_NEAR(glm::length(light), 1.0f, 1e-5f);
    EXPECT_LT(light.y, -0.8f);
}

TEST_F(SkyTest, SettingsOutOfBoundsOrOfTheWrongKindAreRefusedWhereTheyStand) {
    const std::string sky = "$.objects[0].components[0].fields.";
    const std::string backdrop = "$.objects[1].components[0].fields.";
    struct Case {
        std::string sky_fields;
        std::string backdrop_fields;
        std::string error;  // the start of the one error
    };
    // One side of each case is "{}", which loads without complaint, so the single error must come
    // from the other side. 4001 is one past the limit, 2.5 is within bounds but not whole, and
    // 1e39 is a valid JSON number too large for a float. For zenith and for the unknown model the
    // text stops after the path, leaving the rest of the wording open.
    const std::vector<Case> cases = {
        {R"({"cloud_cover": 1.5})", "{}",
         sky + "cloud_cover: expected a number from 0 to 1, got 1.5"},
        {R"({"cloud_cover": -0.01})", "{}",
         sky + "cloud_cover: expected a number from 0 to 1, got -0.01"},
        {R"({"sun_elevation": 0})", "{}",
         sky + "sun_elevation: expected a number from 2 to 89, got 0"},
        {R"({"sun_elevation": 95})", "{}",
         sky + "sun_elevation: expected a number from 2 to 89, got 95"},
        {R"({"stars": 4001})", "{}", sky + "stars: expected a number from 0 to 4000, got 4001"},
        {R"({"stars": 2.5})", "{}", sky + "stars: expected an integer"},
        {R"({"drift_speed": "fast"})", "{}", sky + "drift_speed: expected a number"},
        {R"({"sun_size": 1e39})", "{}", sky + "sun_size: expected a number in range"},
        {R"({"zenith": [1, 0]})", "{}", sky + "zenith: "},
        {R"({"clouds": 3})", "{}", sky + "clouds: unknown field \"clouds\""},
        {"{}", R"({"file": "no_such_hills"})", backdrop + "file: model: "},
        {"{}", R"({"file": "hills", "haze": 2})",
         backdrop + "haze: expected a number from 0 to 1, got 2"},
        {"{}", R"({"file": "hills", "mist_height": -3})",
         backdrop + "mist_height: expected a number from 0 to 200, got -3"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sky_fields + " " + c.backdrop_fields);
        // Each case gets a scene file of its own, broken0, broken1 and so on, and the name must
        // turn up in the error.
        const std::string name = "broken" + std::to_string(n++);
        const auto errors = errors_of(sky_scene(c.sky_fields, c.backdrop_fields), name);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        const std::string wanted = "assets/scenes/" + name + ".json: " + c.error;
        // Cuts the error to the length of the wanted start, so that any text after it is allowed.
        EXPECT_EQ(errors[0].substr(0, wanted.size()), wanted) << errors[0];
    }
}

}  // namespace
}  // namespace lf::test
