/*
 * Fires a Shooter directly and counts the casings left in the world to see what each shot did. The
 * tests cover which guns eject a casing, how game time limits the rate of fire, and when casings
 * disappear. The fixture gives each gun the same casing template, whose clones are recognised by
 * name.
 */
#include "kits/shooter/shooter.h"

#include <cctype>
#include <string>

#include "tests/support/world_fixture.h"

namespace lf::shooter {
namespace {

class ShooterTest : public test::WorldTest {
  protected:
    Shooter& gun(const std::string& name) {
        auto& s = world.create_object(name).add_component<Shooter>();
        s.casing = TemplateRef{"test/shooter_Casing"};
        return s;
    }
    // Counts the clones that exist now, not those ever ejected, so a casing whose lifetime has run
    // out is no longer included.
    int casings() const {
        int n = 0;
        world.each_object([&](GameObject& o) { n += o.name() == "shooter_Casing(Clone)"; });
        return n;
    }
};

struct CasingCase {
    const char* name;
    int casings;
    bool eject_casings = true;  // the field says for any gun what the name says for one
};

// Test names may hold only letters and digits, so the rest is dropped:
// "Police_Rocket_Gunner(Clone)" becomes PoliceRocketGunnerClone. The suffix keeps the two "Gun"
// cases apart, as names within a suite must be unique.
std::string name_of(const CasingCase& c) {
    std::string name;
    for (const char ch : std::string(c.name))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name + (c.eject_casings ? "" : "SaidNoCasings");
}

void PrintTo(const CasingCase& c, std::ostream* os) {
    *os << name_of(c);
}

class CasingTest : public ShooterTest, public ::testing::WithParamInterface<CasingCase> {};

// The exception goes by the exact object name, so the one ending in "(Clone)" still ejects. Either
// the name or the field is enough to hold the casing back.
TEST_P(CasingTest, EjectsACasingPerShotExceptOnTheRocketGunner) {
    Shooter& s = gun(GetParam().name);
    s.eject_casings = GetParam().eject_casings;
    ASSERT_TRUE(s.fire());
    EXPECT_EQ(casings(), GetParam().casings);
}

INSTANTIATE_TEST_SUITE_P(Names, CasingTest,
                         ::testing::Values(CasingCase{"Police_Rocket_Gunner", 0},
                                           CasingCase{"Police_Rocket_Gunner(Clone)", 1},
                                           CasingCase{"Gun", 1}, CasingCase{"Gun", 0, false},
                                           CasingCase{"Police_Rocket_Gunner", 0, false}),
                         [](const auto& info) { return name_of(info.param); });

TEST_F(ShooterTest, FiresAtMostFireRateTimesASecondOfGameTime) {
    Shooter& s = gun("Gun");
    s.fire_rate = 5.0f;
    int shots = 0;
    // Sixty frames make one second. At 5 shots a second the gun fires at about 0, 0.2, 0.4, 0.6
    // and 0.8 s, and the next shot is due just as the loop ends, which is why the one below
    // succeeds.
    for (int frame = 0; frame < 60; ++frame) {
        shots += s.fire();
        run_frames(1);
    }
    EXPECT_EQ(shots, 5);

    EXPECT_TRUE(s.fire());
    world.set_time_scale(0.0f);  // paused time allows no further shot
    run_frames(60);
    EXPECT_FALSE(s.fire());
}

TEST_F(ShooterTest, CasingsGoAfterTheirLifetime) {
    Shooter& s = gun("Gun");
    s.casing_lifetime = 0.5f;
    s.fire();
    // The casing is checked at about 0.4 s and 0.6 s, on either side of its lifetime of 0.5 s.
    run_for(0.4);
    EXPECT_EQ(casings(), 1);
    run_for(0.2);
    EXPECT_EQ(casings(), 0);
}

}  // namespace
}  // namespace lf::shooter
