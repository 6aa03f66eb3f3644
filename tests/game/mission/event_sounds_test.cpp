// What a player hears in a mission of the shipped scenes: each event with the clip it plays, when
// (to the frame) and whether from a place in the world or at the player's ears.
#include <functional>
#include <optional>

#include <set>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/actors/HostageAI.h"
#include "game/audio/Constants.h"
#include "game/mission/BombBeep.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "kits/shooter/combat_events.h"
#include "kits/shooter/shooter.h"
#include "kits/shooter/touch_look.h"
#include "kits/weapons/explosive_damage.h"
#include "kits/weapons/missile_launcher.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

// A frame: what happens in game time happens in the first frame at or after it, and a frame
// still tells +2 s from +1.9 s.
constexpr double on_time = 1.0 / 60.0 + 1e-6;

// Tests note the game time, bring an event about and then search the headless audio service's
// records from that time on. Clip name, time and position are all read from those records; a
// record without a position is a sound at the player's ears.
class EventSounds : public MissionTest {
  protected:
    // A started run in which the player takes no damage, so that no early death ends it.
    void begin() {
        start();
        // Both hooks through which the kits report a hit on the player are cleared, after the
        // start so that anything set while the scene opens is removed too.
        shooter::hooks().player_hit = nullptr;
        weapons::hooks().player_collider_hit = nullptr;
    }
    // This is the live list, which grows as sounds start and which clear_records empties. It needs
    // the headless backend, since the pointer is used unchecked.
    const std::vector<AudioRecord>& records() {
        return world.service<AudioService>().headless()->records();
    }
    // The first start of `clip` at or after game time `since`.
    std::optional<AudioRecord> first(std::string_view clip, double since) {
        for (const AudioRecord& r : records()) {
            // Stops are passed over because they carry a clip too. The small allowance keeps
            // rounding from excluding a sound made in the very frame that `since` was read. The
            // record is returned as a copy, so later sounds cannot invalidate it.
            if (r.kind != AudioRecord::Kind::stop && r.clip == clip && r.time >= since - 1e-9)
                return r;
        }
        return std::nullopt;
    }
    // Unlike first(), this has no time limit, so callers compare counts or filter by time
    // themselves.
    std::vector<AudioRecord> all(std::string_view clip) {
        std::vector<AudioRecord> found;
        for (const AudioRecord& r : records()) {
            if (r.kind != AudioRecord::Kind::stop && r.clip == clip) found.push_back(r);
        }
        return found;
    }
    GamePlayCanvasPanel& canvas() { return *world.find_first<GamePlayCanvasPanel>(); }
    GameObject& player() { return object("PlayerController"); }
    // The game time of the first frame in which `done` holds, within `seconds`.
    double run_until(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each frame, so one that already holds costs no game time.
        // If it never holds, the expectation below fails but the current time is still returned
        // and the test goes on.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) run_frames(1);
        EXPECT_TRUE(done());
        return world.time();
    }
    // Lets the countdown run out; the game time it did.
    double run_out() {
        run_until_bomb_counts();
        // Shortens the wait from the full countdown to half a second, well inside the 2 s limit
        // below.
        set_field(mission(), "GameController", "ref_bombTimer", 0.5f);
        const std::size_t blasts = log_count("Blast");  // earlier runs' too
        return run_until([&] { return log_count("Blast") > blasts; }, 2);
    }
    // Stands the player in the bomb zone, gives the zone two frames to notice him and then fills
    // the gauge outright instead of waiting about a hundred frames for it.
    void defuse() {
        run_until_bomb_counts();
        player().transform().set_position(object("Bomb/BombZone").transform().position());
        run_frames(2);
        prompt().helping_Loader->set_fill_amount(1.0f);
    }
};

struct EventCase {
    const char* event;
    // Brings the event about in a started mission; the game time it happened.
    std::function<double()> act;
    const char* clip;
    double after;      // seconds from the event to the sound
    const char* from;  // the object it sounds from; empty: unplaced
};

TEST_F(EventSounds, EachMissionEventPlaysItsOwnClipOnTime) {
    // The actions look their objects up when they are called, after begin() has opened a new
    // scene, so nothing here holds on to an object of an earlier one. The first case dates its
    // event one frame back, so that a voice recorded in the frame just run still counts.
    const std::vector<EventCase> cases{
        {"the run starts", [this] { return world.time() - 1.0 / 60; }, "Voice_GoGoGo", 0.0, ""},
        {"the bomb starts counting",
         [this] { return run_until([&] { return object("Bomb").active_self(); }, 20); },
         "BombPlanted", 0.0, ""},
        {"the countdown runs out", [this] { return run_out(); }, "TerroristsWin", 0.0, ""},
        {"the bomb blows up", [this] { return run_out(); }, "Explosion", 4.0, "Explosion"},
        {"the bomb is defused",
         [this] {
             defuse();
             // The event is dated from the frame in which the bomb's status turns, not from the
             // filling of the gauge, because the gauge is acted on in a later frame.
             return run_until([&] { return world.find_first<LookAtPlayer>()->is_Bomb_defuse; }, 2);
         },
         "BombDefused", 0.0, ""},
        {"the mission is complete",
         [this] {
             canvas().GameCompleted();
             return world.time();
         },
         "MissionComplete", 2.0, ""},
        {"the mission fails",
         [this] {
             canvas().GameFailed();
             return world.time();
         },
         "MissionFailed", 0.24, ""},
        {"the pause button",
         [this] {
             EXPECT_TRUE(click("Canvas/HUD/Pause"));
             return world.time();
         },
         "ButtonClick", 0.0, ""},
        {"the planted bomb beeps",
         [this] { return run_until([&] { return object("Bomb").active_self(); }, 20); }, "BombBeep",
         0.0, "Bomb"},
        {"a hostage is reached",
         [this] {
             // Puts the player two units to the side of the hostage, near enough to alert him; the
             // time that counts is the frame in which canAlert turns true.
             player().transform().set_position(object("Hostages/Hostage").transform().position() +
                                               glm::vec3(2, 1, 0));
             return run_until([&] { return world.find_first<HostageAI>()->canAlert; }, 1);
         },
         "Hostage_Help", 0.0, "Hostages/Hostage"},
        {"a medikit is used",
         [this] {
             // One medikit in store and a health bar at 0.4 give the button something to use and
             // something to heal.
             prefs().set_int("Madikit", 1);
             health().set_fill_amount(0.4f);
             EXPECT_TRUE(click("Canvas/HUD/Medikit"));
             return world.time();
         },
         "Medikit_Use", 0.0, ""},
        {"the defuse gauge fills a tenth",
         [this] {
             run_until_bomb_counts();
             player().transform().set_position(object("Bomb/BombZone").transform().position());
             // The prompt has to be showing before it can be tapped, and that takes the player
             // being noticed in the zone first.
             run_frames(2);
             EXPECT_TRUE(click("Canvas/HUD/DefusePrompt"));
             // The gauge gains 0.01 a frame, so a tenth is reached ten frames after the tap, which
             // is the 10/60 s expected below.
             return world.time();
         },
         "Defuse_Tick", 10.0 / 60, ""},
        {"a target of the firing range is shot",
         [this] {
             // The damage is sent as a message, so the result does not depend on aim or on a
             // weapon's own sounds.
             world.send_message(object("FiringRange/Dummy0"), "ApplyDamage", Value(10.0f), false);
             return world.time();
         },
         "Target_Down", 0.0, "FiringRange/Dummy0"},
        {"the range's hostage is shot",
         [this] {
             // The same message as for the target above; the clip differs by which dummy receives
             // it.
             world.send_message(object("FiringRange/Dummy2"), "ApplyDamage", Value(10.0f), false);
             return world.time();
         },
         "Hostage_Hit", 0.0, "FiringRange/Dummy2"},
        {"the hostage cries again",
         [this] {
             player().transform().set_position(object("Hostages/Hostage").transform().position() +
                                               glm::vec3(2, 1, 0));
             // Dated from the same alert as the first cry, so the second is expected 2.5 s after
             // the hostage notices the player.
             return run_until([&] { return world.find_first<HostageAI>()->canAlert; }, 1);
         },
         "Hostage_DontShoot", 2.5, "Hostages/Hostage"},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.event);
        begin();  // the scene afresh each time
        const double at = c.act();
        // Runs half a second past the expected moment, so a late sound is still found and fails on
        // its time instead of being reported as never played.
        run_for(c.after + 0.5);
        const auto heard = first(c.clip, at);
        ASSERT_TRUE(heard) << c.clip << " never played";
        EXPECT_NEAR(heard->time - at, c.after, on_time);
        // An empty name has to go with an unplaced sound and a named object with a placed one; a
        // mismatch either way fails.
        EXPECT_EQ(heard->position.has_value(), *c.from != '\0');
        if (*c.from) {
            // Hostages run on after crying out.
            EXPECT_LT(glm::distance(*heard->position, object(c.from).transform().position()), 3.0f);
        }
    }
}

TEST_F(EventSounds, SoldiersDieWithTheThreeDeathVoicesInTurn) {
    begin();
    run_for(3);
    auto alive = soldiers();
    // Three voices need a fourth death to show that the turn wraps round to the first.
    ASSERT_GE(alive.size(), 4u);
    for (int i = 0; i < 4; ++i) kill(*alive[static_cast<std::size_t>(i)]);
    std::vector<std::string> voices;
    for (const AudioRecord& r : records()) {
        // Picked by prefix and kept in recorded order, so other sounds between the deaths do not
        // matter.
        if (r.clip.starts_with("Death_")) voices.push_back(r.clip);
    }
    EXPECT_EQ(voices,
              (std::vector<std::string>{"Death_Argh", "Death_Groan", "Death_NoNo", "Death_Argh"}));
}

TEST_F(EventSounds, EachMenuPlaysItsOwnMusicOnTheMusicChannelsLooping) {
    for (const auto& [scene, clip] :
         {std::pair{"Main_MenuS", "MenuMusic"}, {"Menu", "LegacyMenuMusic"}}) {
        SCOPED_TRACE(scene);
        open(scene);
        run_frames(2);
        // Searching from time 0 is enough because the two menus use different clips; the first
        // menu's music cannot pass for the second's.
        const auto music = first(clip, 0.0);
        ASSERT_TRUE(music);
        EXPECT_EQ(music->kind, AudioRecord::Kind::play);
        EXPECT_TRUE(music->music);
        EXPECT_TRUE(music->loop);
        EXPECT_FALSE(music->position);
    }
}

// The player's own weapons: a clip each, heard at the player's ears.
TEST_F(EventSounds, EveryWeaponFiresItsOwnShotAndTheGunHandlingSoundsFollow) {
    begin();
    std::set<std::string> shots;
    for (const char* weapon :
         {"Pistol", "Rapture", "M16", "ShotGun", "Grenade", "A400", "MP44", "Silencer"}) {
        SCOPED_TRACE(weapon);
        GameObject* made = world.instantiate(weapon, {0, 50, 0}, {1, 0, 0, 0});
        ASSERT_TRUE(made);
        auto& gun = *made->get_component<shooter::Weapon>();
        // Emptied just before the shot so that the front record is the first sound the shot makes.
        // It is read without running a frame, so the sound has to start inside fire().
        world.service<AudioService>().headless()->clear_records();
        ASSERT_TRUE(gun.fire());
        ASSERT_FALSE(records().empty());
        EXPECT_TRUE(records().front().clip.starts_with("Shot_")) << records().front().clip;
        EXPECT_FALSE(records().front().position);
        // The set drops duplicates, so eight entries at the end mean eight different clips.
        shots.insert(records().front().clip);
    }
    EXPECT_EQ(shots.size(), 8u) << "two weapons share a shot";

    auto& weapons = *player().get_component<shooter::PlayerWeapons>();
    ASSERT_GE(weapons.weapons().size(), 1u);
    shooter::Weapon& gun = *weapons.current();
    gun.ammo_in_clip = 0;
    run_for(1);
    // No frame runs from here to the end of the test, so this one time serves for the dry shot,
    // the reload and the switch.
    const double dry_at = world.time();
    EXPECT_FALSE(weapons.fire());
    EXPECT_TRUE(first("Weapon_DryFire", dry_at));
    weapons.reload();
    EXPECT_TRUE(first("Weapon_Reload", dry_at));
    // The M16 becomes the second weapon, at index 1. The count of one below covers picking it up
    // and selecting it together.
    weapons.pick_up(*world.instantiate("M16", player().transform().position(), {1, 0, 0, 0})
                         ->get_component<shooter::Weapon>());
    weapons.select(1);
    EXPECT_TRUE(first("Weapon_Switch", dry_at));
    EXPECT_EQ(all("Weapon_Switch").size(), 1u);
    weapons.select(1);
    EXPECT_EQ(all("Weapon_Switch").size(), 1u) << "the weapon in hand was not switched";
}

TEST_F(EventSounds, StepsSoundByTheGroundUnderTheWalker) {
    begin();
    Input& input = world.service<Input>();
    const std::pair<glm::vec3, const char*> grounds[] = {
        {{-30, 1.2f, -40}, "Footstep_Concrete"},
        // On the metal container in the middle of the level.
        {{-2, 4.1f, -5}, "Footstep_Metal"},
    };
    for (const auto& [at, clip] : grounds) {
        SCOPED_TRACE(clip);
        begin();  // no steps carried over
        player().transform().set_position(at);
        // Facing along the container's length (+x).
        auto& look = *player().get_component<shooter::TouchLook>();
        // The drag is multiplied by the sensitivity, so the angle still missing is divided by it.
        // From a yaw of 30 with a sensitivity of 0.5, a drag of 120 turns the remaining 60
        // degrees.
        look.look({(90.0f - look.yaw()) / look.sensitivity_x, 0.0f});
        // Lets the player settle on the ground at the new place before the time is noted.
        run_frames(10);
        const double since = world.time();
        input.press(Key::w);
        // Covering 3.5 m in 0.7 s is 5 m a second. One step falls at 2 m, and the second would
        // need 4 m.
        run_for(0.7);
        input.release(Key::w);
        const auto step = first(clip, since);
        ASSERT_TRUE(step);
        EXPECT_FALSE(step->position) << "the player's own steps";
        EXPECT_EQ(all(clip).size(), 1u) << "one step in 3.5 m at 2 m a step";
    }
}

TEST_F(EventSounds, StepsOnSandAndSnowSoundOfTheirGround) {
    // Walked straight on from the first start of the desert and the snowfield: loose ground,
    // not the plain step.
    const std::tuple<int, const char*, const char*> missions[] = {
        {3, "GamePlayRegion03", "Footstep_Sand"}, {5, "GamePlayRegion05new", "Footstep_Snow"}};
    for (const auto& [number, scene, clip] : missions) {
        SCOPED_TRACE(clip);
        // Does for a named scene what begin() does for the usual one: choose the mission before
        // opening, press Start, then clear the damage hooks. The time scale is set back to 1 so
        // that a pause from an earlier run cannot carry over.
        Game_Controller::Instance().selected_Mission = number;
        Game_Controller::Instance().selected_Level = 1;
        world.set_time_scale(1.0f);
        open(scene);
        run_frames(1);
        ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
        run_frames(1);
        shooter::hooks().player_hit = nullptr;
        weapons::hooks().player_collider_hit = nullptr;
        Input& input = world.service<Input>();
        run_frames(10);
        const double since = world.time();
        input.press(Key::w);
        run_for(1.0);
        input.release(Key::w);
        EXPECT_TRUE(first(clip, since));
        // A plain step here would mean that the ground was not recognised, even if the right clip
        // also played.
        EXPECT_FALSE(first("Footstep_Concrete", since));
    }
}

TEST_F(EventSounds, ABulletSoundsByWhatItStrikesWhereItStrikes) {
    begin();
    run_for(2);
    GameObject& soldier = *soldiers().front();
    const glm::vec3 body = soldier.transform().position() + glm::vec3(0, 1, 0);
    // A side of the soldier with a clear line to him.
    glm::vec3 beside = body + glm::vec3(0, 0, -3);
    for (const glm::vec3 side :
         {glm::vec3(0, 0, -3), glm::vec3(0, 0, 3), glm::vec3(3, 0, 0), glm::vec3(-3, 0, 0)}) {
        // Casts from three units out back towards the body and accepts the side if the first thing
        // hit belongs to the soldier. Triggers are ignored. If no side is clear, the first one
        // stays in use and the checks further down decide.
        const auto seen =
            world.service<Physics>().raycast(body + side, -glm::normalize(side), 5.0f,
                                             LayerMask::default_raycast(), QueryTriggers::ignore);
        if (seen && &seen->collider->game_object().root() == &soldier) {
            beside = body + side;
            break;
        }
    }
    struct Target {
        const char* clip;
        glm::vec3 from;
        glm::vec3 to;
    };
    const Target targets[] = {
        {"Impact_Wall", {-40, 2, 45}, {-40, 2, 60}},      // the north wall
        {"Impact_Metal", {0, 1.5f, -12}, {0, 1.5f, -5}},  // the container
        {"Impact_Body", beside, body},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.clip);
        // The pistol is created already pointing along the line from its place to the target, so
        // firing needs no aiming step.
        GameObject* made = world.instantiate(
            "Pistol", t.from, glm::quatLookAtLH(glm::normalize(t.to - t.from), {0, 1, 0}));
        const double since = world.time();
        // Noted before the shot, so that the events read afterwards are those of this shot and not
        // of earlier fire.
        const std::uint64_t serial = world.service<shooter::CombatEvents>().last_serial();
        ASSERT_TRUE(made->get_component<shooter::Weapon>()->fire());
        // Looked up with no frame in between, so the strike has to be worked out and sounded
        // within fire().
        const auto hit = first(t.clip, since);
        ASSERT_TRUE(hit);
        ASSERT_TRUE(hit->position) << "heard where it struck";
        // Where the shot landed: on a wall where physics sees it, on a soldier's body inside
        // his hit zone's box.
        std::optional<glm::vec3> landed;
        // Keeps the end point of the last shot event since the noted serial.
        for (const auto& e : world.service<shooter::CombatEvents>().since(serial))
            if (e.kind == shooter::CombatEventKind::shot) landed = e.to;
        ASSERT_TRUE(landed);
        EXPECT_LT(glm::distance(*hit->position, *landed), 0.01f);
        // An independent check of the landing point. The sound must match the reported point to
        // within 0.01, while that point may lie up to 0.5 from the surface physics finds, because
        // a body hit ends inside the hit zone.
        const auto struck =
            world.service<Physics>().raycast(t.from, glm::normalize(t.to - t.from), 100.0f,
                                             LayerMask::default_raycast(), QueryTriggers::ignore);
        ASSERT_TRUE(struck);
        EXPECT_LT(glm::distance(*landed, struck->point), 0.5f);
        world.destroy(*made);
        // Moves game time on, so that the next target's search starts after this impact.
        run_frames(1);
    }
}

TEST_F(EventSounds, EnemiesFireFromTheirMuzzlesAndAHitOnThePlayerHurtsAtHisEars) {
    begin();
    run_for(2);
    auto& gun = *soldiers().front()->get_component_in_children<shooter::Shooter>();
    const double since = world.time();
    // The soldier's gun is fired directly, so the test does not wait for him to decide to shoot.
    ASSERT_TRUE(gun.fire());
    const auto shot = first("EnemyFire", since);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->position);
    EXPECT_LT(glm::distance(*shot->position, gun.transform().position()), 0.01f);

    const glm::vec3 chest = player().transform().position();
    // The bullet starts four units behind the chest on the z axis and faces +z, straight at the
    // player. The hurt sound is looked up without a frame being run, and it has to come even
    // though begin() cleared the damage hooks.
    world.instantiate("EnemyBullet", chest + glm::vec3(0, 0, -4),
                      glm::quatLookAtLH(glm::vec3(0, 0, 1), {0, 1, 0}));
    const auto hurt = first("PlayerHurt", since);
    ASSERT_TRUE(hurt);
    EXPECT_FALSE(hurt->position);

    // The rocket gunner's launch, and the missile's blast where it goes off.
    GameObject* gunner = world.instantiate("Police_Rocket_Gunner", {30, 0, 30}, {1, 0, 0, 0});
    ASSERT_TRUE(gunner);
    // The launcher sits on the gunner or one of his children, so it is searched for below him.
    auto& launcher = *gunner->get_component_in_children<weapons::MissileLauncher>();
    ASSERT_TRUE(launcher.Shoot());
    const auto launch = first("EnemyRocket", since);
    ASSERT_TRUE(launch);
    EXPECT_TRUE(launch->position);
    auto* missile = world.find_first<weapons::ExplosiveDamage>();
    ASSERT_TRUE(missile);
    // Copied before the explosion, so the comparison does not have to read a missile that may be
    // gone by then.
    const glm::vec3 at = missile->transform().position();
    missile->Explode();
    const auto blast = first("MissileBlast", since);
    ASSERT_TRUE(blast);
    ASSERT_TRUE(blast->position);
    EXPECT_LT(glm::distance(*blast->position, at), 0.01f);
}

TEST_F(EventSounds, TheBombBeepsFasterAsItsTimeRunsOutAndStopsWhenDefused) {
    begin();
    run_until_bomb_counts();
    // The time left as counting begins, which serves as the whole length when the expected
    // interval is worked out.
    const float full = bomb_timer();
    const BombBeep& beep = *object("Bomb").get_component<BombBeep>();
    run_for(10);
    auto beeps = all("BombBeep");
    ASSERT_GE(beeps.size(), 3u);
    // Measured between the second and third beeps, about a second into the countdown, which is why
    // the expected interval is taken at full - 1. Two frames of difference are allowed.
    const double early_gap = beeps[2].time - beeps[1].time;
    EXPECT_NEAR(early_gap, beep.Interval(full - 1.0f, full), 2.0 / 60);
    EXPECT_GT(early_gap, 0.8);

    set_field(mission(), "GameController", "ref_bombTimer", 3.0f);
    const double late = world.time();
    run_for(2);
    beeps = all("BombBeep");
    std::vector<double> late_times;
    for (const AudioRecord& r : beeps) {
        // Strictly later than the jump, so beeps paced by the old remaining time are left out.
        if (r.time > late) late_times.push_back(r.time);
    }
    // Two seconds take the countdown from 3 s left to about 1 s, and at least six beeps have to
    // fit into them.
    ASSERT_GE(late_times.size(), 6u);
    EXPECT_LT(late_times[1] - late_times[0], 0.2);

    Game_Controller::Instance().ref_BombStatus->is_Bomb_defuse = true;
    const std::size_t heard = all("BombBeep").size();
    // With about 1 s left the beeps were close together, so an unchanged count over 2 s shows that
    // the defuse silenced them.
    run_for(2);
    EXPECT_EQ(all("BombBeep").size(), heard);
}

TEST_F(EventSounds, TheSettingsSwitchesSilenceTheKitsSoundsTooEachOnItsOwn) {
    begin();
    Constants& settings = *Game_Controller::Instance().ref_Constants;
    auto& gun = *player().get_component<shooter::PlayerWeapons>();
    GameObject& speaker = world.create_object("Radio");
    auto& radio = speaker.add_component<AudioSource>();
    // Kept from starting by itself, so the tune is recorded when the loop below plays it.
    radio.play_on_awake = false;
    // This flag puts the source under the music switch; without it the sound switch would govern
    // it.
    radio.music = true;
    radio.clip = {"MenuMusic"};
    struct Case {
        int sound, music;
        float shot, tune;
    };
    // A status of 1 silences and 0 leaves the sound on. With sound 1 and music 0 the shot is heard
    // at 0 and the tune at 1, and the last case is the reverse.
    for (const Case& c : {Case{0, 0, 1.0f, 1.0f}, Case{1, 0, 0.0f, 1.0f}, Case{0, 1, 1.0f, 0.0f}}) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + ", music " + std::to_string(c.music));
        settings._Set_Sound_Status(c.sound);
        settings._Set_Music_Status(c.music);
        // Moves `since` beyond the previous case's records, which hold the same two clips.
        run_for(1);
        const double since = world.time();
        ASSERT_TRUE(gun.fire());
        radio.play();
        // A silenced sound is still recorded, with a heard level of 0, so the record must exist in
        // all three cases.
        ASSERT_TRUE(first("Shot_Pistol", since));
        EXPECT_EQ(first("Shot_Pistol", since)->heard, c.shot);
        EXPECT_EQ(first("MenuMusic", since)->heard, c.tune);
    }
}

}  // namespace
}  // namespace lf::test
