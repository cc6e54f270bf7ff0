// The decoder on made-to-measure GIFs: compositing rules, loop counts, damaged and oversized files.

#include "platform/gif/GifDecoder.h"

#include <gtest/gtest.h>

#include "tests/platform/gif/GifBuilder.h"

namespace {

using qel::GifAnimation;
using qel::GifDecoder;
using qel::Texture;
using qel::test::GifBuilder;
using Bytes = std::vector<std::uint8_t>;
using Px = Texture::Pixel;

// The order matters: indices 0 to 3 in the fixtures stand for R, G, B and W below. Four entries
// are already a power of two, so the builder adds no padding.
const std::vector<GifBuilder::Colour> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
constexpr Px R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255}, T{0, 0, 0, 0};

// For files that must decode. A failure is recorded with the decoder's reason and an empty
// animation comes back, so tests assert the frame count before indexing.
GifAnimation decode(const Bytes& bytes) {
    std::string error;
    auto anim = GifDecoder::decode(bytes, error);
    if (!anim) ADD_FAILURE() << error;
    return anim ? std::move(*anim) : GifAnimation{};
}

// For files that should fail. Success and a failure without a reason come back as fixed texts, so
// one string comparison tells the three outcomes apart.
std::string decodeError(const Bytes& bytes, const GifDecoder::Options& options = {}) {
    std::string error;
    if (GifDecoder::decode(bytes, error, options)) return "decoded";
    return error.empty() ? "failed without a reason" : error;
}

// Goes row by row from y = 0, so the four entries of a 2x2 picture are (0,0), (1,0), (0,1) and
// (1,1). The expected lists in the tests are written in that order.
std::vector<Px> pixelsOf(const Texture& t) {
    std::vector<Px> out;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) out.push_back(t.getPixel(x, y));
    return out;
}

// The indices must cover width x height, since the builder cuts its rows from them unchecked.
GifBuilder::Frame image(int left, int top, int width, int height, std::vector<std::uint8_t> indices,
                        int disposal = DISPOSAL_UNSPECIFIED) {
    GifBuilder::Frame f;
    f.left = left, f.top = top, f.width = width, f.height = height;
    f.indices = std::move(indices);
    f.disposal = disposal;
    return f;
}

GifBuilder::Frame full2x2(std::vector<std::uint8_t> indices, int disposal = DISPOSAL_UNSPECIFIED) {
    return image(0, 0, 2, 2, std::move(indices), disposal);
}

GifBuilder::Frame pixelAt(int x, int y, std::uint8_t index, int disposal = DISPOSAL_UNSPECIFIED) {
    return image(x, y, 1, 1, {index}, disposal);
}

// Each case: a red-green-blue-white first frame, a one-pixel frame at (1,0) with the disposal under
// test, then a one-pixel frame at (0,1) that shows what the disposal left.
TEST(GifDecoderTest, DisposalMethodsDecideWhatTheNextFrameDrawsOn) {
    // Only the second entry of third, the pixel at (1,0), varies. Frame two paints it white over
    // green: keeping leaves W, clearing gives T, and restoring brings back G. The third entry is W
    // throughout because frame three paints (0,1) itself.
    const struct {
        const char* what;
        int disposal;
        std::vector<Px> third;
    } cases[] = {
        {"unspecified", DISPOSAL_UNSPECIFIED, {R, W, W, W}},
        {"keep", DISPOSE_DO_NOT, {R, W, W, W}},
        {"background clears to transparent", DISPOSE_BACKGROUND, {R, T, W, W}},
        {"previous", DISPOSE_PREVIOUS, {R, G, W, W}},
    };
    for (const auto& c : cases) {
        const Bytes gif = GifBuilder(2, 2, kPalette)
                              .frame(full2x2({0, 1, 2, 3}))
                              .frame(pixelAt(1, 0, 3, c.disposal))
                              .frame(pixelAt(0, 1, 3))
                              .bytes();
        const GifAnimation anim = decode(gif);
        ASSERT_EQ(anim.frames.size(), 3u) << c.what;
        EXPECT_EQ(pixelsOf(anim.frames[0].texture), (std::vector<Px>{R, G, B, W})) << c.what;
        // A disposal acts after its own frame has been shown, so this picture is the same in all
        // four cases.
        EXPECT_EQ(pixelsOf(anim.frames[1].texture), (std::vector<Px>{R, W, B, W})) << c.what;
        EXPECT_EQ(pixelsOf(anim.frames[2].texture), c.third) << c.what;
    }
}

TEST(GifDecoderTest, RestoreToPreviousOnTheFirstFrameGoesBackToTransparent) {
    // There is no earlier picture to return to, so the screen falls back to its empty state. Only
    // the blue pixel of the second frame is then visible.
    const GifAnimation anim =
        decode(GifBuilder(2, 2, kPalette).frame(full2x2({0, 1, 2, 3}, DISPOSE_PREVIOUS)).frame(pixelAt(0, 0, 2)).bytes());
    ASSERT_EQ(anim.frames.size(), 2u);
    EXPECT_EQ(pixelsOf(anim.frames[1].texture), (std::vector<Px>{B, T, T, T}));
}

TEST(GifDecoderTest, TransparentIndexShowsWhatIsBelow) {
    // Index 3 would be white in the palette. Marked transparent, it lets the red below through at
    // the first and third pixels, which gives R, G, R, B.
    GifBuilder::Frame over = full2x2({3, 1, 3, 2});
    over.transparent = 3;
    const GifAnimation anim = decode(GifBuilder(2, 2, kPalette).frame(full2x2({0, 0, 0, 0})).frame(over).bytes());
    ASSERT_EQ(anim.frames.size(), 2u);
    EXPECT_EQ(pixelsOf(anim.frames[1].texture), (std::vector<Px>{R, G, R, B}));
    // On the first frame, below is the transparent screen.
    GifBuilder::Frame first = full2x2({3, 1, 3, 2});
    first.transparent = 3;
    EXPECT_EQ(pixelsOf(decode(GifBuilder(2, 2, kPalette).frame(first).bytes()).frames.at(0).texture),
              (std::vector<Px>{T, G, T, B}));
}

TEST(GifDecoderTest, FramesAreClippedToTheLogicalScreen) {
    // The rectangle covers x 1 to 3 and y 1 to 2 on a 2x2 screen, so only its top left pixel,
    // index 0, is visible, and it turns (1,1) red. A decoder that wrote the hidden pixels anyway
    // could spill them into other rows.
    const GifBuilder::Frame over = image(1, 1, 3, 2, {0, 1, 2, 3, 3, 3});
    // Its rectangle is off the screen: clearing it clears nothing.
    const GifBuilder::Frame outside = image(5, 0, 2, 2, {0, 0, 0, 0}, DISPOSE_BACKGROUND);
    const GifAnimation anim =
        decode(GifBuilder(2, 2, kPalette).frame(full2x2({3, 3, 3, 3})).frame(over).frame(outside).frame(pixelAt(0, 0, 3)).bytes());
    ASSERT_EQ(anim.frames.size(), 4u);
    EXPECT_EQ(pixelsOf(anim.frames[1].texture), (std::vector<Px>{W, W, W, R}));
    EXPECT_EQ(pixelsOf(anim.frames[2].texture), (std::vector<Px>{W, W, W, R}));
    // The last frame paints white on white, so its picture shows only whether disposing of the
    // frame outside the screen disturbed anything.
    EXPECT_EQ(pixelsOf(anim.frames[3].texture), (std::vector<Px>{W, W, W, R}));
}

TEST(GifDecoderTest, InterlacedRowsLandWhereTheyBelong) {
    // Eleven rows cover all four passes; row y has colour y % 4.
    GifBuilder::Frame f = image(0, 0, 1, 11, {});
    f.interlace = true;
    // The indices are given in display order and the builder reorders them into passes. A decoder
    // that ignored interlacing would show row 8, which is red, as row 1, where green belongs.
    for (int y = 0; y < 11; ++y) f.indices.push_back(static_cast<std::uint8_t>(y % 4));
    const GifAnimation anim = decode(GifBuilder(1, 11, kPalette).frame(f).bytes());
    ASSERT_EQ(anim.frames.size(), 1u);
    const Px colours[] = {R, G, B, W};
    for (int y = 0; y < 11; ++y) EXPECT_EQ(anim.frames[0].texture.getPixel(0, y), colours[y % 4]) << "row " << y;
}

TEST(GifDecoderTest, LocalColourMapReplacesTheGlobalOneForItsFrame) {
    // The same indices mean different colours in the two maps, so a mix-up shows either way: the
    // first frame must use the local map, and index 1 in the second frame must be the global green
    // again.
    GifBuilder::Frame local = full2x2({0, 1, 0, 1});
    local.localMap = {{10, 20, 30}, {40, 50, 60}};
    const GifAnimation anim = decode(GifBuilder(2, 2, kPalette).frame(local).frame(pixelAt(0, 0, 1)).bytes());
    ASSERT_EQ(anim.frames.size(), 2u);
    const Px a{10, 20, 30, 255}, b{40, 50, 60, 255};
    EXPECT_EQ(pixelsOf(anim.frames[0].texture), (std::vector<Px>{a, b, a, b}));
    // The first frame's pixels keep the colours they were painted with, although its map is no
    // longer in force.
    EXPECT_EQ(pixelsOf(anim.frames[1].texture), (std::vector<Px>{G, b, a, b}));
}

TEST(GifDecoderTest, DelaysAndLoopCount) {
    GifBuilder::Frame slow = full2x2({0, 0, 0, 0});
    slow.delay = 250;
    // No count and a count of 0 must stay distinct, and 65535 is the largest value that the two
    // count bytes can hold.
    const struct {
        std::optional<int> loop;
    } cases[] = {{std::nullopt}, {0}, {3}, {65535}};
    for (const auto& c : cases) {
        GifBuilder builder(2, 2, kPalette);
        if (c.loop) builder.loop(*c.loop);
        const GifAnimation anim = decode(builder.frame(slow).frame(full2x2({1, 1, 1, 1})).bytes());
        EXPECT_EQ(anim.loopCount, c.loop);
        ASSERT_EQ(anim.frames.size(), 2u);
        // 250 hundredths are 2.5 seconds. The second frame sets no delay and must report 0, not
        // the value of the frame before it.
        EXPECT_FLOAT_EQ(anim.frames[0].delay, 2.5f);
        EXPECT_FLOAT_EQ(anim.frames[1].delay, 0.0f);
        EXPECT_EQ(anim.width, 2);
        EXPECT_EQ(anim.height, 2);
    }
}

TEST(GifDecoderTest, FileWithoutImagesIsAnEmptyAnimation) {
    // A file without images is valid: decode() would record a failure here, and the screen size
    // has to be read all the same.
    const GifAnimation anim = decode(GifBuilder(3, 2, kPalette).loop(0).bytes());
    EXPECT_TRUE(anim.frames.empty());
    EXPECT_EQ(anim.width, 3);
}

// Hand-written bytes for what giflib's encoder refuses to write: a 2x1 screen, a 2-colour global map
// (when present) and one 2x1 image whose LZW data (code size 2) holds the indices 3 and 0.
Bytes rawGif(bool globalMap) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, static_cast<std::uint8_t>(globalMap ? 0x80 : 0x00), 0, 0};
    // The flag above and these six bytes, two colours of three, go together. With only one of them
    // the decoder would take colours for a record or the image for colours.
    if (globalMap) b.insert(b.end(), {255, 0, 0, 0, 0, 255});
    b.insert(b.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x1C, 0x0A, 0, 0x3B});
    return b;
}

TEST(GifDecoderTest, IndexBeyondTheColourMapShowsWhatIsBelow) {
    const GifAnimation anim = decode(rawGif(true));
    ASSERT_EQ(anim.frames.size(), 1u);
    // Index 3 lies outside the map of two colours, so the empty screen shows there; index 0 is the
    // map's first entry, red.
    EXPECT_EQ(pixelsOf(anim.frames[0].texture), (std::vector<Px>{T, R}));
}

TEST(GifDecoderTest, DamagedOrOversizedFilesFailWithAReason) {
    const Bytes good = GifBuilder(2, 2, kPalette).frame(full2x2({0, 1, 2, 3})).frame(full2x2({3, 2, 1, 0})).bytes();
    // Patches the screen size into a finished file. Width and height follow the six signature
    // bytes, low byte first, so a width of 2 is stored as 2, 0.
    auto withScreen = [&](int w, int h) {
        Bytes b = good;
        b[6] = static_cast<std::uint8_t>(w), b[7] = static_cast<std::uint8_t>(w >> 8);
        b[8] = static_cast<std::uint8_t>(h), b[9] = static_cast<std::uint8_t>(h >> 8);
        return b;
    };
    // The rectangle is far larger than the builder's 2x2 screen, and the expected message names
    // the frame, so the frame's own size has to be checked as well as that of the screen.
    const GifBuilder::Frame huge = image(0, 0, 4097, 4097, std::vector<std::uint8_t>(4097 * 4097, 0));
    GifDecoder::Options small;
    // A 2x2 picture takes 4 pixels x 4 bytes = 16, so this cap is 48. The file has two frames and
    // needs 64, which makes the second frame the one that does not fit.
    small.maxBytes = 2 * 16 + 16;  // canvas, saved canvas and one 2x2 frame
    Bytes unknownRecord = good;
    // Goes in just before the trailer, the last byte, where the decoder expects the next record to
    // begin.
    unknownRecord.insert(unknownRecord.end() - 1, 0x77);
    // Each error is a fragment that must occur in the message, so the wording around it may
    // change. The third file is cut after 13 bytes of header and screen descriptor and 12 bytes of
    // colour map, which is four colours of three bytes, so it ends where the first record should
    // start.
    const struct {
        const char* what;
        Bytes bytes;
        GifDecoder::Options options;
        const char* error;
    } cases[] = {
        {"empty", {}, {}, "not a GIF"},
        {"PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}, {}, "not a GIF"},
        {"header and colour map only", Bytes(good.begin(), good.begin() + 13 + 12), {}, "Failed to read"},
        {"screen of 65535 x 65535", withScreen(65535, 65535), {}, "logical screen too large"},
        {"screen of width 0", withScreen(0, 2), {}, "logical screen is empty"},
        {"frames above the memory cap", good, small, "bytes of frames"},
        {"frame larger than any screen", GifBuilder(2, 2, kPalette).frame(huge).bytes(), {}, "frame 0 too large"},
        {"no colour map", rawGif(false), {}, "frame 0 has no colour map"},
        {"unknown record", unknownRecord, {}, ""},
    };
    for (const auto& c : cases) {
        const std::string error = decodeError(c.bytes, c.options);
        EXPECT_NE(error, "decoded") << c.what;
        EXPECT_NE(error, "failed without a reason") << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    GifDecoder::Options enough;
    // 64 bytes is exactly what the two frames need, so the cap itself is still allowed. Together
    // with the 48 above this pins the limit from both sides.
    enough.maxBytes = 2 * 16 + 2 * 16;
    EXPECT_EQ(decodeError(good, enough), "decoded");
}

TEST(GifDecoderTest, SharedDecodesHandOutIndependentCopiesAndKeepTheCaps) {
    const Bytes good = GifBuilder(2, 2, kPalette).frame(full2x2({0, 1, 2, 3})).frame(full2x2({3, 2, 1, 0})).bytes();
    // This switch outlives the test, so it is turned off again at the end; otherwise later tests
    // could be answered from kept decodes.
    GifDecoder::shareDecodes(true);
    GifAnimation first = decode(good);
    ASSERT_EQ(first.frames.size(), 2u);
    first.frames[0].texture.setPixel(0, 0, W);  // a caller's change stays its own
    // The same bytes as before, after the first result was changed: (0,0) must still be red here,
    // not the white written into the caller's copy.
    const GifAnimation second = decode(good);
    EXPECT_EQ(pixelsOf(second.frames[0].texture), (std::vector<Px>{R, G, B, W}));
    // A kept decode answers only the options it was made under.
    GifDecoder::Options small;
    small.maxBytes = 2 * 16 + 16;
    // These bytes have just been decoded under the default options. The smaller cap must still
    // refuse them, so a kept result must not be returned.
    EXPECT_NE(decodeError(good, small).find("bytes of frames"), std::string::npos);
    GifDecoder::shareDecodes(false);
}

}  // namespace
