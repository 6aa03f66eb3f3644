/*
 * Builds the numbered save keys and fills in defaults through the world's prefs. Weapon and
 * mission numbers are appended as plain decimals, region numbers with a leading zero. Both forms
 * are part of the stored key, so changing the format would lose touch with existing saves.
 */
#include "game/core/Saved_Keys.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/store/prefs.h"

namespace Saved_Keys {

namespace {

// Pads to at least two digits: 7 gives "07", 12 stays "12".
std::string two_digit(int region) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", region);
    return text;
}

}  // namespace

std::string Weapon_Sub_Item(int index) {
    return "Weapon_Sub_Item" + std::to_string(index);
}

std::string Mission_Levels(int mission) {
    return "Mission" + std::to_string(mission) + "Levels";
}

std::string unloackedLevelsStage(int region) {
    return "unloackedLevelsStage" + two_digit(region);
}

std::string isFromStage(int region) {
    return "isFromStage" + two_digit(region);
}

// Presence decides, not the value: a stored 0 with a default of 5 stays 0.
int Write_Default(std::string_view key, int value_when_absent) {
    lf::Prefs& prefs = lf::world().prefs();
    const int value =
        prefs.has_key(key) ? prefs.get_int(key, value_when_absent) : value_when_absent;
    prefs.set_int(key, value);
    return value;
}

float Write_Default(std::string_view key, float value_when_absent) {
    lf::Prefs& prefs = lf::world().prefs();
    const float value =
        prefs.has_key(key) ? prefs.get_float(key, value_when_absent) : value_when_absent;
    prefs.set_float(key, value);
    return value;
}

}  // namespace Saved_Keys
