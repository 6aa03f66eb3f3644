// A person playing a mission in the window: the mouse taken and given back, looking, shooting a
// soldier down, reloading and switching, being hit, finding the bomb, all through real SDL events
// pushed by window script steps.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui.h"
#include "frontend/hud_overlay.h"
#include "game/actors/EnemyController.h"
#include "game/actors/EnemyScript.h"
#include "game/core/Saved_Keys.h"
#include "game/mission/UI_BombMarker.h"
#include "kits/ads/ads.h"
#include "kits/shooter/ai_turret.h"
#include "kits/shooter/shooter.h"
#include "kits/shooter/touch_look.h"
#include "kits/shooter/weapons.h"
#include "kits/widgets/display.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

constexpr std::uint32_t arrow_red = 0xEB1F14;
constexpr std::uint32_t bomb_amber = 0xFFB81A;

class PlayWindowTest : public WindowTest {
  protected:
    explicit PlayWindowTest(const WindowOptions& window = {})
        : WindowTest(SessionOptions{}, window) {}

    void start_mission() {
        world().prefs().set_int(std::string(Saved_Keys::Madikit), 9);
        open("GamePlayRegion01");
        script("mouse click Start\nwait 0.3\n");
    }
    shooter::PlayerWeapons& hands() {
        return *world().find("PlayerController")->get_component<shooter::PlayerWeapons>();
    }
    std::string text_of(std::string_view name) {
        const CanvasElement* e = game().layout().find(name);
        if (!e) return "(not shown)";
        if (e->text) return e->text->text;
        return e->label ? e->label->text : "(no text)";
    }
    void until_no_card() {
        auto& stand_in = world().service<ads::StandIn>();
        for (double t = 0.0; t < 5.0 && !stand_in.cards().empty(); t += frame) run_frames(1);
    }
    GameObject* first_rifleman() {
        GameObject* found = nullptr;
        for (double t = 0.0; t < 3.0 && !(found = world().find("Rifleman(Clone)")); t += frame)
            run_frames(1);
        return found;
    }
    // Stands the soldier `distance` units from the player's eye along `way` (on the ground), held
    // there: his legs, his mind and his trigger finger are switched off; his gun still fires.
    void stand_soldier(GameObject& soldier, glm::vec3 way, float distance) {
        const glm::vec3 eye = world().find("Camera")->transform().position();
        soldier.transform().set_position(eye + glm::normalize(way) * distance -
                                         glm::vec3(0, 1.7f, 0));
        if (auto* mind = soldier.get_component<EnemyController>()) mind->set_enabled(false);
        if (auto* legs = soldier.get_component<NavMeshAgent>()) legs->set_enabled(false);
        if (auto* trigger = soldier.get_component_in_children<shooter::AITurret>())
            trigger->set_enabled(false);
    }
    static std::string point(const glm::vec3& p) {
        return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
    }
    ScreenRect screen() const { return {0, 0, 1280, 720}; }
};

TEST_F(PlayWindowTest, AClickOnTheViewBeforeStartLeavesStartAndEscWorking) {
    open("GamePlayRegion01");
    script(R"(
        mouse click 900 600
        wait 0.3
        mouse click Start
        wait 0.3
        expect active //StartingPanel false
    )");
    EXPECT_FALSE(game().mouse_captured()) << "neither the early click nor Start takes the mouse";
    script("key tap escape\nwait 0.2\n");
    EXPECT_TRUE(shows("Resume")) << "Esc pauses the run";
}

TEST_F(PlayWindowTest, TheViewTakesTheMouseEscGivesItBackAndTheMouseLooks) {
    start_mission();
    script("mouse click Medikit\n");
    EXPECT_FALSE(game().mouse_captured()) << "a click on a widget is a widget click";
    script("mouse click 640 360\n");
    EXPECT_TRUE(game().mouse_captured()) << "a click on the 3D view in play takes the mouse";

    script("key tap escape\nwait 0.2\n");
    EXPECT_FALSE(game().mouse_captured());
    ASSERT_TRUE(shows("Resume"));
    // Beside the pause panel (its buttons fill the middle): the view under its backdrop.
    script("mouse click 150 500\n");
    EXPECT_FALSE(game().mouse_captured()) << "no look while the pause panel is up";
    ASSERT_TRUE(shows("Resume")) << "and the click pressed nothing";
    // The pause's advertisement cards come first; a click on one only closes it.
    until_no_card();
    script("mouse click Resume\nwait 0.2\n");
    until_no_card();
    script("mouse click 640 360\n");
    ASSERT_TRUE(game().mouse_captured());

    // At the default sensitivity a full turn takes about 8000 px: 400 px turn 18 degrees.
    const auto* look = world().find("PlayerController")->get_component<shooter::TouchLook>();
    const float before = look->yaw();
    script("mouse move 400 0\n");
    EXPECT_NEAR(look->yaw() - before, 18.0f, 0.5f);
    // The setting is felt at once: at its top, four times as fast.
    world().prefs().set_float(shooter::TouchLook::sensitivity_key, 1.0f);
    const float mid = look->yaw();
    script("mouse move 100 0\n");
    EXPECT_NEAR(look->yaw() - mid, 18.0f, 0.5f);
}

TEST_F(PlayWindowTest, ASoldierInFrontFallsToClicksWithHitMarkersAndTheKillLabelMoves) {
    start_mission();
    ASSERT_EQ(text_of("EnemiesCountLabel"), "0 / 6");
    GameObject* rifleman = first_rifleman();
    ASSERT_NE(rifleman, nullptr);
    // A soldier holds his spawn point for his first seconds; the player stands 8 units off.
    const Transform& eye = world().find("Camera")->transform();
    const glm::vec3 ahead{eye.forward().x, 0.0f, eye.forward().z};
    stand_soldier(*rifleman, ahead, 8.0f);
    const glm::vec3 aim = rifleman->transform().position() + glm::vec3(0, 1.2f, 0);
    script("wait 0.1\nlook //Camera " + point(aim) +
           "\nmouse click 640 360\nmouse down\nwait 0.05\n");
    ASSERT_GT(game().feedback().player().last_hit, 0.0) << "the first shot hit";
    const Picture hit = game().picture();
    // The hit marker's strokes lie on the diagonals, 8 to 15 px out from the middle.
    const ScreenRect diagonal{640 + 7, 360 + 7, 7, 7};
    EXPECT_GT(count_near(hit, diagonal, 0xFFFFFF, 40), 6) << "the white hit marker";
    script("wait 0.7\n");
    ASSERT_GT(game().feedback().player().last_kill, 0.0) << "three pistol shots kill";
    const Picture kill = game().picture();
    const ScreenRect outer{640 + 12, 360 + 12, 8, 8};
    EXPECT_GT(count_near(kill, outer, 0xF23326, 50), 6) << "the larger red kill marker";
    script("mouse up\nwait 0.1\n");
    EXPECT_EQ(text_of("EnemiesCountLabel"), "1 / 6");
}

TEST_F(PlayWindowTest, ADummyOnTheRangeFallsToAClickAndStaysDown) {
    start_mission();
    GameObject& dummy = *world().find_path("FiringRange/Dummy0");
    // Its chest, seen from where the player starts.
    script("look //Camera " + point(dummy.transform().position() + glm::vec3(0, 0.3f, 0)) +
           "\nmouse click 640 360\nwait 0.1\n");
    const Picture standing = game().picture();
    script("mouse down\nwait 0.05\nmouse up\n");
    EXPECT_TRUE(dummy.get_component<EnemyScript>()->isShot);
    script("wait 1.5\n");
    const Picture down = game().picture();
    // Above the crosshair, where its shoulders and head stood, the wall behind shows.
    const ScreenRect head{634, 326, 12, 22};
    const int dark_before = count_near(standing, head, 0x101010, 40);
    const int dark_after = count_near(down, head, 0x101010, 40);
    EXPECT_GT(dark_before, 30) << "the dark board stands at the crosshair";
    EXPECT_LT(dark_after, dark_before / 4) << "and lies flat once shot";
    EXPECT_FALSE(world().find_path("FiringRange/Dummy1")->get_component<EnemyScript>()->isShot);
}

TEST_F(PlayWindowTest, ReloadAndSwitchWithKeysAndAnEmptyClipClicks) {
    world().prefs().set_int(std::string(Saved_Keys::unlockedM16), 1);
    start_mission();
    EXPECT_EQ(text_of("AmmoLabel"), "12 / 48");
    EXPECT_EQ(text_of("WeaponName"), "Pistol");
    script("mouse click 640 360\nmouse down\nwait 0.4\nmouse up\n");
    EXPECT_EQ(text_of("AmmoLabel"), "10 / 48");
    script("key tap r\n");
    EXPECT_EQ(text_of("WeaponName"), "Pistol  reloading");
    EXPECT_EQ(text_of("AmmoLabel"), "10 / 48") << "the rounds go in at the end of the reload";
    script("wait 1.3\n");
    EXPECT_EQ(text_of("AmmoLabel"), "12 / 46");
    EXPECT_EQ(text_of("WeaponName"), "Pistol");

    script("key tap 2\nwait 0.5\n");
    EXPECT_EQ(text_of("WeaponName"), "M16");
    EXPECT_EQ(text_of("AmmoLabel"), "30 / 120");
    EXPECT_GT(game().feedback().player().switch_started, 0.0);

    hands().current()->ammo_in_clip = 0;
    hands().current()->reserve_ammo = 0;
    const std::uint64_t before = world().service<shooter::CombatEvents>().last_serial();
    script("mouse down\nwait 0.1\nmouse up\n");
    const auto events = world().service<shooter::CombatEvents>().since(before);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) {
        return e.kind == shooter::CombatEventKind::empty_click;
    })) << "the empty clip clicks";
    EXPECT_FALSE(std::any_of(events.begin(), events.end(), [](const auto& e) {
        return e.kind == shooter::CombatEventKind::shot;
    }));
}

// Pixels of the rectangle in `a` whose colour shows nowhere within `reach` pixels in `b`: what
// moved further than a sway, or is not there at all.
int pixels_unmatched(const Picture& a, const Picture& b, const ScreenRect& r, int reach = 6) {
    const auto near = [](std::uint32_t p, std::uint32_t q) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(static_cast<int>((p >> shift) & 0xff) -
                         static_cast<int>((q >> shift) & 0xff)) > 24)
                return false;
        }
        return true;
    };
    int unmatched = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const std::uint32_t p = a.rgb(x, y);
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy) {
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.width && v < b.height && near(p, b.rgb(u, v));
                }
            }
            unmatched += found ? 0 : 1;
        }
    }
    return unmatched;
}

TEST_F(PlayWindowTest, EachOfTheEightWeaponsShowsInHandAndAShotKicksIt) {
    for (std::string_view flag : Saved_Keys::Legacy_Weapon_Flags)
        world().prefs().set_int(std::string(flag), 1);
    start_mission();
    // Lower right, clear of the subtitles and left of the ammo and the weapon's name, which
    // change with the weapon too.
    const ScreenRect hand{730, 400, 250, 320};
    const int area = static_cast<int>(hand.width * hand.height);
    std::vector<Picture> held;
    std::vector<std::string> names;
    for (int key = 1; key <= 8; ++key) {
        script("key tap " + std::to_string(key) + "\nwait 0.6\n");
        names.push_back(text_of("WeaponName"));
        held.push_back(game().picture());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Pistol", "Rapture", "M16", "Shotgun", "Grenades",
                                               "A400", "MP44", "Silenced Pistol"}));
    for (std::size_t i = 0; i < held.size(); ++i) {
        for (std::size_t j = i + 1; j < held.size(); ++j) {
            EXPECT_GT(
                pixels_unmatched(held[i], held[j], hand) + pixels_unmatched(held[j], held[i], hand),
                area / 100)
                << names[i] << " and " << names[j] << " look the same in hand";
        }
    }

    script("key tap 3\nwait 0.6\nmouse click 640 360\nwait 0.6\n");
    const Picture rest = game().picture();
    script("mouse down\nwait 0.05\n");
    const Picture kicked = game().picture();
    script("mouse up\nwait 1.0\n");
    const Picture settled = game().picture();
    const int kick = pixels_unmatched(kicked, rest, hand);
    EXPECT_GT(kick, area / 50) << "a shot kicks the weapon";
    EXPECT_LT(pixels_unmatched(settled, rest, hand), kick / 10) << "and it settles back";
}

TEST_F(PlayWindowTest, AHitFromASoldierShowsTheDamageArrowOnHisSide) {
    start_mission();
    // Turned along +z, with open ground to the right for the soldier to stand on.
    const glm::vec3 at = world().find("PlayerController")->transform().position();
    script("look //PlayerController " + point(at + glm::vec3(0, 0, 10)) + "\n");
    GameObject* rifleman = first_rifleman();
    ASSERT_NE(rifleman, nullptr);
    // The soldier stands 8 units to the player's right.
    const Transform& eye = world().find("Camera")->transform();
    stand_soldier(*rifleman, {eye.right().x, 0.0f, eye.right().z}, 8.0f);
    GameObject& player = *world().find("PlayerController");
    script("wait 0.1\n");
    auto* gun = rifleman->get_component_in_children<shooter::Shooter>();
    ASSERT_NE(gun, nullptr);
    const glm::vec3 chest = player.transform().position();
    const glm::vec3 from = gun->transform().position();
    gun->transform().set_rotation(glm::quatLookAt(-glm::normalize(chest - from), {0, 1, 0}));
    const std::size_t hurts_before = game().feedback().player().hurts.size();
    const double fired = world().time();
    ASSERT_TRUE(gun->fire());
    script("wait 0.05\n");
    const auto shots = world().service<shooter::CombatEvents>().since(0);
    const GameObject* struck = shots.empty() ? nullptr : shots.back().struck.get();
    ASSERT_GT(game().feedback().player().hurts.size(), hurts_before)
        << "the shot hit the player, not " << (struck ? struck->name() : "nothing");
    const Picture p = game().picture();
    const int right = count_near(p, {1180, 260, 100, 200}, arrow_red, 40);
    const int left = count_near(p, {0, 260, 100, 200}, arrow_red, 40);
    EXPECT_GT(right, 100) << "the arrow on the right edge";
    EXPECT_EQ(left, 0);
    // Other soldiers may hit the player meanwhile; this hit's arrow is gone after a second.
    script("wait 1.2\n");
    for (const PlayerFeedback::Hurt& h : game().feedback().player().hurts) EXPECT_GT(h.time, fired);
}

TEST_F(PlayWindowTest, TheBombMarkerAppearsOncePlantedWithItsDistance) {
    start_mission();
    const auto* marker = world().find_all<UI_BombMarker>().front();
    EXPECT_FALSE(marker->isShown());
    // The mini-map, where the planted bomb shows as an amber diamond.
    const ScreenRect map{40, 60, 128, 128};
    const int map_before = count_near(game().picture(), map, bomb_amber, 30);
    script("call GameController.activate_Bomb\nwait 0.1\n");
    ASSERT_TRUE(marker->isShown());
    const glm::vec3 eye = world().find("Camera")->transform().position();
    EXPECT_NEAR(marker->distance(), glm::distance(eye, marker->worldPosition()), 0.5f);
    EXPECT_GT(count_near(game().picture(), map, bomb_amber, 30), map_before + 20)
        << "the bomb on the mini-map";
    // Turned to face it, the marker sits where the bomb shows, in the middle of the screen.
    const glm::vec3 bomb = marker->worldPosition();
    const ScreenRect middle{620, 340, 40, 40};
    script("look //Camera " + point(bomb + glm::vec3(0, 3, 0)) + "\nwait 0.05\n");
    const int off = count_near(game().picture(), middle, bomb_amber, 30);
    script("look //Camera " + point(bomb) + "\nwait 0.05\n");
    EXPECT_TRUE(marker->onScreen());
    EXPECT_NEAR(marker->screenPosition().x, 640.0f, 4.0f);
    EXPECT_NEAR(marker->screenPosition().y, 360.0f, 4.0f);
    EXPECT_GT(count_near(game().picture(), middle, bomb_amber, 30), off + 100)
        << "the diamond drawn where the bomb is";
}

TEST_F(PlayWindowTest, UnderThePanelsTheMiniMapKeepsItsLook) {
    // Before Start and under the pause panel the map square shows the HUD's dark map dimmed,
    // not the map camera's own grey picture that sits beneath it.
    world().prefs().set_int(std::string(Saved_Keys::Madikit), 9);
    open("GamePlayRegion01");
    const ScreenRect map{44, 64, 120, 120};
    const auto camera_grey = [&] { return count_near(game().picture(), map, 0x42413D, 8); };
    EXPECT_LT(camera_grey(), 200) << "under the start panel";
    script(
        "mouse click Start\nwait 0.3\nkey tap escape\nwait 0.1\nexpect active //PausePanel true\n");
    EXPECT_LT(camera_grey(), 200) << "under the pause panel";
}

class SmallWindowTest : public PlayWindowTest {
  protected:
    SmallWindowTest() : PlayWindowTest(WindowOptions{960, 540}) {}
};

TEST_F(SmallWindowTest, FullScreenKeepsTheClicksInStepWithTheLayout) {
    open("GamePlayRegion01");
    const ScreenRect before = game().layout().find("Start")->rect;
    script("key tap f11\nwait 0.3\n");
    ASSERT_NE(game().window().size().x, 960) << "F11 changed the window's size";
    EXPECT_NE(game().layout().find("Start")->rect.x, before.x);
    script("mouse click Start\nwait 0.3\nexpect active //StartingPanel false\n");
}

}  // namespace
}  // namespace lf::test
