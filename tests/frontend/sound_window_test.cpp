// What the window plays for a player's mouse and keys: the hover over a button, a click, the
// back key, the player's own steps and shots; and a clip without its file named in the log.
#include "engine/audio/audio_service.h"
#include "frontend/sdl_audio.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

class SoundWindowTest : public WindowTest {
  protected:
    // The clips started since the last call, in order.
    std::vector<std::string> heard() {
        auto* card = dynamic_cast<SdlAudio*>(&world().service<AudioService>().backend());
        EXPECT_TRUE(card) << "the window plays through the sound card";
        std::vector<std::string> clips;
        if (!card) return clips;
        for (std::size_t i = seen_; i < card->records().size(); ++i) {
            if (card->records()[i].kind != AudioRecord::Kind::stop)
                clips.push_back(card->records()[i].clip);
        }
        seen_ = card->records().size();
        return clips;
    }
    bool heard(std::string_view clip) {
        const auto clips = heard();
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
    void move_to(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        SDL_PushEvent(&e);
        run_frames(1);
    }
    void move_onto(std::string_view name, float nudge = 0.0f) {
        const CanvasElement* e = game().layout().find(name);
        ASSERT_TRUE(e) << name;
        move_to(e->rect.x + e->rect.width * 0.5f + nudge, e->rect.y + e->rect.height * 0.5f);
    }
    void hold(SDL_Keycode code, double seconds) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
        run_for(seconds);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        run_frames(1);
    }

    std::size_t seen_ = 0;
};

TEST_F(SoundWindowTest, AButtonSoundsAsThePointerComesOntoItAndAgainWhenClicked) {
    open("Main_MenuS");
    run_for(0.5);
    heard();
    move_to(2, 2);
    move_onto("Play");
    EXPECT_EQ(heard(), (std::vector<std::string>{"UI_Hover"}));
    move_onto("Play", 3.0f);
    EXPECT_TRUE(heard().empty()) << "moving over the same button";
    move_to(2, 2);
    move_onto("Play");
    EXPECT_EQ(heard(), (std::vector<std::string>{"UI_Hover"}));
    click("Play");
    EXPECT_TRUE(heard("ButtonClick"));
}

TEST_F(SoundWindowTest, InAMissionStepsShotsAndTheBackKeySound) {
    open("GamePlayRegion01");
    for (double t = 0.0; t < 5.0 && !shows("Start"); t += frame) run_frames(1);
    click("Start");
    run_for(0.5);
    heard();
    hold(SDLK_w, 1.0);
    EXPECT_TRUE(heard("Footstep_Concrete")) << "5 m walked";
    // A click on the 3D view takes the mouse; the next press fires.
    click_at(640, 360);
    click_at(640, 360);
    EXPECT_TRUE(heard("Shot_Pistol"));
    key(SDLK_ESCAPE);
    EXPECT_TRUE(heard("UI_Back"));
}

TEST_F(SoundWindowTest, AClipWhoseFileIsMissingPlaysSilentlyAndIsNamedOnce) {
    open("Main_MenuS");
    auto& audio = world().service<AudioService>();
    audio.clips().add("NoSuchClip", 0.5);
    audio.play_effect("NoSuchClip", "Test");
    audio.play_effect("NoSuchClip", "Test");
    int named = 0;
    for (const auto& line : world().log().lines()) {
        if (line.level == LogLevel::error &&
            line.text.find("sounds/NoSuchClip.ogg: no such file;"
                           " clip \"NoSuchClip\" plays silent") != std::string::npos)
            ++named;
    }
    EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace lf::test
