// The shipped settings as a session loads them: the development profile keeps every address on
// this machine, and settings that do not load stop the session.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/session.h"
#include "engine/config/settings.h"

namespace lf::test {
namespace {

TEST(ShippedSettingsTest, TheDevelopmentProfileKeepsEveryAddressOnThisMachine) {
    Settings shipped;
    ASSERT_TRUE(load_settings(shipped, {.development_profile = false}).empty());
    Settings dev;
    ASSERT_TRUE(load_settings(dev, {}).empty());
    int addresses = 0;
    for (const auto& [key, value] : dev.all()) {
        std::vector<std::string> texts;
        if (value.is_string()) texts.push_back(value.get<std::string>());
        if (value.is_array()) texts = value.get<std::vector<std::string>>();
        for (const auto& text : texts) {
            if (text.find("://") == std::string::npos && !key.ends_with(".host")) continue;
            ++addresses;
            EXPECT_TRUE(text.starts_with("http://127.0.0.1:") || text == "127.0.0.1")
                << key << " = " << text;
        }
    }
    EXPECT_GE(addresses, 8);
    EXPECT_EQ(dev.integer("game.missions"), 7);
    EXPECT_EQ(dev.integer("game.levels"), 25);
    EXPECT_EQ(shipped.text("net.link_file"), "link");
}

TEST(ShippedSettingsTest, ASessionRefusesSettingsThatDoNotLoad) {
    EXPECT_THROW(make_world({.settings = {"game.missions=seven"}}), SettingsError);
    auto world = make_world({.settings = {"game.missions=3"}});
    EXPECT_EQ(world->service<Settings>().integer("game.missions"), 3);
}

}  // namespace
}  // namespace lf::test
