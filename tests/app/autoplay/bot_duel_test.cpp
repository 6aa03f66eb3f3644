// The bot gives up a duel that goes nowhere, but a soldier who takes a fallen one's place is a
// new duel, even when the allocator hands him the fallen one's memory. Telling them apart by
// address made runs depend on the heap's history: two processes with one seed parted ways once
// a long campaign had churned the heap differently.
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay/mission_run.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/actors/EnemyController.h"
#include "kits/shooter/ai_turret.h"
#include "kits/shooter/damage_handler.h"

// The replaced operators below take from malloc and give back to free, which the compiler, seeing
// delete inlined into free, takes for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// The allocator made to oblige, as any allocator may: the watched block's release is held back
// and handed to the request that makes the second soldier's body. Which request that is comes
// from a first run of the same seed that only notes the blocks handed out while he is made (other
// blocks of the body's size, such as strings as long as a path on disk, may be asked for first).
void* watched = nullptr;
void* held = nullptr;
std::size_t held_size = 0;
int hand_at = -1;  // which request of held_size gets the held block, counted from set_hand
int asked = 0;

constexpr int most_noted = 1 << 16;
bool noting = false;
int noted_count = 0;
void* noted[most_noted];
std::size_t noted_size[most_noted];

void release(void* block, std::size_t size) {
    if (block && block == watched) {
        watched = nullptr;
        held = block;
        held_size = size;
        return;
    }
    std::free(block);
}

}  // namespace

// Every single-object form, so that no block is taken by one allocator and given back to another.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (hand_at >= 0 && held && size == held_size && asked++ == hand_at)
        return std::exchange(held, nullptr);
    void* block = std::malloc(size ? size : 1);
    if (noting && noted_count < most_noted) {
        noted[noted_count] = block;
        noted_size[noted_count++] = size;
    }
    return block;
}
void* operator new(std::size_t size) {
    if (void* block = operator new(size, std::nothrow)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    release(block, sizeof(lf::shooter::DamageHandler));
}
void operator delete(void* block, std::size_t size) noexcept {
    release(block, size);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block, sizeof(lf::shooter::DamageHandler));
}

namespace {

// A soldier in front of the player who neither moves nor shoots, and lives through anything.
lf::GameObject* place_soldier(lf::World& world, const glm::vec3& at) {
    lf::GameObject* soldier = world.instantiate("Rifleman", at, glm::quat(1, 0, 0, 0));
    if (!soldier) return nullptr;
    for (auto* enemy : soldier->get_components_in_children<EnemyController>())
        enemy->set_enabled(false);
    for (auto* turret : soldier->get_components_in_children<lf::shooter::AITurret>())
        turret->set_enabled(false);
    for (auto* body : soldier->get_components_in_children<lf::shooter::DamageHandler>())
        body->health = body->max_health = 1e9f;
    return soldier;
}

const void* body_of(lf::GameObject& soldier) {
    return soldier.get_components_in_children<lf::shooter::DamageHandler>().front();
}

// What happened on the stage, kept by the test past the run's world.
struct Stage {
    double swap_at = 9.0;  // the first duel (from about 0.5 s) has run out by then
    glm::vec3 spot{0.0f};
    lf::Ref<lf::GameObject> first;
    bool probe = false;     // a first run, noting which request makes the second body
    int body_request = -1;  // among the requests of its size while the second soldier is made
    const void* first_body = nullptr;
    const void* second_body = nullptr;
    double second_at = -1.0;
    std::vector<std::pair<double, bool>> firing;  // game time, trigger held

    bool fired_between(double from, double to) const {
        for (const auto& [time, held] : firing) {
            if (time >= from && time < to && held) return true;
        }
        return false;
    }
};

// Where among the noted requests of its size the block was handed out (the last time, as a block
// freed while the soldier was made may have gone out before).
int request_of(const void* block) {
    int at = -1;
    for (int i = 0; i < noted_count; ++i) {
        if (noted[i] == block) at = i;
    }
    if (at < 0) return -1;
    int request = 0;
    for (int i = 0; i < at; ++i) request += noted_size[i] == noted_size[at];
    return request;
}

// Stands the first soldier in the bot's way, swaps him for a second once the bot has given up on
// him, and notes every frame whether the bot holds the trigger.
class Stagehand : public lf::Behaviour {
  public:
    Stage* stage = nullptr;

    void update() override {
        Stage& s = *stage;
        lf::World& w = world();
        s.firing.emplace_back(w.time(), w.service<lf::Input>().fire_held());
        if (w.time() < s.swap_at || s.second_body) return;
        if (lf::GameObject* old = s.first.get()) {
            watched = const_cast<void*>(s.first_body);
            w.destroy(*old);  // gone at the end of this frame
            return;
        }
        noting = s.probe;
        noted_count = 0;
        hand_at = s.probe ? -1 : s.body_request;
        asked = 0;
        lf::GameObject* next = place_soldier(w, s.spot);
        noting = false;
        hand_at = -1;
        if (!next) return;
        s.second_body = body_of(*next);
        if (s.probe) s.body_request = request_of(s.second_body);
        s.second_at = w.time();
    }
};

lf::MissionRunOptions staged(Stage& stage) {
    lf::MissionRunOptions options;
    options.session.seed = 1;
    options.level = 1;
    options.give_up_after = 12.5;  // before the bomb is planted (13 s)
    options.at_start = [&](lf::World& world) {
        lf::GameObject* player = world.find("PlayerController");
        ASSERT_NE(player, nullptr);
        glm::vec3 ahead = player->transform().forward();
        ahead.y = 0.0f;
        stage.spot = player->transform().position() + glm::normalize(ahead) * 5.0f;
        // The level's own soldiers leave the stage to the two.
        for (auto* body : world.find_all<lf::shooter::DamageHandler>()) {
            lf::GameObject& root = body->game_object().root();
            if (&root != player) world.destroy(root);
        }
        lf::GameObject* soldier = place_soldier(world, stage.spot);
        ASSERT_NE(soldier, nullptr);
        stage.first = lf::Ref<lf::GameObject>(*soldier);
        stage.first_body = body_of(*soldier);
        world.create_object("Stagehand").add_component<Stagehand>().stage = &stage;
    };
    return options;
}

TEST(BotDuel, ASoldierInAFallenOnesMemoryIsFoughtAsANewDuel) {
    Stage probe;
    probe.probe = true;
    lf::MissionRunOptions first = staged(probe);
    ASSERT_TRUE(lf::play_mission(first).errors.empty());
    ASSERT_GE(probe.body_request, 0) << "the second soldier's body was noted as it was made";
    std::free(std::exchange(held, nullptr));
    held_size = 0;

    Stage stage;
    stage.body_request = probe.body_request;
    lf::MissionRunOptions options = staged(stage);
    const lf::MissionRun run = lf::play_mission(options);
    ASSERT_TRUE(run.errors.empty()) << run.errors.front();
    ASSERT_TRUE(stage.fired_between(0.0, 8.0)) << "the bot fights the first soldier";
    ASSERT_FALSE(stage.fired_between(stage.swap_at - 0.2, stage.swap_at))
        << "and gives him up after a while";
    ASSERT_GT(stage.second_at, 0.0) << "the second soldier came";
    ASSERT_EQ(stage.second_body, stage.first_body)
        << "the newcomer was not given the fallen soldier's memory, so this run cannot show the "
           "fault";
    EXPECT_TRUE(stage.fired_between(stage.second_at + 1.0, options.give_up_after))
        << "the second soldier is a new duel";
}

}  // namespace
