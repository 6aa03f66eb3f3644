// Objects: activity through the hierarchy, lookups, component queries, re-parenting and clones.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

// Builds small trees in the fixture's world and checks what lookups, component queries,
// re-parenting and cloning answer. Marks carry a label, so a query result can be compared as a
// list of names in hierarchy order. Where the world keeps answers between calls, a test applies a
// list of changes one by one and compares each answer with a fresh walk of the tree. Those steps
// build on each other and must run in the order listed. Tests about hooks read them from the probe
// journal instead.
struct Mark : Component {
    explicit Mark(std::string id) : id(std::move(id)) {}
    std::string id;
};

// Derived from Mark, so a query for Mark must return it as well, while a query for Tall must leave
// plain Marks out.
struct Tall : Mark {
    using Mark::Mark;
};

// Turns a failed lookup into "none", so a wrong result shows up as a readable mismatch and not as
// a null dereference.
std::string mark_of(const Mark* mark) {
    return mark ? mark->id : "none";
}

// Reduces pointers to labels, so a mismatch prints names and not addresses. The entries must not
// be null.
template <class T>
std::vector<std::string> ids(const std::vector<T*>& marks) {
    std::vector<std::string> out;
    for (const T* m : marks) out.push_back(m->id);
    return out;
}

class ObjectsTest : public ProbeTest {};

TEST_F(ObjectsTest, ActiveInHierarchyIsOwnFlagAndEveryAncestors) {
    GameObject& a = world.create_object("A");
    GameObject& b = world.create_object("B", &a);
    GameObject& c = world.create_object("C", &b);
    // Every combination, reached from whatever the previous row left, so a stale flag shows.
    for (int bits : {7, 0, 5, 7, 3, 6, 1, 4, 2, 7, 6, 0, 7}) {
        // Bits 4, 2 and 1 are the flags of A, B and C. For 5 (binary 101) A and C are on and B is
        // off, so only A is active in the hierarchy although C's own flag is set.
        const bool fa = bits & 4, fb = bits & 2, fc = bits & 1;
        a.set_active(fa);
        // C is set before its parent B, so its own flag changes while B is still in the state of
        // the previous row, and B's change must then reach it.
        c.set_active(fc);
        b.set_active(fb);
        SCOPED_TRACE(bits);
        EXPECT_EQ(a.active_in_hierarchy(), fa);
        EXPECT_EQ(b.active_in_hierarchy(), fa && fb);
        EXPECT_EQ(c.active_in_hierarchy(), fa && fb && fc);
        EXPECT_EQ(c.active_self(), fc);
    }
}

TEST_F(ObjectsTest, RootIsTheTopmostAncestor) {
    GameObject& a = world.create_object("A");
    GameObject& b = world.create_object("B", &a);
    GameObject& c = world.create_object("C", &b);
    EXPECT_EQ(&c.root(), &a);
    EXPECT_EQ(&a.root(), &a);
    // Detaching B makes it a root and takes C along, so C's root and path now start at B.
    b.set_parent(nullptr);
    EXPECT_EQ(&c.root(), &b);
    EXPECT_EQ(c.path(), "B/C");
}

TEST_F(ObjectsTest, FindByNameSeesActiveObjectsFirstInHierarchyOrder) {
    GameObject& holder = world.create_object("Holder");
    GameObject& nested = world.create_object("Twin", &holder);
    GameObject& later = world.create_object("Twin");
    // Depth first: the child of the first root comes before the second root.
    EXPECT_EQ(world.find("Twin"), &nested);
    nested.set_active(false);
    EXPECT_EQ(world.find("Twin"), &later);
    later.set_active(false);
    EXPECT_EQ(world.find("Twin"), nullptr);
    nested.set_active(true);
    holder.set_active(false);  // inactive through its parent
    EXPECT_EQ(world.find("Twin"), nullptr);
    // An object comes before its own children.
    later.set_active(true);
    world.create_object("Twin", &later);
    EXPECT_EQ(world.find("Twin"), &later);
}

TEST_F(ObjectsTest, FindByNameAnswersAsAWalkThroughEveryChangeOfTheTree) {
    // The world keeps find's answers until the tree changes; each is asked before every change
    // (so a kept answer is there to go stale) and compared with a walk after it.
    const std::function<GameObject*(const std::vector<std::unique_ptr<GameObject>>&,
                                    const std::string&)>
        walk = [&](const auto& list, const std::string& name) -> GameObject* {
        // Depth first, with an object tested before its children. The walk still descends below an
        // inactive object, which is harmless because nothing under it can be active in the
        // hierarchy.
        for (const auto& o : list) {
            if (o->active_in_hierarchy() && o->name() == name) return o.get();
            if (GameObject* found = walk(o->children(), name)) return found;
        }
        return nullptr;
    };
    const std::vector<std::string> names = {"Twin", "Gone", "Box"};
    const auto ask = [&] {
        // The results are dropped on purpose: these calls only leave an answer behind for each
        // name, including the null for a name nobody has yet.
        for (const auto& name : names) world.find(name);
        world.find("Box/Twin");
    };
    GameObject& box = world.create_object("Box");
    GameObject& later = world.create_object("Twin");
    // Set by the first step and used by the later ones through capture by reference, so the steps
    // can't be reordered freely.
    GameObject* inner = nullptr;
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a same-named object earlier in the order",
         [&] { inner = &world.create_object("Twin", &box); }},
        {"renamed away", [&] { inner->set_name("Other"); }},
        {"renamed back", [&] { inner->set_name("Twin"); }},
        {"switched off", [&] { inner->set_active(false); }},
        {"its parent switched off while it is on",
         [&] {
             // Switched on first, so that the parent's flag is the only thing hiding it.
             inner->set_active(true);
             box.set_active(false);
         }},
        {"the parent back on", [&] { box.set_active(true); }},
        {"moved to the end", [&] { inner->set_parent(nullptr); }},
        {"moved before the other again", [&] { inner->set_parent(&box); }},
        {"destroyed",
         [&] {
             world.destroy(*inner);
             // Destruction takes effect at the end of the frame, so a step is needed before the
             // comparison. After this inner dangles, and no later step may use it.
             world.step(1.0 / 60.0);
         }},
        {"a new object takes a missing name", [&] { world.create_object("Gone", &later); }},
        {"renamed to a name asked for", [&] { later.set_name("Box"); }},
    };
    for (const auto& [step, change] : steps) {
        ask();
        change();
        SCOPED_TRACE(step);
        for (const auto& name : names)
            EXPECT_EQ(world.find(name), walk(world.roots(), name)) << name;
        // The expected answer for the path: the first active Twin directly under an active root
        // named Box. All roots are visited, because the last step gives a second one that name.
        GameObject* path_twin = nullptr;
        for (const auto& root : world.roots()) {
            if (root->name() != "Box" || !root->active_in_hierarchy()) continue;
            for (const auto& child : root->children()) {
                if (child->name() == "Twin" && child->active_in_hierarchy() && !path_twin)
                    path_twin = child.get();
            }
        }
        EXPECT_EQ(world.find("Box/Twin"), path_twin);
    }
}

TEST_F(ObjectsTest, FindByPathTriesEverySameNamedBranch) {
    // A dead end without children. A lookup that settled on the first A would never reach B under
    // the second.
    world.create_object("A");
    GameObject& second = world.create_object("A");
    GameObject& b = world.create_object("B", &second);
    GameObject& c = world.create_object("C", &b);
    EXPECT_EQ(world.find("A/B"), &b);
    EXPECT_EQ(world.find("A/B/C"), &c);
    EXPECT_EQ(world.find_path("A/B/C"), &c);
    // A leading slash is accepted and gives the same search from the roots.
    EXPECT_EQ(world.find_path("/A/B"), &b);
    EXPECT_EQ(world.find_path("B"), nullptr);  // from the top only
    // Here the path is relative to the object asked, whose own name is not part of it.
    EXPECT_EQ(second.find_child("B/C"), &c);
}

TEST_F(ObjectsTest, FindPathIncludesInactiveObjectsAndFindDoesNot) {
    GameObject& a = world.create_object("A");
    GameObject& b = world.create_object("B", &a);
    a.set_active(false);
    EXPECT_EQ(world.find_path("A/B"), &b);
    // Passing false leaves out inactive objects. B's own flag is still on, but it is inactive
    // through A.
    EXPECT_EQ(world.find_path("A/B", false), nullptr);
    EXPECT_EQ(world.find("A/B"), nullptr);
    EXPECT_EQ(world.find("B"), nullptr);
}

TEST_F(ObjectsTest, FindWithTagSkipsInactiveObjects) {
    GameObject& first = world.create_object("First");
    GameObject& inner = world.create_object("Inner", &first);
    GameObject& second = world.create_object("Second");
    inner.set_tag("Enemy");
    second.set_tag("Enemy");
    EXPECT_EQ(world.find_with_tag("Enemy"), &inner);
    // Inner comes first although it is nested, because its root precedes Second.
    EXPECT_EQ(world.find_all_with_tag("Enemy"), (std::vector<GameObject*>{&inner, &second}));
    // Hides Inner as well, whose own flag is untouched.
    first.set_active(false);
    EXPECT_EQ(world.find_with_tag("Enemy"), &second);
    EXPECT_EQ(world.find_all_with_tag("Enemy"), (std::vector<GameObject*>{&second}));
    EXPECT_EQ(world.find_with_tag("Nobody"), nullptr);
}

TEST_F(ObjectsTest, GetComponentFindsTheFirstOfATypeOnTheObjectOnly) {
    GameObject& a = world.create_object("A");
    GameObject& child = world.create_object("Child", &a);
    child.add_component<Mark>("child");
    // The child's Mark must not count for its parent.
    EXPECT_EQ(a.get_component<Mark>(), nullptr);
    a.add_component<Mark>("one");
    a.add_component<Mark>("two");
    EXPECT_EQ(mark_of(a.get_component<Mark>()), "one");
    EXPECT_EQ(a.get_components<Mark>().size(), 2u);
    // A base type finds a derived component.
    Probe& p = probe(a, "p");
    EXPECT_EQ(a.get_component<Behaviour>(), &p);
}

TEST_F(ObjectsTest, GetComponentInChildrenIsSelfThenDepthFirstActiveOnlyUnlessAsked) {
    //  Top
    //    Left (inactive) [left]
    //    Mid
    //      Deep [deep]
    //    Right [right]
    GameObject& top = world.create_object("Top");
    GameObject& left = world.create_object("Left", &top);
    GameObject& mid = world.create_object("Mid", &top);
    GameObject& deep = world.create_object("Deep", &mid);
    GameObject& right = world.create_object("Right", &top);
    left.add_component<Mark>("left");
    deep.add_component<Mark>("deep");
    right.add_component<Mark>("right");
    left.set_active(false);

    // Left comes first in the tree but is off, so the search moves on to Deep below Mid. Passing
    // true lets Left win.
    EXPECT_EQ(mark_of(top.get_component_in_children<Mark>()), "deep");
    EXPECT_EQ(mark_of(top.get_component_in_children<Mark>(true)), "left");
    std::vector<std::string> all;
    for (Mark* m : top.get_components_in_children<Mark>()) all.push_back(m->id);
    EXPECT_EQ(all, (std::vector<std::string>{"deep", "right"}));

    // Added last, yet found first, since the object itself is searched before its children.
    top.add_component<Mark>("top");
    EXPECT_EQ(mark_of(top.get_component_in_children<Mark>()), "top");

    mid.set_active(false);
    // Deep's own flag is still on, but it is inactive through Mid, so the default search finds
    // nothing even when it starts at Mid.
    EXPECT_EQ(mark_of(mid.get_component_in_children<Mark>()), "none");
    EXPECT_EQ(mark_of(mid.get_component_in_children<Mark>(true)), "deep");
}

TEST_F(ObjectsTest, FindAllFollowsHierarchyOrderThroughEveryChangeOfTheTree) {
    // The world keeps a list per type; after each change it must read as a walk of the tree.
    const auto walk = [&]<class T>(const T*, bool include_inactive) {
        // Joins each root's subtree query in root order to get the expected list. The pointer
        // parameter is never read; it only lets the compiler deduce T, which is why callers pass a
        // typed null.
        std::vector<T*> found;
        for (const auto& root : world.roots()) {
            auto more = root->get_components_in_children<T>(include_inactive);
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    };
    // Compares the base and the derived type, with and without inactive objects. The queries also
    // leave lists behind for the next change to make stale, so the check has to run after every
    // step.
    const auto check = [&](const std::string& after) {
        SCOPED_TRACE(after);
        for (bool inactive : {false, true}) {
            EXPECT_EQ(ids(world.find_all<Mark>(inactive)), ids(walk((Mark*)nullptr, inactive)));
            EXPECT_EQ(ids(world.find_all<Tall>(inactive)), ids(walk((Tall*)nullptr, inactive)));
            const auto first = walk((Mark*)nullptr, inactive);
            // The first match must be the front of the full list, or null when that list is empty.
            EXPECT_EQ(world.find_first<Mark>(inactive), first.empty() ? nullptr : first.front());
        }
    };
    check("nothing yet");
    GameObject& a = world.create_object("A");
    a.add_component<Mark>("a");
    GameObject& b = world.create_object("B");
    b.add_component<Tall>("b");
    GameObject& b1 = world.create_object("B1", &b);
    b1.add_component<Mark>("b1");
    // Null until the step that creates the new root; every later step that uses it relies on that
    // one having run.
    GameObject* c = nullptr;
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"roots and a child at the end", [] {}},
        {"a child under the first root",
         [&] { world.create_object("A1", &a).add_component<Tall>("a1"); }},
        {"a component on an object with children", [&] { b.add_component<Mark>("b+"); }},
        {"a new root with its own child",
         [&] {
             c = &world.create_object("C");
             // The child gets its component before C does, so a list kept in order of adding would
             // put c1 ahead of c.
             world.create_object("C1", c).add_component<Tall>("c1");
             c->add_component<Mark>("c");
         }},
        {"a tree moved under another", [&] { b.set_parent(c); }},
        {"a tree moved back to the top", [&] { b.set_parent(nullptr); }},
        {"a parent switched off", [&] { c->set_active(false); }},
        {"a component removed",
         [&] {
             // Only the Tall goes; the Mark "b+" on the same object stays. The step that follows
             // carries the removal out before the check.
             world.destroy(*b.get_component<Tall>());
             world.step(1.0 / 60.0);
         }},
        {"a tree destroyed",
         [&] {
             // Takes the child A1 and its Tall along. The reference a must not be used after the
             // step.
             world.destroy(a);
             world.step(1.0 / 60.0);
         }},
        {"the parent back on", [&] { c->set_active(true); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        check(name);
    }
    // B went back to the end of the roots when it was detached, so C's tree is listed first. The
    // labels a and a1 went with their tree, and b with the removed component.
    EXPECT_EQ(ids(world.find_all<Mark>()), (std::vector<std::string>{"c", "c1", "b+", "b1"}));
}

TEST_F(ObjectsTest, SetParentKeepsTheWorldPose) {
    GameObject& parent = world.create_object("Parent");
    parent.transform().local_position = {10, 0, 0};
    parent.transform().set_local_euler_angles({0, 90, 0});
    // Offset, turn and scale are all set on the parent, so keeping the child's pose has to undo
    // each of them.
    parent.transform().local_scale = glm::vec3(2.0f);
    GameObject& child = world.create_object("Child");
    child.transform().local_position = {1, 2, 3};
    child.transform().set_local_euler_angles({0, 45, 0});
    const glm::quat rotation = child.transform().rotation();

    child.set_parent(&parent);
    EXPECT_EQ(child.parent(), &parent);
    const glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(child.transform().rotation(), rotation)), 1.0f, 1e-5);
    // The pose was kept by rewriting the local values, so they can no longer be the old ones.
    EXPECT_NE(child.transform().local_position, glm::vec3(1, 2, 3));

    child.set_parent(nullptr);
    EXPECT_EQ(child.parent(), nullptr);
    // With no parent, local and world position are the same again, so z is back at 3.
    EXPECT_NEAR(child.transform().local_position.z, 3, 1e-4);

    // Without keeping the pose, the local values stay and the object moves with its parent.
    child.set_parent(&parent, false);
    // The parent's quarter turn about y carries local z onto world x. The child's z of 3 is
    // doubled by the scale and added to the parent's 10, giving 16.
    EXPECT_NEAR(child.transform().position().x, 10 + 2 * 3, 1e-4);
}

TEST_F(ObjectsTest, SetParentUnderOwnDescendantIsRefused) {
    GameObject& a = world.create_object("A");
    GameObject& b = world.create_object("B", &a);
    EXPECT_THROW(a.set_parent(&b), std::logic_error);
    // The refused call must leave the tree as it was: B still under A, and A the only root.
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(world.roots().size(), 1u);
}

TEST_F(ObjectsTest, SetParentUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject& off = world.create_object("Off");
    off.set_active(false);
    GameObject& mover = world.create_object("Mover");
    probe(mover, "m");
    // Drops the hooks from adding the probe, so the next read holds only what re-parenting caused.
    take();
    mover.set_parent(&off);
    EXPECT_FALSE(mover.active_in_hierarchy());
    // One hook and no more: moving under an inactive parent disables the behaviour but does not
    // destroy it.
    EXPECT_EQ(take(), (std::vector<std::string>{"m.on_disable"}));
    mover.set_parent(nullptr);
    EXPECT_EQ(take(), (std::vector<std::string>{"m.on_enable"}));
}

TEST_F(ObjectsTest, InstantiatedTemplateIsNamedWithCloneAndKeepsItsContent) {
    GameObject* first = world.instantiate("test/core_Crate");
    // glm's constructor takes w first, so this quaternion is the identity rotation.
    GameObject* second = world.instantiate("test/core_Crate", {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The clone is named after the last part of the template path, with the suffix added; the
    // second clone gets the same name, not a numbered one.
    EXPECT_EQ(first->name(), "core_Crate(Clone)");
    EXPECT_EQ(second->name(), "core_Crate(Clone)");
    EXPECT_EQ(second->transform().position(), glm::vec3(1, 2, 3));
    ASSERT_NE(first->find_child("Lid"), nullptr);
    ASSERT_NE(first->get_component<Text>(), nullptr);
    EXPECT_EQ(first->get_component<Text>()->text, "crate");
    // Both clones are roots with this name, and the lookup gives the Lid of the earlier one.
    EXPECT_EQ(world.find("core_Crate(Clone)/Lid"), first->find_child("Lid"));

    GameObject& shelf = world.create_object("Shelf");
    shelf.transform().local_position = {5, 0, 0};
    GameObject* placed =
        world.instantiate("test/core_Crate", {6, 0, 0}, glm::quat(1, 0, 0, 0), &shelf);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->parent(), &shelf);
    // The position given is in world space even with a parent: the shelf stands at 5 and the crate
    // ends at 6, not at 11.
    EXPECT_NEAR(placed->transform().position().x, 6, 1e-5);
}

TEST_F(ObjectsTest, InstantiatingAMissingTemplateLogsAndGivesNull) {
    // Earlier lines may exist, so the test looks for growth and not for a fixed count.
    const std::size_t before = log().lines().size();
    EXPECT_EQ(world.instantiate("test/core_NoSuchCrate"), nullptr);
    ASSERT_GT(log().lines().size(), before);
    EXPECT_EQ(log().lines().back().level, LogLevel::error);
    // The failed call must not leave an empty object behind.
    EXPECT_EQ(world.roots().size(), 0u);
}

}  // namespace
}  // namespace lf::test
