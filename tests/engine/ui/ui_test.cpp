// Canvas UI data: fill amounts, button presses and slider values through their bindings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/register.h"
#include "engine/ui/ui.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using Calls = std::vector<std::string>;

// Holds the record that Receiver's operations write and the tests compare. The static outlives a
// single test, so the fixture's constructor empties it, and tests that check several steps empty
// it again between them.
Calls& calls() {
    static Calls lines;
    return lines;
}

struct Receiver : Behaviour {
    void Press() { calls().push_back("Press"); }
    void PressWith(int n) { calls().push_back("PressWith " + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so 4.5f is recorded as "SetVolume
    // 4.500000"; the expected strings below depend on that form.
    void SetVolume(float v) { calls().push_back("SetVolume " + std::to_string(v)); }

    // Hands the visitor a name and a member pointer for each operation. Bindings refer to an
    // operation by this string, so renaming one here breaks the bindings that spell it.
    template <class V>
    static void operations(V& v) {
        v.op("Press", &Receiver::Press);
        v.op("PressWith", &Receiver::PressWith);
        v.op("SetVolume", &Receiver::SetVolume);
    }
};

class UiTest : public WorldTest {
  protected:
    UiTest() {
        calls().clear();
        // The type is registered under a name that differs from its C++ name, and bindings must
        // use the registered one.
        register_type<Receiver>(world.types(), "CoreReceiver");
        target = &world.create_object("Target");
        target->add_component<Receiver>();
    }

    // With no argument given, the binding carries an empty Value. A slider fills that gap with its
    // own value, whereas a binding made with 3.0f keeps its 3.0f.
    Binding bind(const char* call, Value arg = {}) {
        return Binding{Ref<GameObject>(target), "CoreReceiver", call, arg};
    }

    GameObject* target = nullptr;
};

TEST_F(UiTest, FillAmountIsAlwaysWithinZeroToOne) {
    struct Case {
        float given, kept;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Image& image = world.create_object("Image").add_component<Image>();
    EXPECT_EQ(image.fill_amount(), 1.0f);
    // NaN is a case of its own because every ordered comparison with it is false, so a clamp built
    // from comparisons alone could let it through. Here it has to end as 0.
    for (const Case& c : {Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f},
                          Case{1.5f, 1.0f}, Case{inf, 1.0f}, Case{-inf, 0.0f}, Case{nan, 0.0f}}) {
        SCOPED_TRACE(c.given);
        image.set_fill_amount(c.given);
        EXPECT_EQ(image.fill_amount(), c.kept);
    }
}

TEST_F(UiTest, FillAmountFromAFileIsClampedToo) {
    open("test/core_First");
    Image* gauge = object("Stage/Gauge").get_component<Image>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->fill_amount(), 1.0f);  // the file says 2.5
    // As the scene checker and the scenario runner read the field, too.
    EXPECT_EQ(world.types().find("Image")->read_field(gauge, "fill_amount"), "1");
}

TEST_F(UiTest, ButtonClickRunsBindingsInOrderOnlyWhenActiveEnabledAndInteractable) {
    struct Case {
        bool active, enabled, interactable;
    };
    GameObject& holder = world.create_object("Holder");
    Button& button = world.create_object("Button", &holder).add_component<Button>();
    button.on_click = {bind("Press"), bind("PressWith", 4)};
    // The last case repeats the first, to show that the button works again after being switched
    // off in each way.
    for (const Case& c :
         {Case{true, true, true}, Case{false, true, true}, Case{true, false, true},
          Case{true, true, false}, Case{false, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.active << c.enabled << c.interactable);
        // The parent is switched, not the button's own object, so a button must also refuse the
        // click when something above it is inactive.
        holder.set_active(c.active);
        button.set_enabled(c.enabled);
        button.interactable = c.interactable;
        calls().clear();
        const bool ran = c.active && c.enabled && c.interactable;
        EXPECT_EQ(button.click(), ran);
        EXPECT_EQ(calls(), ran ? (Calls{"Press", "PressWith 4"}) : Calls{});
        // The fixture's click by path must agree with the direct call. It comes after the
        // comparison of calls because a click that succeeds records both operations a second time.
        EXPECT_EQ(click("Holder/Button"), ran);
    }
}

TEST_F(UiTest, ABindingWithoutAReceiverIsReportedAndTheRestStillRun) {
    Button& button = world.create_object("Button").add_component<Button>();
    GameObject& bare = world.create_object("Bare");
    // Two ways to fail come before the good binding: an object that lacks the component, then a
    // component that lacks the operation. The click still counts as done, and "Press" is recorded
    // once.
    button.on_click = {Binding{Ref<GameObject>(bare), "CoreReceiver", "Press", {}},
                       Binding{Ref<GameObject>(target), "CoreReceiver", "Missing", {}},
                       bind("Press")};
    EXPECT_TRUE(button.click());
    EXPECT_EQ(calls(), Calls{"Press"});
    EXPECT_TRUE(log().contains("button binding Bare CoreReceiver.Press has no receiver"));
    EXPECT_TRUE(log().contains("button binding Target CoreReceiver.Missing names no operation"));
}

TEST_F(UiTest, SliderClampsAndPassesItsValueToBindingsWithoutAnArgument) {
    Slider& slider = world.create_object("Slider").add_component<Slider>();
    slider.min_value = 0.0f;
    slider.max_value = 10.0f;
    slider.on_value_changed = {{bind("SetVolume")}, {bind("SetVolume", 3.0f)}, {bind("Press")}};

    slider.set_value(4.5f);
    EXPECT_EQ(slider.value, 4.5f);
    EXPECT_EQ(calls(), (Calls{"SetVolume 4.500000", "SetVolume 3.000000", "Press"}));

    calls().clear();
    slider.set_value(15.0f);
    EXPECT_EQ(slider.value, 10.0f);
    EXPECT_EQ(calls(), (Calls{"SetVolume 10.000000", "SetVolume 3.000000", "Press"}));

    calls().clear();
    slider.set_value(12.0f);  // clamps to the value it has: no change, no call
    EXPECT_EQ(calls(), Calls{});
    // -1 clamps to 0, which differs from the 10 held so far, so the bindings run again.
    slider.set_value(-1.0f);
    EXPECT_EQ(slider.value, 0.0f);
    EXPECT_EQ(calls().front(), "SetVolume 0.000000");

    calls().clear();
    // The value does change here, from 0 to the clamped 10, so the empty record shows that the
    // callbacks were held back and not that nothing happened.
    slider.set_value_without_notify(20.0f);
    EXPECT_EQ(slider.value, 10.0f);
    EXPECT_EQ(calls(), Calls{});
}

}  // namespace
}  // namespace lf::test
