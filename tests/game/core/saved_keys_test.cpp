/*
 * Fixes the exact spelling of the saved keys and the rule that a default is written only where a
 * key is absent. The strings address values in existing saves, so changing one, even to correct
 * its spelling, would orphan what players have stored.
 */
#include "game/core/Saved_Keys.h"

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace {

using lf::test::WorldTest;

TEST(SavedKeys, ComputedKeysAreConcatenatedWithoutPaddingOrSeparator) {
    // Mission and weapon numbers are appended as they are, giving Mission12Levels, while the
    // region keys carry a 0 before the digit, so region 7 gives 07.
    const std::pair<std::string, std::string> cases[] = {
        {Saved_Keys::Mission_Levels(1), "Mission1Levels"},
        {Saved_Keys::Mission_Levels(12), "Mission12Levels"},
        {Saved_Keys::Weapon_Sub_Item(0), "Weapon_Sub_Item0"},
        {Saved_Keys::Weapon_Sub_Item(10), "Weapon_Sub_Item10"},
        {Saved_Keys::unloackedLevelsStage(1), "unloackedLevelsStage01"},
        {Saved_Keys::unloackedLevelsStage(7), "unloackedLevelsStage07"},
        {Saved_Keys::isFromStage(3), "isFromStage03"},
    };
    for (const auto& [made, expected] : cases) EXPECT_EQ(made, expected);
}

TEST(SavedKeys, LegacyWeaponFlagsKeepTheirStoredSpellingsInWeaponOrder) {
    const std::string_view expected[] = {"unlockedRapture", "unlockedM16", "unlockedShotGun",
                                         "unlockedGrenade", "unlockA400",  "unlockMP44",
                                         "unlockSilencer"};
    // Asserts the length first, because the loop indexes both arrays up to the expected size.
    ASSERT_EQ(std::size(Saved_Keys::Legacy_Weapon_Flags), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(Saved_Keys::Legacy_Weapon_Flags[i], expected[i]);
}

class WrittenDefaults : public WorldTest {};

TEST_F(WrittenDefaults, AbsentKeyGetsTheDefaultAndAPresentOneIsKept) {
    EXPECT_EQ(Saved_Keys::Write_Default(Saved_Keys::MapOn, 1), 1);
    EXPECT_TRUE(prefs().has_key(Saved_Keys::MapOn));

    // A present value of 4 must beat the default of 1 both in the return value and in storage.
    prefs().set_int(Saved_Keys::unloackedLevelsStage(2), 4);
    EXPECT_EQ(Saved_Keys::Write_Default(Saved_Keys::unloackedLevelsStage(2), 1), 4);
    EXPECT_EQ(prefs().get_int(Saved_Keys::unloackedLevelsStage(2)), 4);

    EXPECT_FLOAT_EQ(Saved_Keys::Write_Default(Saved_Keys::RotationSenstibity, 2.0f), 2.0f);
    prefs().set_float(Saved_Keys::SoundVolume, 0.25f);
    EXPECT_FLOAT_EQ(Saved_Keys::Write_Default(Saved_Keys::SoundVolume, 1.0f), 0.25f);
}

}  // namespace
