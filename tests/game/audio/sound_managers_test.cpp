// The two sound managers: the newer one's rotations and switches asked at play time, the legacy
// one's saved switch, icons, volume and music.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/transform.h"
#include "engine/store/prefs.h"
#include "game/audio/Constants.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundHandler.h"
#include "game/audio/Sound_Controller.h"
#include "game/audio/Starting_Voices.h"
#include "game/core/Game_Controller.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Exercises each manager in a live test world and reads the outcome from three places: the
// headless audio records, the state of the AudioSource components and the saved prefs. The two
// manager fixtures differ in when they build: the newer manager stands before the test body
// begins, while the legacy one is started from inside the body, so that a test can prepare the
// save first. Expectations on one-shots cover the stretch since the records were last drained,
// which makes the order of draining calls matter. Frames are run where playback has to advance or
// a destroyed object has to go.
class SoundTest : public WorldTest {
  protected:
    // The clips heard as one-shots since the last call.
    std::vector<std::string> one_shots() {
        std::vector<std::string> clips;
        HeadlessAudio* audio = world.service<AudioService>().headless();
        for (const auto& r : audio->records()) {
            if (r.kind == AudioRecord::Kind::one_shot) clips.push_back(r.clip);
        }
        // This drops records of every kind, not just the one-shots, so a test that also wants play
        // or stop records has to read them before calling here.
        audio->clear_records();
        return clips;
    }
};

class NewerManagerTest : public SoundTest {
  protected:
    // The two lists differ in length, 2 and 3 clips, so each rotation has its own wrap point. With
    // play_on_awake off, the menu music is heard when a call asks for it and not because the
    // source exists.
    NewerManagerTest() {
        GameObject& holder = world.create_object("Sound_Controller");
        AudioSource& source = holder.add_component<AudioSource>();
        source.play_on_awake = false;
        source.clip = {"MenuMusic"};
        sounds = &holder.add_component<Sound_Controller>();
        sounds->ButtonSound = {"ButtonClick"};
        sounds->ref_bombPlanted = {"BombPlanted"};
        sounds->DeathVoiceOvers = {{"Death_Argh"}, {"Death_Groan"}};
        sounds->VoiceOvers = {{"Voice_GoGoGo"}, {"Voice_CoverMe"}, {"Voice_TakeThemOut"}};
        settings = &world.create_object("Constants").add_component<Constants>();
    }
    // Goes through the manager's own reference, which the constructor above does not assign; the
    // manager has to have picked up the source on its object by itself.
    AudioSource& music() { return *sounds->ref_AudioSourceBG; }

    Sound_Controller* sounds = nullptr;
    // Owned by the world, not by the fixture: once a test destroys this object the pointer must
    // not be used again.
    Constants* settings = nullptr;
};

TEST_F(NewerManagerTest, BothRotationsWrapAroundTheirLists) {
    // Three calls over two clips use indices 0, 1 and then 0 again.
    for (int i = 0; i < 3; ++i) sounds->playDeathVoice();
    EXPECT_EQ(one_shots(), (std::vector<std::string>{"Death_Argh", "Death_Groan", "Death_Argh"}));
    for (int i = 0; i < 4; ++i) sounds->playVoiceOvers();
    EXPECT_EQ(one_shots(), (std::vector<std::string>{"Voice_GoGoGo", "Voice_CoverMe",
                                                     "Voice_TakeThemOut", "Voice_GoGoGo"}));
}

TEST_F(NewerManagerTest, WithSoundOffDeathsAreSilentAndTheRotationStandsStill) {
    sounds->playDeathVoice();
    // The switch is inverted: 1 turns sound off and 0 turns it on. The music switch uses the same
    // values.
    settings->_Set_Sound_Status(1);
    // Discards the first death cry and whatever the switch itself played, so the next check sees
    // just the calls made with sound off.
    one_shots();
    sounds->playDeathVoice();
    sounds->playDeathVoice();
    sounds->ref_bomb_Planted();
    EXPECT_TRUE(one_shots().empty());
    settings->_Set_Sound_Status(0);  // clicks once, with sound now on
    sounds->playDeathVoice();
    EXPECT_EQ(one_shots(), (std::vector<std::string>{"ButtonClick", "Death_Groan"}));
}

TEST_F(NewerManagerTest, EmptyListsPlayNothingAndNoHolderMeansNoSound) {
    sounds->DeathVoiceOvers.clear();
    sounds->playDeathVoice();
    EXPECT_TRUE(one_shots().empty());
    // The field is read by name through the type registry and comes back as text, hence the quoted
    // zero. It shows that a call on an empty list leaves the index where it was.
    EXPECT_EQ(world.types().find("Sound_Controller")->read_field(sounds, "death_voiceIndex"), "0");
    // The frame that follows lets the removal finish, so the calls below find no Constants to ask.
    // They must then stay silent instead of failing or falling back to sound on.
    world.destroy(settings->game_object());
    run_frames(1);
    sounds->_BtnSound();
    sounds->playVoiceOvers();
    sounds->Play_backGroundMusic();
    EXPECT_TRUE(one_shots().empty());
    EXPECT_FALSE(music().is_playing());
}

TEST_F(NewerManagerTest, TheMusicSwitchStopsAtOnceAndRestartsFromTheBeginning) {
    sounds->Play_backGroundMusic();
    // Moves the playing position well away from zero. Without this, the check after switching back
    // on could not tell a restart (under 0.05) from a resume (about 1.0).
    run_for(1.0);
    ASSERT_TRUE(music().is_playing());
    EXPECT_GT(music().time(), 0.9);
    // No frame is run before the checks: the stop and the saved value must both be there when the
    // call returns.
    settings->_Set_Music_Status(1);
    EXPECT_FALSE(music().is_playing());
    EXPECT_EQ(prefs().get_int("MusicValue", -1), 1);
    sounds->Play_backGroundMusic();  // the menu asks again: still off
    EXPECT_FALSE(music().is_playing());
    // Switching on starts the music by itself, without another Play_backGroundMusic call.
    settings->_Set_Music_Status(0);
    EXPECT_TRUE(music().is_playing());
    EXPECT_LT(music().time(), 0.05);
    EXPECT_EQ(prefs().get_int("MusicValue", -1), 0);
}

TEST_F(NewerManagerTest, ALaterCopyRemovesItselfAndTheFirstSurvivesLoads) {
    GameObject& copy = world.create_object("Sound_Controller (2)");
    copy.add_component<AudioSource>();
    copy.add_component<Sound_Controller>();
    // The copy is looked up after a frame, which gives its removal time to be carried out.
    run_frames(1);
    EXPECT_EQ(world.find("Sound_Controller (2)"), nullptr);
    EXPECT_EQ(Game_Controller::Instance().ref_soundController.get(), sounds);
    // Checks the flag alone; no scene is loaded in this test.
    EXPECT_TRUE(sounds->game_object().survives_loads());
}

class LegacyManagerTest : public SoundTest {
  protected:
    // The legacy menu's manager with its two sources, slider and icons; created (and so
    // started) when asked, after the test has set up the save.
    SoundController& start_manager() {
        // Both places differ from the shown and hidden positions, so an icon that was never moved
        // can be recognised. They are set again on each start because the icons outlive the
        // manager and an earlier start may have moved them.
        on_icon.transform().local_position = {5, 5, 0};
        off_icon.transform().local_position = {7, 7, 0};
        GameObject& holder = world.create_object("SoundController");
        // The holder stays inactive while its components are added and their fields filled.
        // Activating it at the end starts the manager with its sources, clips and slider in place;
        // started earlier, it would find them unset.
        holder.set_active(false);
        music = &holder.add_component<AudioSource>();
        music->play_on_awake = false;
        buttons = &holder.add_component<AudioSource>();
        buttons->play_on_awake = false;
        auto& manager = holder.add_component<SoundController>();
        manager.bgSoundSource = *music;
        manager.buttonSource = *buttons;
        manager.menuBGClip = {"LegacyMenuMusic"};
        manager.buttonClip = {"ButtonClick"};
        manager.startButtonBulletClip = {"ButtonBullet"};
        manager.enemyFireClip = {"EnemyFire"};
        manager.soundSlider = slider;
        holder.set_active(true);
        return manager;
    }
    glm::vec3 on_at() const { return on_icon.transform().local_position; }
    glm::vec3 off_at() const { return off_icon.transform().local_position; }

    // These initialisers use the world of the base fixture, which is constructed before them. The
    // icons and the slider therefore exist before start_manager is called.
    GameObject& on_icon = world.create_object("SoundOn");
    GameObject& off_icon = world.create_object("SoundOff");
    widgets::WidgetSlider& slider =
        world.create_object("Volume").add_component<widgets::WidgetSlider>();
    // Both are null until start_manager runs, and stale once its holder is destroyed; the next
    // start points them at the new sources.
    AudioSource* music = nullptr;
    AudioSource* buttons = nullptr;
};

TEST_F(LegacyManagerTest, TheSavedSwitchDecidesMuteIconsAndWhatIsWrittenBack) {
    // `saved` is enableSound before the start, `written` what it holds afterwards. Only 1 among
    // the saved values means on: 5 mutes and is written back as 0. An absent key gives sound and
    // writes 1, but leaves both icons where they were placed.
    struct Case {
        std::optional<int> saved;
        bool muted;
        int written;
        glm::vec3 on_icon, off_icon;
    };
    // Icons are moved, not deactivated: the origin is the shown place and x = -3000 the hidden
    // one.
    const glm::vec3 shown{0, 0, 0}, hidden{-3000, 0, 0}, as_placed_on{5, 5, 0},
        as_placed_off{7, 7, 0};
    // One start of the menu after another; the absent switch comes first, on a fresh save.
    for (const Case c : {Case{std::nullopt, false, 1, as_placed_on, as_placed_off},
                         Case{1, false, 1, shown, hidden}, Case{5, true, 0, hidden, shown},
                         Case{0, true, 0, hidden, shown}}) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
        // The first case must leave the key alone, since each start writes it back and it would no
        // longer be absent. Later cases overwrite what the previous start wrote.
        if (c.saved) prefs().set_int("enableSound", *c.saved);
        SoundController& manager = start_manager();
        EXPECT_EQ(music->mute(), c.muted);
        EXPECT_EQ(buttons->mute(), c.muted);
        EXPECT_EQ(prefs().get_int("enableSound", -1), c.written);
        EXPECT_EQ(on_at(), c.on_icon);
        EXPECT_EQ(off_at(), c.off_icon);
        // Expected in the muted cases too: mute silences the source but does not stop it.
        EXPECT_TRUE(music->is_playing());
        EXPECT_TRUE(music->loop());
        EXPECT_EQ(music->clip.name, "LegacyMenuMusic");
        EXPECT_EQ(world.platform().app->sleep_timeout(), -1);
        // The old manager has to be gone before the next case creates another holder of the same
        // name.
        world.destroy(manager.game_object());
        run_frames(1);
    }
}

TEST_F(LegacyManagerTest, TheToggleRightAfterStartTurnsSoundOffAndShowsTheOffIcon) {
    SoundController& manager = start_manager();
    // With no save the manager starts with sound on and the icons unmoved, so this first toggle is
    // what puts them in their hidden and shown places.
    manager.soundMethod();
    EXPECT_EQ(prefs().get_int("enableSound", -1), 0);
    EXPECT_TRUE(music->mute());
    EXPECT_EQ(on_at(), glm::vec3(-3000, 0, 0));
    EXPECT_EQ(off_at(), glm::vec3(0, 0, 0));
    manager.soundMethod();
    EXPECT_EQ(prefs().get_int("enableSound", -1), 1);
    EXPECT_FALSE(buttons->mute());
    EXPECT_EQ(on_at(), glm::vec3(0, 0, 0));
}

TEST_F(LegacyManagerTest, TheVolumeSliderSetsEverySourceAndIsSaved) {
    prefs().set_float("SoundVolume", 0.6f);
    start_manager();
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    EXPECT_FLOAT_EQ(music->volume(), 0.6f);
    // Names the target object, component and method to call on a change. It is added after the
    // start, so the 0.6 checked above cannot have arrived through it.
    slider.on_change.push_back({{Ref<GameObject>(world.find("SoundController")),
                                 "SoundController",
                                 "soundSliderMethod",
                                 {}}});
    slider.set_value(0.3f);
    EXPECT_FLOAT_EQ(prefs().get_float("SoundVolume", -1), 0.3f);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_FLOAT_EQ(buttons->volume(), 0.3f);
}

TEST_F(LegacyManagerTest, OneShotsIgnoreTheSwitchAndMusicRestartsForTheMenus) {
    prefs().set_int("enableSound", 0);
    SoundController& manager = start_manager();
    one_shots();
    manager.playButtonsSound();
    manager.playButtonBulletSound();
    manager.playEnemyFireSound();
    EXPECT_EQ(one_shots(), (std::vector<std::string>{"ButtonClick", "ButtonBullet", "EnemyFire"}));
    // The test sets neither this volume nor a saved SoundVolume, so the half level comes from the
    // manager.
    EXPECT_FLOAT_EQ(buttons->volume(), 0.5f);
    EXPECT_TRUE(buttons->mute());  // heard by nobody: the source is muted
    // For gameplay the menu music is stopped, and the source stays silent until the menus ask for
    // it again.
    manager.changeBGClipforGamePlay();
    EXPECT_FALSE(music->is_playing());
    manager.changeBGClipforMenus();
    EXPECT_TRUE(music->is_playing());
    EXPECT_LT(music->time(), 0.05);
}

TEST_F(SoundTest, SmallSoundBehaviours) {
    GameObject& handled = world.create_object("Handled");
    // Kept inactive until the volume is 0.2, so the rise to 1.0 can be put down to the handler
    // starting.
    handled.set_active(false);
    auto& loud = handled.add_component<AudioSource>();
    loud.set_volume(0.2f);
    handled.add_component<SoundHandler>();
    handled.set_active(true);
    EXPECT_EQ(loud.volume(), 1.0f);

    GameObject& opener = world.create_object("Opening");
    opener.set_active(false);
    auto& voice = opener.add_component<AudioSource>();
    voice.play_on_awake = false;
    voice.clip = {"Voice_GoGoGo"};
    opener.add_component<Starting_Voices>();
    opener.set_active(true);
    // The voice is due about two seconds after activation: still silent at 1.9, playing by 2.1.
    run_for(1.9);
    EXPECT_FALSE(voice.is_playing());
    run_for(0.2);
    EXPECT_TRUE(voice.is_playing());
}

}  // namespace
}  // namespace lf::test
