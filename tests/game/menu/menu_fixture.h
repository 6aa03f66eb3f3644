// MenuTest: the shipped Main_MenuS, opened on a fresh save, with helpers that tap buttons as a
// player does and read what the screens show.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui.h"
#include "tests/support/world_fixture.h"

namespace lf::test {

class MenuTest : public WorldTest {
  protected:
    void SetUp() override {
        open("Main_MenuS");
        run_frames(1);
    }

    // Taps and lets the click's wait and its action run.
    void tap(std::string_view path) {
        ASSERT_TRUE(click(path)) << "cannot tap " << path;
        run_for(0.2);
    }
    std::string text_at(std::string_view path) { return object(path).get_component<Text>()->text; }
    bool shown(std::string_view path) { return object(path).active_in_hierarchy(); }
    Button& button_at(std::string_view path) { return *object(path).get_component<Button>(); }
    int pref(std::string_view key, int fallback = 0) { return prefs().get_int(key, fallback); }
};

}  // namespace lf::test
