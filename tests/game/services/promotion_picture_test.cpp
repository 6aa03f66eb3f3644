// The promotional pictures: ExampleClass before its first frame, and WebTextFileChecker's
// probe-then-image routine.
#include <gtest/gtest.h>

#include "game/services/ExampleClass.h"
#include "game/services/WebTextFileChecker.h"
#include "tests/game/services/services_fixture.h"
#include "tests/support/pictures.h"

namespace lf::test {
namespace {

// The loopback server supplies pages and pictures, a component under test fetches them, and the
// cases look at the image, the log and the number of pop-ups the receiver was asked to open. The
// image and the receiver belong to the fixture's world and are shared by every step of a case, so
// a loop has to reset them itself. Fetching takes a few frames, which is why time is run before
// anything is checked.
class PictureTest : public ServicesTest {
  protected:
    PictureTest()
        : image(world.create_object("Picture").add_component<Image>()),
          receiver(world.create_object("DailyReward").add_component<PopupProbe>()) {}

    // The image and target are filled in after the component is added but before any frame runs,
    // since its work begins with the first frames.
    ExampleClass& make_example(GameObject& target) {
        auto& example = world.create_object("CrossPromo").add_component<ExampleClass>();
        example.img = image;
        example.target = target;
        return example;
    }

    Image& image;
    PopupProbe& receiver;
};

TEST_F(PictureTest, ThePictureIsShownThenThePopupAskedFor) {
    server.serve("/cross.png", png_bytes(6, 4));
    make_example(receiver.game_object());
    run_for(0.2);
    const Texture* texture = shown(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 6);
    EXPECT_EQ(texture->height, 4);
    const Sprite& sprite = *world.service<Textures>().find_sprite(image.sprite);
    // The sprite covers the whole 6 by 4 texture, with its pivot in the corner at the origin.
    EXPECT_EQ(sprite.rect, glm::vec4(0, 0, 6, 4));
    EXPECT_EQ(sprite.pivot, glm::vec2(0, 0));
    EXPECT_TRUE(logged("ok imageDone"));
    EXPECT_EQ(receiver.opened, 1);
    EXPECT_EQ(server.requested(), (std::vector<std::string>{"/cross.png"}));
}

TEST_F(PictureTest, AFailedOrFalsePictureShowsThePlaceholderAndStillAsks) {
    struct Case {
        const char* name;
        std::function<void(LoopbackServer&)> set_up;
    };
    for (const Case& c : std::vector<Case>{
             {"not a picture", [](LoopbackServer& s) { s.serve("/cross.png", "<html></html>"); }},
             {"missing", [](LoopbackServer&) {}},
             {"over the size limit",
              [](LoopbackServer& s) { s.serve("/cross.png", png_bytes(40, 2)); }},
             {"server down", [](LoopbackServer& s) { s.set_up(false); }}}) {
        SCOPED_TRACE(c.name);
        settings().picture.max_side = 32;
        // Cleared so that a placeholder or a pop-up left by the previous case cannot pass for this
        // one's.
        image.sprite = {};
        receiver.opened = 0;
        c.set_up(server);
        make_example(receiver.game_object());
        run_for(0.2);
        const Texture* texture = shown(image);
        ASSERT_NE(texture, nullptr);
        // The pixels are compared, so it must be the placeholder itself and not merely some
        // texture.
        EXPECT_EQ(texture->rgba, placeholder_texture().rgba);
        EXPECT_EQ(receiver.opened, 1);
        // Undoes the case that takes the server down.
        server.set_up(true);
    }
}

TEST_F(PictureTest, ATargetWithoutAReceiverStillShowsThePictureAndTheLogSaysSo) {
    server.serve("/cross.png", png_bytes(2, 2));
    make_example(world.create_object("Plain"));
    run_for(0.2);
    ASSERT_NE(shown(image), nullptr);
    EXPECT_EQ(shown(image)->width, 2);
    EXPECT_TRUE(logged("ok imageDone"));
    EXPECT_TRUE(logged("SendMessage ref_OpenPoPUP has no receiver!"));
}

TEST_F(PictureTest, TheProbeThenImageRoutineShowsThePromotionWithoutRequiringAReceiver) {
    server.serve("/probe", "<html>up</html>");
    server.serve("/promo.png", png_bytes(3, 3));
    // The request for the link file never gets an answer, so the picture can only come from the
    // probe-then-image routine.
    server.hang("/link");
    auto& checker = world.create_object("Promo").add_component<WebTextFileChecker>();
    checker.img = image;
    checker.target = world.create_object("Plain");
    // Started by name, as a message to the object, so the method has to stay reachable under
    // exactly this name.
    world.send_message(checker.game_object(), "CheckInternetConnection");
    run_for(0.3);
    EXPECT_TRUE(logged("ok Net mini"));
    ASSERT_NE(shown(image), nullptr);
    EXPECT_EQ(shown(image)->width, 3);
    // This line and the one about a missing receiver come from ExampleClass in the cases above;
    // this routine writes neither.
    EXPECT_FALSE(logged("ok imageDone"));
    EXPECT_FALSE(logged("SendMessage ref_OpenPoPUP has no receiver!"));

    checker.target = receiver.game_object();
    // Called directly with a real receiver in place, it leads to exactly one pop-up.
    checker.CallFinal();
    run_for(0.2);
    EXPECT_EQ(receiver.opened, 1);
}

TEST_F(PictureTest, TheProbeThenImageRoutineStopsWhenThePageFails) {
    server.hang("/link");
    auto& checker = world.create_object("Promo").add_component<WebTextFileChecker>();
    checker.img = image;
    checker.target = receiver.game_object();
    // Nothing is served at the probe's path, so the page request fails.
    checker.CheckInternetConnection();
    run_for(0.3);
    EXPECT_TRUE(logged("off mini"));
    EXPECT_FALSE(logged("ok Net mini"));
    EXPECT_EQ(shown(image), nullptr);
    EXPECT_EQ(receiver.opened, 0);
    // No picture is asked for after the failed probe: the routine ends there, and the placeholder
    // is not shown either.
    EXPECT_EQ(server.requested(), (std::vector<std::string>{"/link", "/probe"}));
}

}  // namespace
}  // namespace lf::test
