// The settings' controls through the mouse: sliders follow a press on their track and the drag
// after it, and their saved values follow the knob; a switch shows its state's picture.
#include "engine/core/game_object.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

struct SliderCase {
    const char* scene;
    const char* opens;   // the button that shows the settings
    const char* slider;  // its path
    const char* key;     // where the value is saved
    float saved_range;   // the saved value at the track's right end
};

// GoogleTest finds this function through the namespace of SliderCase and uses it to name the case
// in failure messages, where it would otherwise print raw bytes.
void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.scene << " " << c.slider;
}

class SliderDrag : public WindowTest, public ::testing::WithParamInterface<SliderCase> {
  protected:
    // Queues a real SDL event and runs one frame so that the game has handled it before the caller
    // checks anything. Coordinates are cut to whole pixels, which is one reason the checks allow a
    // margin.
    void mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
            // Motion reports the left button as held even when sent after the release, so the drag
            // has to end with the button-up event itself.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        SDL_PushEvent(&e);
        run_frames(1);
    }
    // The fallback of -1 lies outside every slider's range, so a value that was never saved cannot
    // pass for a real one.
    float saved(const char* key) { return world().prefs().get_float(key, -1.0f); }
};

TEST_P(SliderDrag, TheKnobAndTheSavedValueFollowTheMouse) {
    const SliderCase& c = GetParam();
    open(c.scene);
    run_for(1.5);
    click(c.opens);
    run_for(1.0);
    const CanvasElement* e = game().layout().find(c.slider);
    ASSERT_TRUE(e) << c.slider << " on screen";
    // Copied, so that the track's position stays available while the frames below run.
    const ScreenRect track = e->rect;
    const float y = track.y + track.height * 0.5f;
    // Turns a fraction of the track into a screen x: 0 is the left end, 1 the right end, and 2
    // lies a whole track's length beyond it.
    auto at = [&](float t) { return track.x + track.width * t; };

    mouse(SDL_MOUSEBUTTONDOWN, at(0.1f), y);
    // The margin grows with the range: 0.03 for a slider saved from 0 to 1, but 0.3 for the one
    // saved up to 10.
    EXPECT_NEAR(saved(c.key), 0.1f * c.saved_range, 0.03f * c.saved_range)
        << "a press on the track moves the knob there";
    for (float t = 0.2f; t <= 0.85f; t += 0.1f) mouse(SDL_MOUSEMOTION, at(t), y);
    mouse(SDL_MOUSEMOTION, at(0.85f), y);
    EXPECT_NEAR(saved(c.key), 0.85f * c.saved_range, 0.03f * c.saved_range)
        << "it follows the drag";
    mouse(SDL_MOUSEMOTION, at(2.0f), y);
    EXPECT_NEAR(saved(c.key), c.saved_range, 0.01f) << "past the end it stays at the end";
    mouse(SDL_MOUSEBUTTONUP, at(2.0f), y);
    mouse(SDL_MOUSEMOTION, at(0.3f), y);
    EXPECT_NEAR(saved(c.key), c.saved_range, 0.01f) << "released, the mouse moves it no more";
}

INSTANTIATE_TEST_SUITE_P(
    EverySlider, SliderDrag,
    ::testing::Values(
        SliderCase{"Main_MenuS", "Setting", "SettingDialouge/Sensitivity", "Rotation_Sensitivity",
                   1.0f},
        SliderCase{"Menu", "Settings", "Canvas/Settings/Sensitivity", "RotationSenstibity", 10.0f},
        SliderCase{"Menu", "Settings", "Canvas/Settings/Volume", "SoundVolume", 1.0f}),
    [](const auto& info) {
        // The key is part of the name because two cases share the scene "Menu", and GoogleTest
        // requires unique names within a suite.
        return std::string(info.param.scene) + "_" + std::string(info.param.key);
    });

// The switch's pictures (assets/ui/switch_on.svg, switch_off.svg).
constexpr std::uint32_t switch_green = 0x2F9A47;
constexpr std::uint32_t switch_grey = 0x3A4352;

TEST_F(WindowTest, AClickOnSoundTurnsItsSwitchOffAndBack) {
    open("Main_MenuS");
    run_for(1.5);
    click("Setting");
    run_for(0.5);
    const CanvasElement* sound = game().layout().find("SettingDialouge/Sound");
    ASSERT_TRUE(sound);
    const ScreenRect r = sound->rect;
    // The colour counts are judged against the switch's area, so the limits hold at any window
    // size.
    const int area = static_cast<int>(r.width * r.height);
    Picture p = game().picture();
    EXPECT_GT(count_near(p, r, switch_green, 12), area / 4) << "on: the green switch";
    click("SettingDialouge/Sound");
    run_for(0.5);
    p = game().picture();
    EXPECT_LT(count_near(p, r, switch_green, 12), area / 20) << "off: no green";
    EXPECT_GT(count_near(p, r, switch_grey, 12), area / 4) << "off: the grey switch";
    // The fallback of -1 tells a missing entry from both saved states.
    EXPECT_EQ(world().prefs().get_int("SoundValue", -1), 1) << "saved off (stored inverted)";
    click("SettingDialouge/Sound");
    run_for(0.5);
    EXPECT_GT(count_near(game().picture(), r, switch_green, 12), area / 4) << "on again";
}

}  // namespace
}  // namespace lf::test
