// The decoder against ImageMagick's coalesced frames of real-world GIFs, and against damaged copies.

#include "platform/gif/GifDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/platform/gif/GifTestImages.h"

namespace {

using qel::GifAnimation;
using qel::GifDecoder;
using qel::Texture;
using qel::test::readGifData;
using qel::test::sameImage;

// The name is both the directory under gif/ and the stem of the GIF in it; delays.txt and the
// frame_N.png files lie beside it. A loopCount of nullopt expects the decoder to report no count,
// which is not the same as 0.
struct Reference {
    const char* name;
    std::optional<int> loopCount;
};

const Reference kReferences[] = {
    {"animation-speed", 0},  {"dispose-keep", 0},     {"dispose-none", 0},
    {"dispose-restore-background", 0}, {"dispose-restore-previous", 0}, {"interlace", std::nullopt},
    {"test-animation", 0},   {"traffic_light", 0},    {"transparent", std::nullopt},
};

// Reads whole numbers until one fails to parse. A missing file therefore gives an empty list,
// which the caller has to check for.
std::vector<int> referenceDelays(const std::string& name) {
    std::ifstream in(std::string(QEL_TESTDATA_DIR) + "/gif/" + name + "/delays.txt");
    std::vector<int> delays;
    for (int d; in >> d;) delays.push_back(d);
    return delays;
}

// After a failure the test goes on with an empty animation, so callers compare the frame count
// before they index into frames.
GifAnimation decodeOrFail(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto anim = GifDecoder::decode(bytes, error);
    if (!anim) ADD_FAILURE() << error;
    return anim ? std::move(*anim) : GifAnimation{};
}

// Where ImageMagick is wrong. Once a frame has been restored to background, it paints the pixels that
// no frame has covered yet in the opaque background colour, although its own frame 0 shows them
// transparent; browsers, and this decoder, leave them transparent.
struct Correction {
    // The frame counts from 0 and matches the N of frame_N.png; x and y are pixels on the whole
    // screen, not within the frame's rectangle.
    const char* name;
    std::size_t frame;
    int x, y;
};
const Correction kImageMagickCorrections[] = {
    {"dispose-restore-background", 1, 0, 1},
    {"dispose-restore-background", 1, 1, 1},
    {"dispose-restore-background", 2, 0, 1},
};

class GifReferenceTest : public testing::TestWithParam<Reference> {};

// The frame count is asserted before the loop because the loop indexes both the frames and the
// delays. Each texture is compared as a whole screen, so a small frame also checks what earlier
// frames left around it.
TEST_P(GifReferenceTest, FramesDelaysAndLoopCountMatchTheReference) {
    const std::string name = GetParam().name;
    const GifAnimation anim = decodeOrFail(readGifData(name + "/" + name + ".gif"));
    const std::vector<int> delays = referenceDelays(name);
    ASSERT_FALSE(delays.empty());
    ASSERT_EQ(anim.frames.size(), delays.size());
    EXPECT_EQ(anim.loopCount, GetParam().loopCount);
    for (std::size_t i = 0; i < anim.frames.size(); ++i) {
        Texture want;
        std::string error;
        ASSERT_TRUE(want.loadImage(readGifData(name + "/frame_" + std::to_string(i) + ".png"), &error)) << error;
        for (const Correction& c : kImageMagickCorrections)
            if (c.name == name && c.frame == i) {
                // The reference must still hold the opaque black that the correction replaces. If
                // the PNG files are ever regenerated with the right pixels, this fails instead of
                // hiding a stale table entry.
                ASSERT_EQ(want.getPixel(c.x, c.y), (Texture::Pixel{0, 0, 0, 255})) << "correction no longer needed";
                want.setPixel(c.x, c.y, {});
            }
        EXPECT_EQ(anim.width, want.width());
        EXPECT_EQ(anim.height, want.height());
        EXPECT_TRUE(sameImage(anim.frames[i].texture, want)) << name << " frame " << i;
        // delays.txt counts in hundredths of a second and the decoder in seconds: 25 there is 0.25
        // here.
        EXPECT_FLOAT_EQ(anim.frames[i].delay, delays[i] / 100.0f) << name << " frame " << i;
        EXPECT_EQ(anim.frames[i].texture.filterMode, qel::FilterMode::Point);
        EXPECT_EQ(anim.frames[i].texture.wrapMode, qel::WrapMode::Clamp);
    }
}

// Test names may hold only letters, digits and underscores, so animation-speed runs as
// animation_speed.
INSTANTIATE_TEST_SUITE_P(Files, GifReferenceTest, testing::ValuesIn(kReferences), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// Compares the first count frames only, and both animations must have that many. Delays are
// compared exactly, which works because both sides come from the same decoder and the same bytes.
bool sameFrames(const GifAnimation& a, const GifAnimation& b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto& pa = a.frames[i].texture.pixels();
        const auto& pb = b.frames[i].texture.pixels();
        if (!std::equal(pa.begin(), pa.end(), pb.begin(), pb.end()) || a.frames[i].delay != b.frames[i].delay)
            return false;
    }
    return true;
}

// Every cut fails with a reason, except a cut right after a complete frame, which gives the frames
// before it (a file without its trailer byte is accepted).
TEST(GifDecoderDamageTest, EveryTruncationFailsOrGivesTheCompleteFramesBeforeIt) {
    for (const Reference& ref : kReferences) {
        const std::string name = ref.name;
        const auto full = readGifData(name + "/" + name + ".gif");
        const GifAnimation whole = decodeOrFail(full);
        int accepted = 0;
        // n is the number of bytes kept, from none to all but one. The last round removes just the
        // trailer byte, and that is the cut which the count below relies on being accepted.
        for (std::size_t n = 0; n < full.size(); ++n) {
            const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
            std::string error;
            const auto anim = GifDecoder::decode(cut, error);
            if (!anim) {
                ASSERT_FALSE(error.empty()) << name << " cut at " << n;
                continue;
            }
            ++accepted;
            ASSERT_TRUE(error.empty());
            // Checked before sameFrames, which would otherwise index past the end of the whole
            // animation.
            ASSERT_LE(anim->frames.size(), whole.frames.size()) << name << " cut at " << n;
            ASSERT_TRUE(sameFrames(*anim, whole, anim->frames.size())) << name << " cut at " << n;
        }
        EXPECT_GE(accepted, 1) << name << ": the file without its trailer byte decodes";
    }
}

// Each round starts from an undamaged copy and changes one byte: a low bit, a middle bit, the top
// bit, or all eight. Many flips still decode, so success is allowed, and what is tested is that a
// failure carries a reason and a result is consistent.
TEST(GifDecoderDamageTest, FlippedBytesFailCleanlyOrDecode) {
    for (const Reference& ref : kReferences) {
        const std::string name = ref.name;
        const auto full = readGifData(name + "/" + name + ".gif");
        for (std::size_t i = 0; i < full.size(); ++i)
            for (std::uint8_t mask : {0x01, 0x10, 0x80, 0xFF}) {
                auto bytes = full;
                bytes[i] ^= mask;
                std::string error;
                const auto anim = GifDecoder::decode(bytes, error);
                if (!anim) {
                    ASSERT_FALSE(error.empty()) << name << " byte " << i;
                    continue;
                }
                // The flip may have changed the screen size itself, so frames are measured against
                // the animation they came with and not against the undamaged file.
                for (const auto& f : anim->frames) {
                    ASSERT_EQ(f.texture.width(), anim->width);
                    ASSERT_EQ(f.texture.height(), anim->height);
                }
            }
    }
}

}  // namespace
