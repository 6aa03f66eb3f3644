// Picture decoding: real pictures, the size limit checked before decoding, and what is not a
// picture; the world's texture and sprite store.
#include <gtest/gtest.h>

#include "engine/render/picture.h"
#include "engine/render/textures.h"
#include "tests/support/pictures.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Feeds encoded bytes to the picture decoder, good ones to compare pixels and bad ones to compare
// the reason given, then checks that the world's store hands out a sprite for a whole texture. The
// helper turns base64 text into bytes for one of the bad pictures. It skips characters outside the
// alphabet, padding included, and drops leftover bits at the end.
std::string from_base64(std::string_view text) {
    constexpr std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        const auto digit = digits.find(c);
        if (digit == std::string_view::npos) continue;
        value = (value << 6) | static_cast<unsigned>(digit);
        bits += 6;
        // Two digits bring 12 bits: the upper 8 go out as a byte and 4 wait for the next digit.
        // Older bits stay in the value, but the mask cuts them off.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

TEST(PictureTest, APngDecodesToItsPixels) {
    auto texture = decode_picture(png_bytes(3, 2));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    // 3 x 2 pixels of 4 bytes. Byte 5 is the green of the second pixel, so a wrong channel order
    // or pixel stride can show there.
    ASSERT_EQ(texture->rgba.size(), 24u);
    EXPECT_EQ(texture->rgba[5], 35);
}

TEST(PictureTest, WhatIsNotAFittingPictureIsRefusedWithAReason) {
    std::string truncated = png_bytes(16, 16);
    truncated.resize(truncated.size() / 2);
    // A PNG header claiming 10000 x 10000 pixels in a few bytes.
    std::string huge_claim = png_bytes(2, 2);
    // The width starts at byte 16, after the 8-byte signature and the chunk's length and type.
    // Both sides become 0x2710, or 10000. The explicit length keeps the zero bytes in the string.
    huge_claim.replace(16, 8, std::string("\x00\x00\x27\x10\x00\x00\x27\x10", 8));
    // 140 bytes whose second IDAT claims a chunk of about 1 GB: stb_image would reserve 2 GB
    // for it before reading a byte of it.
    const std::string huge_chunk = from_base64(
        "iVBORw0KGgoAAAANSUhEUgAAAAQAAAADCAYAAAC09K7GAAAAKklEQVR4nBXIMQEAIBDEsApDxMs5OYg4EbiCMmQJ"
        "AAAEAAAAAwgGAAAAtPSuxgAAACpJREEAKklEQVR4nBXIMQEAJyAQxLAKQ8TLOTmIOBG4gjJkCXDucO5SVMEYij"
        "o/tqGoeqRpHU0ZAABJRU5E");
    // stb_image's 16-bit PNM reader reads past the end of this one.
    const std::string short_pnm = "P6106 100\n1615P610 102000001010\xff";
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason_part;
    };
    // stb_image can read BMP and PNM, so those two cases show that other formats are turned away
    // beforehand.
    for (const Case& c : {Case{"empty", "", "empty"},
                          Case{"an HTML error page", "<html>404</html>", "not a PNG or JPEG"},
                          Case{"a short 16-bit PNM", short_pnm, "not a PNG or JPEG"},
                          Case{"a BMP", "BM\x3a\x00\x00\x00", "not a PNG or JPEG"},
                          Case{"a JPEG start and nothing more", "\xff\xd8\xff", "not a picture"},
                          Case{"truncated", truncated, "damaged"},
                          Case{"a chunk claiming 1 GB", huge_chunk, "runs past the end"},
                          Case{"over the side limit", png_bytes(65, 2), "65x2 pixels"},
                          Case{"a huge claim", huge_claim, "10000x10000"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The limit is 64 a side: 65 is just over it, while the truncated 16 x 16 picture fits and
        // so has to fail for its damage.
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
    // The two sprites have different names, and neither is a valid asset name.
    EXPECT_FALSE(is_asset_name(first.name)) << "no asset file can shadow it";
    const Sprite* sprite = textures.find_sprite(first);
    ASSERT_NE(sprite, nullptr);
    // The rectangle is in pixels and spans the full 5 x 7 picture.
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 5, 7));
    EXPECT_EQ(sprite->pivot, glm::vec2(0, 0));
    ASSERT_NE(textures.find(sprite->texture), nullptr);
    EXPECT_EQ(textures.find(sprite->texture)->width, 5);
    // An unknown sprite name gives null, not the placeholder.
    EXPECT_EQ(textures.find_sprite(SpriteRef{"sprite:999"}), nullptr);
}

}  // namespace
}  // namespace lf::test
