// Picture decoding: real pictures, the size limit checked before decoding, and what is not a
// picture; the world's texture and sprite store.
#include <gtest/gtest.h>

#include "engine/render/picture.h"
#include "engine/render/textures.h"
#include "tests/support/pictures.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

TEST(PictureTest, APngDecodesToItsPixels) {
    auto texture = decode_picture(png_bytes(3, 2));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    ASSERT_EQ(texture->rgba.size(), 24u);
    EXPECT_EQ(texture->rgba[5], 35);
}

TEST(PictureTest, WhatIsNotAFittingPictureIsRefusedWithAReason) {
    std::string truncated = png_bytes(16, 16);
    truncated.resize(truncated.size() / 2);
    // A PPM header claiming 100000 x 100000 pixels in a few bytes.
    const std::string huge_claim = "P6\n100000 100000\n255\n\x01\x02\x03";
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason_part;
    };
    for (const Case& c : {Case{"empty", "", "empty"},
                          Case{"an HTML error page", "<html>404</html>", "not a picture"},
                          Case{"truncated", truncated, "damaged"},
                          Case{"over the side limit", png_bytes(65, 2), "65x2 pixels"},
                          Case{"a huge claim", huge_claim, "100000x100000"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decode_picture(c.bytes, {64}, &error));
        EXPECT_NE(error.find(c.reason_part), std::string::npos) << error;
    }
}

TEST(PictureTest, ThePlaceholderIsASmallOpaqueBoard) {
    const Texture& board = placeholder_texture();
    EXPECT_EQ(board.width, 8);
    EXPECT_EQ(board.height, 8);
    EXPECT_EQ(board.rgba.size(), 8u * 8u * 4u);
    EXPECT_EQ(board.rgba[3], 255);
}

class TexturesTest : public WorldTest {};

TEST_F(TexturesTest, AWholeSpriteCoversItsTextureFromTheBottomLeft) {
    auto& textures = world.service<Textures>();
    const SpriteRef first = textures.whole_sprite(*decode_picture(png_bytes(5, 7)));
    const SpriteRef second = textures.whole_sprite(placeholder_texture());
    EXPECT_NE(first, second);
    EXPECT_FALSE(is_asset_name(first.name)) << "no asset file can shadow it";
    const Sprite* sprite = textures.find_sprite(first);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 5, 7));
    EXPECT_EQ(sprite->pivot, glm::vec2(0, 0));
    ASSERT_NE(textures.find(sprite->texture), nullptr);
    EXPECT_EQ(textures.find(sprite->texture)->width, 5);
    EXPECT_EQ(textures.find_sprite(SpriteRef{"sprite:999"}), nullptr);
}

}  // namespace
}  // namespace lf::test
