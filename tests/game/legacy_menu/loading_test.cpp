#include "game/legacy_menu/Loading.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "tests/support/world_fixture.h"

namespace {

using lf::test::WorldTest;

// Every scene name opens an empty scene; the names asked for are kept.
class AnyScene final : public lf::SceneSource {
  public:
    // Points to the fixture's list and does not own it; the world takes ownership of this source,
    // so the tests keep access to the names through the fixture.
    std::vector<std::string>* asked;
    explicit AnyScene(std::vector<std::string>* asked_for) : asked(asked_for) {}
    bool has_scene(std::string_view) const override { return true; }
    Built build_scene(lf::World&, std::string_view name) override {
        asked->emplace_back(name);
        return {};
    }
    Built build_template(lf::World&, std::string_view) override { return {}; }
};

class RegionLoader : public WorldTest {
  protected:
    std::vector<std::string> asked;

    void SetUp() override { world.set_scene_source(std::make_unique<AnyScene>(&asked)); }

    // Writes just the listed regions; keys set earlier in the same test keep their values.
    void flags(const std::map<int, int>& values) {
        for (const auto& [region, value] : values)
            prefs().set_int(Saved_Keys::isFromStage(region), value);
    }
    void start_loader() {
        world.create_object("LoadingPanel").add_component<Loading>();
        run_frames(3);
    }
};

struct FlagCase {
    const char* name;
    // Region number to stored flag; a region left out has no key at all.
    std::map<int, int> flags;
    const char* scene;
};

void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

class FlagsToScene : public RegionLoader, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagsToScene, OpensTheSceneOfTheLastSetFlag) {
    flags(GetParam().flags);
    start_loader();
    // Comparing the whole list also proves that exactly one scene was requested.
    EXPECT_EQ(asked, std::vector<std::string>{GetParam().scene});
    EXPECT_EQ(world.scene_name(), GetParam().scene);
}

// Regions 4 and 5 lead to scenes numbered the other way round, 05new and 04new, and the table
// holds that crossing in place. When several flags are 1 the highest region wins, so 2 and 6 open
// region 6. Values such as 2 or -1 do not count as set.
INSTANTIATE_TEST_SUITE_P(
    Flags, FlagsToScene,
    ::testing::Values(
        FlagCase{"Region1", {{1, 1}}, "GamePlayRegion01"},
        FlagCase{"Region2", {{2, 1}}, "GamePlayRegion02"},
        FlagCase{"Region3", {{3, 1}, {1, 0}}, "GamePlayRegion03"},
        FlagCase{"Region4OpensTheFifthScene",
                 {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 0}, {6, 0}, {7, 0}},
                 "GamePlayRegion05new"},
        FlagCase{"Region5OpensTheFourthScene", {{5, 1}}, "GamePlayRegion04new"},
        FlagCase{"Region6", {{6, 1}}, "GamePlayRegion06new"},
        FlagCase{"Region7", {{7, 1}}, "GamePlayRegion07new"},
        FlagCase{"TwoFlagsTheLaterWins", {{2, 1}, {6, 1}}, "GamePlayRegion06new"},
        FlagCase{"OnlyExactlyOneSelects", {{3, 2}, {5, -1}, {6, 1}}, "GamePlayRegion06new"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegionLoader, WithNoFlagSetRegionOneOpensAndTheLogSaysWhy) {
    // The first pass has no keys, the second has keys whose values are not 1; both must fall back
    // to region 1.
    for (const auto& unset : {std::map<int, int>{}, std::map<int, int>{{4, 2}, {7, 0}}}) {
        asked.clear();
        flags(unset);
        start_loader();
        EXPECT_EQ(asked, std::vector<std::string>{"GamePlayRegion01"});
    }
    EXPECT_TRUE(log().contains("no region flag set, loading GamePlayRegion01"));
}

TEST_F(RegionLoader, MarksTheRunAsLegacyAndSizesItForTheSavedLevel) {
    struct Case {
        int saved_level;  // 0: absent
        int selected_before;
        int selected_after;
    };
    // The absent level has to come first, because later rows store currentLevel and nothing
    // removes it. Without a saved level the selection of 2 stays; a saved 3 replaces the 1, and a
    // saved 1 replaces the 4.
    const Case cases[] = {{0, 2, 2}, {3, 1, 3}, {1, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved_level);
        Game_Controller& game = Game_Controller::Instance();
        // Reset for each row, since the controller instance and its flag live on between rows.
        game.isFromLegacyMenu = false;
        game.selected_Level = c.selected_before;
        if (c.saved_level) prefs().set_int(Saved_Keys::currentLevel, c.saved_level);
        flags({{1, 1}});
        start_loader();
        EXPECT_TRUE(game.isFromLegacyMenu);
        EXPECT_EQ(game.selected_Level, c.selected_after);
    }
}

TEST_F(RegionLoader, GivesTheSoundManagerOneListener) {
    lf::GameObject& bare = world.create_object("SoundController");
    // Lets the object outlive the scene change made by the loader, so the reference is still valid
    // when its listeners are counted.
    world.keep_across_loads(bare);
    flags({{1, 1}});
    start_loader();
    EXPECT_EQ(bare.get_components<lf::AudioListener>().size(), 1u);
}

TEST_F(RegionLoader, AddsNoSecondListenerAndGoesOnWithoutASoundManager) {
    lf::GameObject& heard = world.create_object("SoundController");
    heard.add_component<lf::AudioListener>();
    world.keep_across_loads(heard);
    flags({{2, 1}});
    start_loader();
    EXPECT_EQ(heard.get_components<lf::AudioListener>().size(), 1u);

    // Hidden, the object stands in for a missing sound manager. The region 2 flag is still stored,
    // so the second loader must ask for the same scene again.
    heard.set_active(false);
    asked.clear();
    start_loader();
    EXPECT_EQ(asked, std::vector<std::string>{"GamePlayRegion02"});
}

}  // namespace
