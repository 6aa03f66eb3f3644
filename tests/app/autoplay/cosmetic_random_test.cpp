// Looks draw on their own stream: an extra object that only picks its outfit, placed in a seeded
// mission, leaves the run's gameplay exactly as it was.
#include <string>

#include <gtest/gtest.h>

#include "app/autoplay/mission_run.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "game/actors/AppearanceRandomisers.h"

namespace {

std::string played(std::uint64_t seed, bool decorated) {
    lf::MissionRunOptions options;
    options.session.seed = seed;
    options.level = 2;
    if (decorated) {
        options.at_start = [](lf::World& world) {
            // A bystander in a random outfit beside the first marker, out of everyone's way.
            lf::GameObject& bystander = world.create_object("Bystander");
            bystander.transform().set_position({-48.0f, 0.0f, -48.0f});
            bystander.add_component<lf::SkinnedMeshRenderer>();
            auto& outfit = bystander.add_component<ChangeTerrorist_M>();
            outfit.ref_helmet = {{"helmet_black"}, {"helmet_olive"}};
            outfit.ref_face = {{"face_beard"}, {"face_scarf"}, {"face_mask"}};
            outfit.ref_uniform = {{"uniform_olive"}, {"uniform_sand"}, {"uniform_black"}};
        };
    }
    const lf::MissionRun run = lf::play_mission(options);
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    std::string all;
    for (const auto& line : run.transcript) all += line + "\n";
    return all + "ending: " + run.tally.ending;
}

TEST(CosmeticRandom, AnExtraAppearanceRandomiserLeavesASeededRunUnchanged) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(played(seed, true), played(seed, false));
    }
}

}  // namespace
