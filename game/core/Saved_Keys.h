// Saved_Keys: the one catalogue of the texts under which the game keeps its progress in the
// save. The texts are a stored format (players' saves hold them), so they stay letter for letter,
// odd spellings included. Computed keys are built here and nowhere else.
#pragma once

#include <string>
#include <string_view>

namespace Saved_Keys {

// Wallet and newer store.
inline constexpr std::string_view First_Time = "First_Time";
inline constexpr std::string_view Gold = "Gold";
inline constexpr std::string_view Gems = "Gems";
inline constexpr std::string_view Madikit = "Madikit";
inline constexpr std::string_view Armor = "Armor";
// "Weapon_Sub_Item" + index, index 0-based within the store's weapons category.
std::string Weapon_Sub_Item(int index);

// Progression of the newer menu.
inline constexpr std::string_view UnlockedMissions = "UnlockedMissions";
// "Mission" + mission + "Levels", mission 1-based.
std::string Mission_Levels(int mission);

// Newer menu's weapons screen and daily reward.
inline constexpr std::string_view WeaponsId = "WeaponsId";
inline constexpr std::string_view FutureDate = "FutureDate";
inline constexpr std::string_view CurrentItem = "CurrentItem";

// Settings of the newer menu (switches stored inverted: 0 means on).
inline constexpr std::string_view SoundValue = "SoundValue";
inline constexpr std::string_view MusicValue = "MusicValue";
inline constexpr std::string_view Rotation_Sensitivity = "Rotation_Sensitivity";

// Mission results and achievements.
inline constexpr std::string_view Score = "Score";
inline constexpr std::string_view HighScore = "HighScore";
inline constexpr std::string_view AcheivedScoreCounter = "AcheivedScoreCounter";
inline constexpr std::string_view AcheivedLevelCounter = "AcheivedLevelCounter";
inline constexpr std::string_view missionComplete = "missionComplete";

// Legacy menu. Regions are 1..7 and take a two-digit suffix: "unloackedLevelsStage01".
inline constexpr int Legacy_Regions = 7;
std::string unloackedLevelsStage(int region);
std::string isFromStage(int region);
inline constexpr std::string_view currentLevel = "currentLevel";
inline constexpr std::string_view health = "health";
inline constexpr std::string_view MedicKits = "MedicKits";
inline constexpr std::string_view Points = "Points";
inline constexpr std::string_view unlockedRapture = "unlockedRapture";
inline constexpr std::string_view unlockedM16 = "unlockedM16";
inline constexpr std::string_view unlockedShotGun = "unlockedShotGun";
inline constexpr std::string_view unlockedGrenade = "unlockedGrenade";
inline constexpr std::string_view unlockA400 = "unlockA400";
inline constexpr std::string_view unlockMP44 = "unlockMP44";
inline constexpr std::string_view unlockSilencer = "unlockSilencer";
// The seven legacy weapon flags in the order of a level's weapon list (weapon 1..7).
inline constexpr std::string_view Legacy_Weapon_Flags[] = {
    unlockedRapture, unlockedM16, unlockedShotGun, unlockedGrenade,
    unlockA400,      unlockMP44,  unlockSilencer};
inline constexpr std::string_view MapOn = "MapOn";
inline constexpr std::string_view RotationSenstibity = "RotationSenstibity";
inline constexpr std::string_view enableSound = "enableSound";
inline constexpr std::string_view SoundVolume = "SoundVolume";

// Written defaults: a present key is read and written back unchanged, an absent one gets the
// default; either way the key is present afterwards. Returns the value now stored.
int Write_Default(std::string_view key, int value_when_absent);
float Write_Default(std::string_view key, float value_when_absent);

}  // namespace Saved_Keys
