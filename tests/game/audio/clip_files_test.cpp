// The shipped sound files: every clip of the catalogue decodes, holds sound, lasts its catalogue
// length (headless runs time voices by it), and no two clips share a waveform.
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/clip_file.h"
#include "engine/scene/asset_library.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

class ClipFiles : public WorldTest {
  protected:
    std::filesystem::path sounds() {
        return dynamic_cast<const AssetLibrary&>(*world.scene_source()).root() / "sounds";
    }
    const std::map<std::string, double, std::less<>>& catalogue() {
        return world.service<AudioService>().clips().all();
    }
};

TEST_F(ClipFiles, EveryClipDecodesHoldsSoundAndLastsItsLength) {
    ASSERT_GT(catalogue().size(), 40u);
    for (const auto& [name, length] : catalogue()) {
        SCOPED_TRACE(name);
        std::string why;
        const auto clip = decode_clip_file(clip_file(sounds(), name), why);
        ASSERT_TRUE(clip) << why;
        EXPECT_GT(clip->peak(), 0.1f) << "too quiet to hear";
        EXPECT_NEAR(clip->seconds(), length, 0.02);
    }
}

TEST_F(ClipFiles, NoTwoClipsShareAWaveform) {
    std::map<std::string, DecodedClip> decoded;
    for (const auto& [name, length] : catalogue()) {
        std::string why;
        if (auto clip = decode_clip_file(clip_file(sounds(), name), why))
            decoded.emplace(name, std::move(*clip));
    }
    for (auto a = decoded.begin(); a != decoded.end(); ++a) {
        for (auto b = std::next(a); b != decoded.end(); ++b) {
            const auto& x = a->second.samples;
            const auto& y = b->second.samples;
            // Alike: as long, and differing by less than 1% of full scale on average.
            if (x.size() != y.size()) continue;
            double difference = 0.0;
            for (std::size_t i = 0; i < x.size(); ++i) difference += std::abs(x[i] - y[i]);
            EXPECT_GT(difference / static_cast<double>(x.size()), 0.01 * 32768)
                << a->first << " and " << b->first << " sound the same";
        }
    }
}

}  // namespace
}  // namespace lf::test
