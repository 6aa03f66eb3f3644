// Ref<T>: liveness across destruction, slot reuse and worlds; the current-world chain behind it.
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

// Follows references past the end of what they point to. A ref keeps two separate facts: whether
// it was ever assigned, and whether its target still lives in the current world. Destruction
// changes only the second, and only once the frame ends, so the tests run a frame before expecting
// a dead ref. The last tests check which world counts as current as worlds come and go.
class RefTest : public ProbeTest {};

TEST_F(RefTest, ADestroyedObjectIsNotAliveButTheRefStaysAssigned) {
    GameObject& object = world.create_object("Object");
    Probe& p = probe(object, "p");
    Ref<GameObject> ref(object);
    Ref<Probe> component(p);
    EXPECT_TRUE(ref.alive());
    EXPECT_EQ(ref->name(), "Object");

    world.destroy(object);
    EXPECT_TRUE(ref.alive());  // until the end of the frame
    run_frames(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_TRUE(ref.assigned());
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(component.alive());
    EXPECT_TRUE(component.assigned());
}

TEST_F(RefTest, DereferencingADeadOrEmptyRefThrows) {
    GameObject& object = world.create_object("Object");
    Ref<GameObject> ref(object);
    world.destroy(object);
    run_frames(1);
    EXPECT_THROW(*ref, DeadReference);
    EXPECT_THROW((void)ref->name(), DeadReference);

    Ref<GameObject> empty;
    EXPECT_FALSE(empty.assigned());
    EXPECT_FALSE(empty.alive());
    EXPECT_THROW(*empty, DeadReference);
}

TEST_F(RefTest, AReusedSlotDoesNotRevive) {
    GameObject& old = world.create_object("Old");
    Ref<GameObject> ref(old);
    world.destroy(old);
    run_frames(1);
    // Several new objects make reuse of the freed slot likely; a ref that compared slots alone
    // would come back to life.
    for (int i = 0; i < 8; ++i) world.create_object("New " + std::to_string(i));
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(RefTest, ARefFromAPreviousWorldIsNotAliveInANewOne) {
    Ref<GameObject> old;
    {
        // Ends with this block, while the ref declared outside it lives on.
        World first;
        old = Ref<GameObject>(first.create_object("Old"));
        EXPECT_TRUE(old.alive());
    }
    World second;
    second.create_object("New");  // very likely the same slot and generation as Old
    EXPECT_FALSE(old.alive());
    EXPECT_THROW(*old, DeadReference);
}

TEST_F(RefTest, RefCastNarrowsOnlyToTheActualType) {
    GameObject& object = world.create_object("Object");
    Ref<Behaviour> base(static_cast<Behaviour&>(probe(object, "p")));
    EXPECT_TRUE(ref_cast<Probe>(base).alive());
    struct Other : Behaviour {};
    // A failed cast gives an empty ref, not one that is assigned but dead.
    EXPECT_FALSE(ref_cast<Other>(base).assigned());
}

TEST_F(RefTest, ReplacingAWorldMakesTheNewOneCurrent) {
    auto replaced = std::make_unique<World>();
    replaced = std::make_unique<World>();  // the new world is built before the old one dies
    // The old world's end must not take the current place away from its successor.
    EXPECT_EQ(detail::current_world(), replaced.get());
    GameObject& object = replaced->create_object("Object");
    EXPECT_TRUE(Ref<GameObject>(object).alive());
    replaced.reset();
    EXPECT_EQ(detail::current_world(), &world);
}

TEST_F(RefTest, WorldsEndingOutOfOrderLeaveTheNewestRunning) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    // Ends the middle world first: c must stay current, and when c ends, the chain must pass over
    // b to a.
    b.reset();
    EXPECT_EQ(detail::current_world(), c.get());
    c.reset();
    EXPECT_EQ(detail::current_world(), a.get());
    a.reset();
    EXPECT_EQ(detail::current_world(), &world);
}

}  // namespace
}  // namespace lf::test
