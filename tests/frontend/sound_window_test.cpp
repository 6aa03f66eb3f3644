// What the window plays for a player's mouse and keys: the hover over a button, a click, the
// back key, the player's own steps and shots, a placed sound that changes speaker as the player
// turns with the mouse; and a clip without its file named in the log.
#include <glm/geometric.hpp>

#include "engine/audio/audio_service.h"
#include "engine/store/prefs.h"
#include "frontend/sdl_audio.h"
#include "kits/shooter/hooks.h"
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
    void move_onto(std::string_view name, float nudge = 0.0f) {
        const CanvasElement* e = game().layout().find(name);
        ASSERT_TRUE(e) << name;
        point_at(e->rect.x + e->rect.width * 0.5f + nudge, e->rect.y + e->rect.height * 0.5f);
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
    point_at(2, 2);
    move_onto("Play");
    EXPECT_EQ(heard(), (std::vector<std::string>{"UI_Hover"}));
    move_onto("Play", 3.0f);
    EXPECT_TRUE(heard().empty()) << "moving over the same button";
    point_at(2, 2);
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

TEST_F(SoundWindowTest, APlacedSoundMovesToTheOtherSpeakerAsThePlayerTurnsWithTheMouse) {
    open("GamePlayRegion01");
    for (double t = 0.0; t < 5.0 && !shows("Start"); t += frame) run_frames(1);
    click("Start");
    // Past the opening words, which the rest ducks under.
    run_for(1.8);
    shooter::hooks().player_hit = nullptr;  // no early death to end the run
    GameObject& ears = *world().find_path("PlayerController/Camera");
    const glm::vec3 right_of_ears = ears.transform().position() + ears.transform().right() * 10.0f;
    auto& audio = world().service<AudioService>();
    // A long clip, so that it plays on through the turn.
    const VoiceId blast = audio.play_effect("MenuMusic", "Test", right_of_ears);
    run_frames(1);
    auto* card = dynamic_cast<SdlAudio*>(&audio.backend());
    ASSERT_TRUE(card);
    const auto before = card->levels(blast);
    ASSERT_TRUE(before);
    EXPECT_GT(before->right, 0.3f);
    EXPECT_LT(before->left, 0.05f) << "a sound on the right is not in the left speaker";

    // A click on the 3D view takes the mouse; moving it turns the player round.
    click_at(640, 360);
    ASSERT_TRUE(game().mouse_captured());
    const glm::vec3 right = ears.transform().right();
    for (int i = 0; i < 600 && glm::dot(ears.transform().right(), right) > -0.95f; ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = 40;
        SDL_PushEvent(&e);
        run_frames(1);
    }
    const auto after = card->levels(blast);
    ASSERT_TRUE(after) << "still playing";
    EXPECT_GT(after->left, 0.3f);
    EXPECT_LT(after->right, 0.05f) << "turned round, the sound is on the left";
}

TEST_F(SoundWindowTest, TheFightDucksUnderAVoiceOverAndComesBackAfterIt) {
    open("GamePlayRegion01");
    for (double t = 0.0; t < 5.0 && !shows("Start"); t += frame) run_frames(1);
    auto* card = dynamic_cast<SdlAudio*>(&world().service<AudioService>().backend());
    ASSERT_TRUE(card);
    const auto voice_of = [&](std::string_view clip) {
        VoiceId found = 0;
        for (const AudioRecord& r : card->records()) {
            if (r.kind != AudioRecord::Kind::stop && r.clip == clip) found = r.voice;
        }
        return found;
    };
    const VoiceId bed = voice_of("Ambience_Yard");
    ASSERT_NE(bed, 0u) << "the yard's wind plays from the opening";
    ASSERT_TRUE(card->levels(bed));
    const float open_level = card->levels(bed)->left;
    shooter::hooks().player_hit = nullptr;  // no early death to end the run

    // "Start" sets off "Go, go, go!"; a shot fired over it is turned down, the words are not.
    click("Start");
    click_at(640, 360);
    run_for(0.2);
    click_at(640, 360);
    const VoiceId words = voice_of("Voice_GoGoGo");
    const VoiceId shot = voice_of("Shot_Pistol");
    ASSERT_NE(words, 0u);
    ASSERT_NE(shot, 0u) << "the second click fires";
    ASSERT_TRUE(card->levels(words) && card->levels(shot));
    EXPECT_NEAR(card->ducking(), DuckingSettings{}.depth, 0.01f);
    EXPECT_GT(card->levels(words)->left, 0.9f);
    const float ducked_shot = card->levels(shot)->left;
    EXPECT_NEAR(card->levels(bed)->left, open_level * DuckingSettings{}.depth, 0.01f);

    // Once the words are over, the fight and the wind come back.
    run_for(2.0);
    ASSERT_FALSE(card->playing(words)) << "the voice-over has ended";
    EXPECT_NEAR(card->ducking(), 1.0f, 1e-3f);
    EXPECT_NEAR(card->levels(bed)->left, open_level, 0.01f);
    click_at(640, 360);
    const VoiceId later = voice_of("Shot_Pistol");
    ASSERT_NE(later, shot);
    ASSERT_TRUE(card->levels(later));
    EXPECT_NEAR(ducked_shot, card->levels(later)->left * DuckingSettings{}.depth, 0.02f);
}

TEST_F(SoundWindowTest, TheStoreAnswersAPurchaseAndTheDailyClaimWithTheirOwnSounds) {
    struct Case {
        int gold;
        std::vector<const char*> clicks;
        const char* clip;
    };
    const Case cases[] = {
        {1000,
         {"Canvas/TopBar/Store", "Canvas/Store/Tabs/Items", "Canvas/Store/Items/Medikit5"},
         "Purchase_Done"},
        {100,
         {"Canvas/TopBar/Store", "Canvas/Store/Tabs/Items", "Canvas/Store/Items/Medikit5"},
         "Purchase_Refused"},
        {0, {"Canvas/MainMenu/Daily_Reward", "Canvas/DailyReward/Days/Day1"}, "Reward_Claim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        world().prefs().set_int("Gold", c.gold);
        open("Main_MenuS");
        run_for(0.5);
        for (const char* name : c.clicks) {
            heard();
            click(name);
            run_for(0.2);
        }
        const auto clips = heard();
        EXPECT_NE(std::find(clips.begin(), clips.end(), c.clip), clips.end());
        EXPECT_NE(std::find(clips.begin(), clips.end(), "ButtonClick"), clips.end());
        // Closed again, so that the next case's menu opens clear.
        if (shows("Canvas/Store/Result"))
            click(c.gold >= 800 ? "Canvas/Store/Result/CongratsButtons/OK"
                                : "Canvas/Store/Result/NotEnoughButtons/Cancel");
        run_for(0.2);
    }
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
