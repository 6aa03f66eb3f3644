#include "frontend/canvas_layout.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "kits/widgets/display.h"
#include "kits/widgets/tween.h"
#include "tests/support/world_fixture.h"

namespace lf {
namespace {

// Texts measure 10 px per character and their pixel size high; only "icon" has a picture.
CanvasLayout make_layout() {
    // The layout asks these two functions for sizes, so the tests need no font or image files and
    // the expected widths can be worked out by hand. An empty optional means that the sprite has
    // no picture to take a size from.
    return CanvasLayout(
        [](const std::string& text, int pixels) {
            // The width ignores the pixel size, so text does not grow wider with the screen scale:
            // "1500" measures 40 px at any font size, while its height does follow the scale.
            return glm::vec2(10.0f * static_cast<float>(text.size()), static_cast<float>(pixels));
        },
        [](const std::string& sprite) -> std::optional<glm::vec2> {
            if (sprite == "icon") return glm::vec2(50.0f, 40.0f);
            return std::nullopt;
        });
}

class CanvasLayoutTest : public test::WorldTest {
  protected:
    GameObject& add(std::string name, GameObject* parent) {
        return world.create_object(std::move(name), parent);
    }
    GameObject& button(std::string name, GameObject* parent) {
        GameObject& o = add(std::move(name), parent);
        o.add_component<Image>();
        o.add_component<Button>();
        return o;
    }
    // A rect's x and y are its top left corner in pixels, with y growing downwards.
    glm::vec2 centre(const CanvasElement& e) {
        return {e.rect.x + e.rect.width * 0.5f, e.rect.y + e.rect.height * 0.5f};
    }
};

TEST_F(CanvasLayoutTest, PlacedElementsSitFromTheirParentsCentreInReferenceUnitsScaledToTheScreen) {
    GameObject& canvas = add("Canvas", nullptr);
    GameObject& hud = add("HUD", &canvas);
    GameObject& label = add("Kills", &hud);
    label.add_component<Text>().text = "0 / 6";
    // Local positions count from the parent's centre with y upwards, while the screen's y runs
    // down. At scale 2 in a 2560 x 1440 window this lands at x = 1280 - 1120 = 160 and y = 720 -
    // 640 = 80.
    label.transform().local_position = {-560.0f, 320.0f, 0.0f};
    GameObject& pause = button("Pause", &hud);
    pause.get_component<Image>()->sprite.name = "icon";
    pause.transform().local_position = {600.0f, 320.0f, 0.0f};

    CanvasLayout layout = make_layout();
    // Twice the reference size: every unit is two pixels.
    layout.build(world, 2560, 1440);
    const CanvasElement* kills = layout.find("Kills");
    ASSERT_TRUE(kills);
    EXPECT_FLOAT_EQ(centre(*kills).x, 1280.0f - 1120.0f);
    EXPECT_FLOAT_EQ(centre(*kills).y, 720.0f - 640.0f);
    // An element can be found by its full path as well as by its bare name.
    const CanvasElement* p = layout.find("Canvas/HUD/Pause");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(centre(*p).x, 1280.0f + 1200.0f);
    EXPECT_FLOAT_EQ(p->rect.width, 100.0f) << "a sprite's picture gives the size";
    EXPECT_FLOAT_EQ(p->rect.height, 80.0f);

    // A wider window keeps the canvas whole: the height decides the scale.
    layout.build(world, 3000, 720);
    // 3000 / 1280 would give about 2.34 and 720 / 720 gives 1. The smaller one has to win, or the
    // canvas would run off the top and bottom.
    EXPECT_FLOAT_EQ(layout.scale(), 1.0f);
    EXPECT_FLOAT_EQ(centre(*layout.find("Pause")).x, 1500.0f + 600.0f);
}

TEST_F(CanvasLayoutTest, UnplacedButtonsFlowInAGridThatFitsTheScreenWithoutOverlapping) {
    GameObject& canvas = add("Canvas", nullptr);
    GameObject& levels = add("Levels", &canvas);
    // These buttons get neither a position nor a Rect, which leaves their placing entirely to the
    // layout.
    for (int i = 0; i < 25; ++i) button("Level" + std::to_string(i + 1), &levels);

    CanvasLayout layout = make_layout();
    layout.build(world, 1280, 720);
    std::vector<const CanvasElement*> buttons;
    for (const CanvasElement& e : layout.elements()) {
        // The pointers lead into the layout's own elements, so they are used up before any further
        // build.
        if (e.button) buttons.push_back(&e);
    }
    ASSERT_EQ(buttons.size(), 25u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ScreenRect& a = buttons[i]->rect;
        EXPECT_GE(a.x, 0.0f);
        EXPECT_GE(a.y, 0.0f);
        EXPECT_LE(a.x + a.width, 1280.0f);
        EXPECT_LE(a.y + a.height, 720.0f);
        // Starting at i + 1 compares each pair once and keeps a button from being compared with
        // itself.
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const ScreenRect& b = buttons[j]->rect;
            // Two rects are apart when one ends before the other begins on either axis. Because of
            // <=, buttons that share an edge still pass.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << buttons[i]->object->name() << " overlaps "
                               << buttons[j]->object->name();
        }
    }
    // Reading order: the first two share a row or a column, left before right or top first.
    EXPECT_LE(buttons[0]->rect.y, buttons[1]->rect.y);
}

TEST_F(CanvasLayoutTest, InactiveObjectsTakeNoPlaceAndPanelsCoverTheirParent) {
    GameObject& canvas = add("Canvas", nullptr);
    GameObject& menu = add("Menu", &canvas);
    button("Play", &menu);
    GameObject& hidden = button("Hidden", &menu);
    hidden.set_active(false);
    GameObject& pause = add("PausePanel", &canvas);
    // An image with no sprite, position or Rect on an object with children acts as a panel: it is
    // not a leaf and takes the whole of its parent, here the full 1280 x 720.
    pause.add_component<Image>();
    GameObject& title = add("Title", &pause);
    title.add_component<Text>().text = "Paused";
    title.transform().local_position = {0.0f, 150.0f, 0.0f};
    button("Resume", &pause);

    CanvasLayout layout = make_layout();
    layout.build(world, 1280, 720);
    // An inactive object has no element at all, not merely an invisible one.
    EXPECT_FALSE(layout.find("Hidden"));
    const CanvasElement* panel = layout.find("PausePanel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->leaf);
    EXPECT_FLOAT_EQ(panel->rect.width, 1280.0f);
    EXPECT_FLOAT_EQ(panel->rect.height, 720.0f);
    // With its sibling gone, Play alone sits in the middle.
    EXPECT_FLOAT_EQ(centre(*layout.find("Play")).y, 360.0f);

    // A panel opening beside the menu moves nothing of it.
    const float play_x = centre(*layout.find("Play")).x;
    GameObject& bar = add("TopBar", &canvas);
    // The explicit position keeps Store out of the flow. The pause panel is closed in the same
    // step, so neither change may shift Play.
    button("Store", &bar).transform().local_position = {500.0f, 320.0f, 0.0f};
    pause.set_active(false);
    layout.build(world, 1280, 720);
    EXPECT_FLOAT_EQ(centre(*layout.find("Play")).x, play_x);
}

TEST_F(CanvasLayoutTest, RectsPlaceByAnchorPivotSizeAndOffsetAndListsFlowInsideTheirRect) {
    GameObject& canvas = add("Canvas", nullptr);
    GameObject& bar = add("TopBar", &canvas);
    Rect& strip = bar.add_component<Rect>();
    // Anchors are fractions of the parent, with y = 0 at the top, and size is added to the span
    // between them. From 0 to 1 across with a width of 0 the strip is as wide as its parent; with
    // both y anchors at 0 its height is the plain 80.
    strip.anchor_min = {0.0f, 0.0f};
    strip.anchor_max = {1.0f, 0.0f};
    strip.pivot = {0.5f, 0.0f};
    strip.size = {0.0f, 80.0f};
    GameObject& exit = button("Exit", &bar);
    Rect& corner = exit.add_component<Rect>();
    // With both anchors on one point, size is the whole size. The pivot puts the button's right
    // edge on the bar's right edge, and the offset pulls it 20 units back, which is 30 px at scale
    // 1.5.
    corner.anchor_min = corner.anchor_max = {1.0f, 0.5f};
    corner.pivot = {1.0f, 0.5f};
    corner.size = {120.0f, 50.0f};
    corner.offset = {-20.0f, 0.0f};
    GameObject& gold = add("Gold", &bar);
    Text& words = gold.add_component<Text>();
    words.text = "1500";
    words.font_size = 20;
    words.align = {0.0f, 0.5f};
    Rect& left = gold.add_component<Rect>();
    left.anchor_min = left.anchor_max = {0.0f, 0.5f};
    left.pivot = {0.0f, 0.5f};
    left.size = {200.0f, 40.0f};
    GameObject& grid = add("Levels", &canvas);
    Rect& list = grid.add_component<Rect>();
    list.size = {500.0f, 300.0f};
    list.flow = "grid";
    // Five buttons of 90 with four gaps of 10 take 490 of the 500 units, so the row fits and
    // Level6 begins the second one.
    list.columns = 5;
    list.spacing = 10.0f;
    for (int i = 0; i < 7; ++i)
        button("Level" + std::to_string(i + 1), &grid).add_component<Rect>().size = {90.0f, 90.0f};

    CanvasLayout layout = make_layout();
    // 21:9 at 1080 lines: 1.5 px a unit, the bar spans the whole width.
    layout.build(world, 2560, 1080);
    EXPECT_FLOAT_EQ(layout.scale(), 1.5f);
    const CanvasElement* e = layout.find("Exit");
    ASSERT_TRUE(e);
    EXPECT_FLOAT_EQ(e->rect.x + e->rect.width, 2560.0f - 30.0f);
    // The button is centred in the 80 unit bar: half of the 30 units left over is 15, or 22.5 px.
    EXPECT_FLOAT_EQ(e->rect.y, (80.0f - 50.0f) * 0.5f * 1.5f);
    EXPECT_FLOAT_EQ(e->rect.width, 180.0f);
    const CanvasElement* g = layout.find("Gold");
    ASSERT_TRUE(g);
    // The font size scales like any other length: 20 units become 30 px.
    EXPECT_FLOAT_EQ(g->text_pixels, 30);
    EXPECT_FLOAT_EQ(g->text_box.x, CanvasLayout::text_inset * 1.5f) << "left aligned, inset";
    EXPECT_FLOAT_EQ(g->text_box.width, 40.0f);

    // 4:3: the width decides, 960 units across.
    layout.build(world, 1024, 768);
    // At exactly 4:3 the height gives the same figure, 768 / 720 = 1.0667, so this is the shape at
    // which the two limits meet.
    EXPECT_FLOAT_EQ(layout.scale(), 1024.0f / 960.0f);
    const CanvasElement* first = layout.find("Level1");
    const CanvasElement* sixth = layout.find("Level6");
    ASSERT_TRUE(first && sixth);
    EXPECT_FLOAT_EQ(sixth->rect.x, first->rect.x) << "five to a row";
    // One step is a button plus its gap, 90 + 10 = 100 units, or about 106.7 px at this scale.
    EXPECT_NEAR(sixth->rect.y - first->rect.y, 100.0f * layout.scale(), 1e-3f);
    EXPECT_NEAR(layout.find("Level2")->rect.x - first->rect.x, 100.0f * layout.scale(), 1e-3f);
}

TEST_F(CanvasLayoutTest, WordsWiderThanTheirRectWrapAtSpacesAndStayInsideIt) {
    GameObject& canvas = add("Canvas", nullptr);
    GameObject& note = add("Note", &canvas);
    Text& words = note.add_component<Text>();
    words.text = "clear the yard first";  // 200 px at 10 px a character
    words.font_size = 20;
    note.add_component<Rect>().size = {110.0f, 100.0f};

    CanvasLayout layout = make_layout();
    layout.build(world, 1280, 720);
    const CanvasElement* e = layout.find("Note");
    ASSERT_TRUE(e);
    // "clear the" takes 90 px; adding "yard" would make it 140, more than the 110 available, so
    // the line breaks there. The second line needs 100 px.
    EXPECT_EQ(e->lines, (std::vector<std::string>{"clear the", "yard first"}));
    // The text box is as wide as the longest line and as high as both lines together, 2 x 20 px.
    EXPECT_FLOAT_EQ(e->text_box.width, 100.0f);
    EXPECT_FLOAT_EQ(e->text_box.height, 40.0f);
    EXPECT_GE(e->text_box.y, e->rect.y);
    EXPECT_LE(e->text_box.y + e->text_box.height, e->rect.y + e->rect.height);
}

TEST_F(CanvasLayoutTest, AModalPanelTakesEveryClickFromWhatLiesBelowIt) {
    GameObject& canvas = add("Canvas", nullptr);
    GameObject& menu = add("Menu", &canvas);
    button("Play", &menu);
    GameObject& dialog = add("Dialog", &canvas);
    Rect& rect = dialog.add_component<Rect>();
    rect.size = {400.0f, 200.0f};
    rect.modal = true;
    GameObject& ok = button("OK", &dialog);
    Rect& at = ok.add_component<Rect>();
    at.size = {100.0f, 40.0f};
    // An offset of 60 and half the button's height of 20 reach 80 units from the dialog's centre,
    // still inside its half height of 100.
    at.offset = {0.0f, 60.0f};

    CanvasLayout layout = make_layout();
    layout.build(world, 1280, 720);
    // The point is copied out, so it can be tried again once the dialog is closed and the layout
    // rebuilt.
    const glm::vec2 play = centre(*layout.find("Play"));
    const glm::vec2 corner{10.0f, 10.0f};
    EXPECT_EQ(layout.hit(play.x, play.y), nullptr);
    // This corner lies far outside the 400 x 200 dialog, so a modal panel blocks the whole screen
    // and not just its own area.
    EXPECT_EQ(layout.hit(corner.x, corner.y), nullptr);
    const glm::vec2 ok_at = centre(*layout.find("OK"));
    ASSERT_TRUE(layout.hit(ok_at.x, ok_at.y));
    EXPECT_EQ(layout.hit(ok_at.x, ok_at.y)->object->name(), "OK");
    dialog.set_active(false);
    layout.build(world, 1280, 720);
    ASSERT_TRUE(layout.hit(play.x, play.y));

    // A dialog that is a root of its own sits in the screen by its rect too.
    GameObject& settings = add("Settings", nullptr);
    Rect& own = settings.add_component<Rect>();
    own.size = {560.0f, 380.0f};
    own.modal = true;
    settings.add_component<Image>();
    layout.build(world, 1920, 1080);
    const CanvasElement* s = layout.find("Settings");
    ASSERT_TRUE(s);
    // 560 units at scale 1.5 are 840 px, centred between equal margins of 540.
    EXPECT_FLOAT_EQ(s->rect.width, 840.0f);
    EXPECT_FLOAT_EQ(s->rect.x, (1920.0f - 840.0f) * 0.5f);
}

TEST_F(CanvasLayoutTest, AClickGoesToTheTopmostButtonAndPassesThroughWhatLiesOnIt) {
    GameObject& canvas = add("Canvas", nullptr);
    GameObject& hud = add("HUD", &canvas);
    GameObject& under = button("Under", &hud);
    GameObject& label = add("Label", &under);
    label.add_component<Text>().text = "Go";
    // The veil is added to the canvas after the HUD and therefore lies above it. It covers the
    // canvas as a panel, but its own child button still takes clicks.
    GameObject& veil = add("Veil", &canvas);
    veil.add_component<Image>();
    GameObject& over = button("Over", &veil);
    over.transform().local_position = {0.0f, 200.0f, 0.0f};

    CanvasLayout layout = make_layout();
    layout.build(world, 1280, 720);
    const CanvasElement* under_element = layout.find("Under");
    ASSERT_TRUE(under_element);
    const glm::vec2 at = centre(*under_element);
    // The veil (a panel image) covers the HUD: what is under it takes no click.
    EXPECT_EQ(layout.hit(at.x, at.y), nullptr);
    const glm::vec2 over_at = centre(*layout.find("Over"));
    const CanvasElement* hit = layout.hit(over_at.x, over_at.y);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Over");

    // Full transparency alone ends the blocking; the veil stays active and keeps its place in the
    // layout.
    veil.get_component<Image>()->color.a = 0.0f;
    layout.build(world, 1280, 720);
    hit = layout.hit(at.x, at.y);
    ASSERT_TRUE(hit) << "a veil faded out lets the click through";
    EXPECT_EQ(hit->object->name(), "Under");

    veil.set_active(false);
    layout.build(world, 1280, 720);
    hit = layout.hit(at.x, at.y);
    ASSERT_TRUE(hit) << "the label on the button passes the click to it";
    EXPECT_EQ(hit->object->name(), "Under");
    under.get_component<Button>()->interactable = false;
    // There is no build between the change and this call, so hit must read interactable from the
    // button at the time of the click.
    EXPECT_EQ(layout.hit(at.x, at.y), nullptr);
}

TEST_F(CanvasLayoutTest, WidgetSpritesKeepTheirSizeAndAPositionTweenMovesItsPanel) {
    GameObject& canvas = add("Canvas", nullptr);
    GameObject& panel = add("RegionPanel", &canvas);
    auto& tween = panel.add_component<widgets::PositionTween>();
    // The tween is switched off and the test writes the panel's position itself further down.
    tween.set_enabled(false);
    GameObject& bar = add("Bar", &panel);
    auto& sprite = bar.add_component<widgets::Sprite>();
    // A widget sprite brings its own size, so it does not spread over its parent as a plain image
    // panel would. At scale 1 its units equal pixels.
    sprite.width = 240;
    sprite.height = 20;
    GameObject& label = add("Title", &panel);
    label.add_component<widgets::Label>().text = "Region 1";

    CanvasLayout layout = make_layout();
    layout.build(world, 1280, 720);
    const CanvasElement* b = layout.find("Bar");
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->rect.width, 240.0f);
    EXPECT_FLOAT_EQ(b->rect.height, 20.0f);
    ASSERT_TRUE(layout.find("Title"));
    // Kept as a number before the rebuild, for comparison with the moved position.
    const float x = centre(*b).x;

    // What the tween writes, the panel's local position, moves everything on it.
    panel.transform().local_position = {-300.0f, 0.0f, 0.0f};
    layout.build(world, 1280, 720);
    EXPECT_FLOAT_EQ(centre(*layout.find("Bar")).x, x - 300.0f);
}

}  // namespace
}  // namespace lf
