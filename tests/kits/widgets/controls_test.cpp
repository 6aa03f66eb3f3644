// The widget toolkit's controls: the record of the button that raised the current click, and
// the slider's change bindings.
#include "kits/widgets/controls.h"

#include <gtest/gtest.h>

#include "engine/scene/register.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Reads the pressed button's name the way the legacy menu's handlers do.
class NameReader : public Behaviour {
  public:
    std::string seen = "none";
    float volume = -1;
    void Read() {
        GameObject* pressed = widgets::current_button();
        seen = pressed ? pressed->name() : "null";
    }
    void Volume(float v) { volume = v; }
    template <class V>
    static void operations(V& v) {
        v.op("Read", &NameReader::Read);
        v.op("Volume", &NameReader::Volume);
    }
};

class ControlsTest : public WorldTest {
  protected:
    ControlsTest() { register_type<NameReader>(world.types(), "NameReader"); }
    widgets::WidgetButton& button(const char* name) {
        auto& b = world.create_object(name).add_component<widgets::WidgetButton>();
        b.on_click.push_back({Ref<GameObject>(reader.game_object()), "NameReader", "Read", {}});
        return b;
    }
    NameReader& reader = world.create_object("Menu").add_component<NameReader>();
};

TEST_F(ControlsTest, AHandlerReadsTheNameOfTheButtonThatRaisedTheClick) {
    button("3");
    button("7");
    ASSERT_TRUE(click("7"));
    EXPECT_EQ(reader.seen, "7");
    ASSERT_TRUE(click("3"));
    EXPECT_EQ(reader.seen, "3");
    EXPECT_EQ(widgets::current_button(), nullptr);  // only during the click
    reader.Read();
    EXPECT_EQ(reader.seen, "null");
}

TEST_F(ControlsTest, TheSliderClampsAndPassesItsNewValueOnlyOnAChange) {
    auto& slider = world.create_object("Volume").add_component<widgets::WidgetSlider>();
    slider.on_change.push_back(
        {{Ref<GameObject>(reader.game_object()), "NameReader", "Volume", {}}});
    slider.set_value(0.3f);
    EXPECT_FLOAT_EQ(reader.volume, 0.3f);
    reader.volume = -1;
    slider.set_value(0.3f);
    EXPECT_EQ(reader.volume, -1);
    slider.set_value(7.0f);
    EXPECT_EQ(reader.volume, 1.0f);
    slider.set_value_without_notify(0.5f);
    EXPECT_EQ(slider.value(), 0.5f);
    EXPECT_EQ(reader.volume, 1.0f);
}

}  // namespace
}  // namespace lf::test
