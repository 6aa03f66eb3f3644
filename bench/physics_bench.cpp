// Physics benchmarks: ray casts through a level of 200 colliders, and one physics step with
// 50 trigger volumes and 20 moving bodies. Ends with one "name: value" line per figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/session.h"
#include "bench/median_figures.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

// Counts the ground too: raycasts adds that first and starts its loop at 1, so 199 others follow.
// The text printed by main spells out 200, so change both together.
constexpr int level_colliders = 200;
// Also the divisor in main that turns the time of one iteration into the time of one ray.
constexpr int rays_per_iteration = 10'000;
constexpr int trigger_volumes = 50;
constexpr int moving_bodies = 20;

// Adds a collider but no Rigidbody; only the bodies in physics_step get one.
lf::GameObject& add_box(lf::World& world, const glm::vec3& position, const glm::vec3& size,
                        bool trigger = false) {
    lf::GameObject& object = world.create_object("Box");
    object.transform().local_position = position;
    auto& box = object.add_component<lf::BoxCollider>();
    box.size = size;
    box.is_trigger = trigger;
    return object;
}

void raycasts(benchmark::State& state) {
    auto world = lf::make_world({});
    // One unit thick and centred at y = -0.5, so its top lies at y = 0. It reaches 100 units each
    // way, which keeps the centres drawn below, at most 95 out, above it.
    add_box(*world, {0, -0.5f, 0}, {200, 1, 200});
    lf::Random& random = world->random();
    // Crates, pillars and balls on a 200 x 200 yard.
    for (int i = 1; i < level_colliders; ++i) {
        const glm::vec3 at(random.range_float(-95.0f, 95.0f), random.range_float(0.5f, 4.0f),
                           random.range_float(-95.0f, 95.0f));
        // Multiples of 4 from 4 to 196 give 49 balls; the other 150 values of i give boxes.
        if (i % 4 == 0) {
            lf::GameObject& ball = world->create_object("Ball");
            ball.transform().local_position = at;
            ball.add_component<lf::SphereCollider>().radius = random.range_float(0.3f, 1.5f);
        } else {
            add_box(*world, at,
                    {random.range_float(0.5f, 4.0f), random.range_float(0.5f, 4.0f),
                     random.range_float(0.5f, 4.0f)});
        }
    }
    // Drawn ahead of the timed loop, so that making random numbers doesn't count as ray casting.
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < rays_per_iteration; ++i) {
        const glm::vec3 from(random.range_float(-90.0f, 90.0f), random.range_float(0.5f, 3.0f),
                             random.range_float(-90.0f, 90.0f));
        const glm::vec3 to(random.range_float(-90.0f, 90.0f), random.range_float(0.0f, 3.0f),
                           random.range_float(-90.0f, 90.0f));
        // The direction is the whole offset between the two points, not a unit vector.
        rays.emplace_back(from, to - from);
    }
    lf::Physics& physics = world->service<lf::Physics>();
    // One world step before timing starts, so the cost of the first step stays out of the figure.
    world->step(1.0 / 60.0);
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : rays) {
            hits += physics.raycast(origin, direction, 600.0f).has_value();
        }
    }
    // Uses the sum, so the compiler can't drop the casts as dead code.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(raycasts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void physics_step(benchmark::State& state) {
    auto world = lf::make_world({});
    add_box(*world, {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < trigger_volumes; ++i) {
        // Ten columns and five rows, 8 units apart: i = 23 is column 3, row 2, so x = -16 and z =
        // -4.
        add_box(*world, {(i % 10) * 8.0f - 40.0f, 1.0f, (i / 10) * 8.0f - 20.0f}, {3, 2, 3}, true);
    }
    std::vector<lf::Rigidbody*> bodies;
    for (int i = 0; i < moving_bodies; ++i) {
        lf::GameObject& body = world->create_object("Body");
        // The same ten columns as the triggers, in two rows at z = -20 and z = -4, each ball
        // touching the ground.
        body.transform().local_position = {(i % 10) * 8.0f - 40.0f, 0.5f, (i / 10) * 16.0f - 20.0f};
        body.add_component<lf::SphereCollider>().radius = 0.5f;
        auto& rb = body.add_component<lf::Rigidbody>();
        rb.velocity = {0, 0, 4};  // rolls through the zones along its row
        bodies.push_back(&rb);
    }
    lf::Physics& physics = world->service<lf::Physics>();
    world->step(1.0 / 60.0);
    int steps = 0;
    for (auto _ : state) {
        // Steps physics alone, not the world, so other per-frame work isn't measured.
        physics.step();
        if (++steps % 500 == 0) {  // back to the start of the rows, still moving
            // The clock stops here so that moving the bodies isn't charged to a step.
            state.PauseTiming();
            for (lf::Rigidbody* rb : bodies) {
                glm::vec3 at = rb->transform().position();
                rb->transform().local_position = {at.x, at.y, -20.0f};
                rb->velocity = {0, 0, 4};
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(physics_step)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    if (s.count("raycasts"))
        lf::bench::print_figure("raycast_us", s["raycasts"] * 1e6 / rays_per_iteration,
                                "one ray cast through a level of 200 colliders, in "
                                "microseconds; goal at most raw Bullet's rayTest there");
    if (s.count("physics_step")) {
        lf::bench::print_figure("physics_step_us", s["physics_step"] * 1e6,
                                "one physics step with 50 trigger volumes and 20 moving "
                                "bodies, in microseconds; goal under 1,000");
    }
    return 0;
}
