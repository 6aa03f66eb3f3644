// The sniper kit's sound gate: gun, bullet and hit sound mute their audio at their start unless
// "enableSound" is saved as 1 (absent counts as on, as for the legacy sound manager).
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/audio_source.h"
#include "kits/sniper/sniper_bullet.h"
#include "kits/sniper/sniper_gun.h"
#include "kits/sniper/sniper_hit_sound.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using namespace lf::sniper;

enum class Kind { gun, bullet, hit_sound };

const char* name_of(Kind kind) {
    switch (kind) {
        case Kind::gun:
            return "gun";
        case Kind::bullet:
            return "bullet";
        case Kind::hit_sound:
            return "hit sound";
    }
    return "";
}

// The component on an object of its own with a silent audio source beside it.
AudioSource& gated(World& world, Kind kind) {
    GameObject& o = world.create_object(name_of(kind));
    auto& source = o.add_component<AudioSource>();
    source.play_on_awake = false;
    switch (kind) {
        case Kind::gun:
            o.add_component<SniperGun>();
            break;
        case Kind::bullet:
            o.add_component<SniperBullet>().speed = 0.0f;
            break;
        case Kind::hit_sound:
            o.add_component<SniperHitSound>().lifetime = 0.0f;
            break;
    }
    return source;
}

using SoundGateTest = WorldTest;

TEST_F(SoundGateTest, MutesAtStartUnlessTheSwitchIsOne) {
    struct Case {
        std::optional<int> saved;
        bool muted;
    };
    const Case cases[] = {{std::nullopt, false}, {1, false}, {0, true}, {5, true}, {-1, true}};
    for (Kind kind : {Kind::gun, Kind::bullet, Kind::hit_sound}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name_of(kind)) +
                         " enableSound=" + (c.saved ? std::to_string(*c.saved) : "absent"));
            // A key cannot be taken out again, so each case has a fresh world and save.
            auto fresh = make_world({});
            if (c.saved) fresh->prefs().set_int("enableSound", *c.saved);
            AudioSource& source = gated(*fresh, kind);
            EXPECT_FALSE(source.mute()) << "before its start";
            fresh->step(frame_seconds);
            EXPECT_EQ(source.mute(), c.muted);
            // The gate reads the switch; writing it is the legacy sound manager's business.
            EXPECT_EQ(fresh->prefs().has_key("enableSound"), c.saved.has_value());
        }
    }
}

TEST_F(SoundGateTest, TheSwitchIsReadOnceWhenItStarts) {
    for (Kind kind : {Kind::gun, Kind::bullet, Kind::hit_sound}) {
        SCOPED_TRACE(name_of(kind));
        // Switched off between creation and start: the start decides.
        prefs().set_int("enableSound", 1);
        AudioSource& off_at_start = gated(world, kind);
        prefs().set_int("enableSound", 0);
        run_frames(1);
        EXPECT_TRUE(off_at_start.mute());
        // Later switching leaves a started component as it was, either way.
        prefs().set_int("enableSound", 1);
        run_frames(3);
        EXPECT_TRUE(off_at_start.mute());

        AudioSource& on_at_start = gated(world, kind);
        run_frames(1);
        prefs().set_int("enableSound", 0);
        run_frames(3);
        EXPECT_FALSE(on_at_start.mute());
    }
}

TEST_F(SoundGateTest, GatesTheSourceItIsGivenRatherThanItsOwn) {
    prefs().set_int("enableSound", 0);
    GameObject& gun = world.create_object("Rifle");
    auto& own = gun.add_component<AudioSource>();
    own.play_on_awake = false;
    GameObject& barrel = world.create_object("Barrel", &gun);
    auto& given = barrel.add_component<AudioSource>();
    given.play_on_awake = false;
    gun.add_component<SniperGun>().audio = Ref<AudioSource>(given);
    run_frames(1);
    EXPECT_TRUE(given.mute());
    EXPECT_FALSE(own.mute());
}

}  // namespace
}  // namespace lf::test
