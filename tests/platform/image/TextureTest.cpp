/*
 * Checks how Texture takes image files, decodes them, encodes PNG and shares pixels between
 * copies. Decoded files are compared with formulas, reference frames or a texture loaded from the
 * undamaged file; damaged ones are made in memory by cutting, flipping or assembling bytes.
 * Loading and decoding are separate steps: loadImage judges the file and sets the size, while the
 * pixels are produced when first asked for, so a test that wants the decoder to run has to read
 * pixels. Failed loads are tried on a small patterned texture, where a changed size or byte would
 * show. Shared coding is a static switch, which its test turns off again.
 */
#include "platform/image/Texture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using qel::Texture;
using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& name) {
    // Paths start in the image folder; the GIF test climbs out of it with "../gif/...".
    std::ifstream in(std::string(QEL_TESTDATA_DIR) + "/image/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The sources the files in tests/data/image were made from (see the README there).
Texture::Pixel rgbaPattern(int x, int y) {
    // Each channel follows its own formula, so swapped channels or axes show up. Pixel (3, 2) is
    // {180, 160, 150, 135}, and nothing wraps within 4x3.
    return {static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 80),
            static_cast<std::uint8_t>((x + y) * 30), static_cast<std::uint8_t>(255 - x * 40)};
}
Texture::Pixel grayPattern(int x, int y) {
    const auto v = static_cast<std::uint8_t>(x * 60 + y * 20);
    return {v, v, v, 255};
}
Texture::Pixel quadrantPattern(int x, int y) {
    static const Texture::Pixel colours[] = {{200, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 200, 255}, {220, 220, 40, 255}};
    // Index 0 is top left, 1 top right, 2 bottom left, 3 bottom right: (40, 20) gives 1 + 2 = 3.
    return colours[(x >= 32) + 2 * (y >= 16)];
}

struct DecodeCase {
    const char* file;
    int width, height;
    // Computes the wanted colour from the coordinates, so no reference image has to be decoded by
    // the code under test.
    Texture::Pixel (*expected)(int, int);
    int tolerance;      // JPEG is lossy
    bool interiorOnly;  // JPEG blurs the quadrant edges: compare away from them
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesEveryPixelAndTakesTheImageSize) {
    const DecodeCase& c = GetParam();
    // Starts at a size that none of the files has, so the size checks prove that loading replaced
    // it.
    Texture tex(512, 512);
    std::string error;
    ASSERT_TRUE(tex.loadImage(readFile(c.file), &error)) << error;
    ASSERT_EQ(tex.width(), c.width);
    ASSERT_EQ(tex.height(), c.height);
    ASSERT_EQ(tex.pixels().size(), std::size_t(c.width) * c.height * 4);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // Within each 32x16 quadrant this keeps columns 4 to 28 and rows 3 to 13, clear of the
            // edges where two colours meet.
            if (c.interiorOnly && (std::abs(x % 32 - 16) > 12 || std::abs(y % 16 - 8) > 5)) continue;
            const Texture::Pixel got = tex.getPixel(x, y), want = c.expected(x, y);
            ASSERT_NEAR(got.r, want.r, c.tolerance) << c.file << " at " << x << "," << y;
            ASSERT_NEAR(got.g, want.g, c.tolerance) << c.file << " at " << x << "," << y;
            ASSERT_NEAR(got.b, want.b, c.tolerance) << c.file << " at " << x << "," << y;
            // Alpha has no tolerance: JPEG carries none, so it must come out as exactly 255.
            ASSERT_EQ(got.a, want.a) << c.file << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeTest,
                         testing::Values(DecodeCase{"rgba-4x3.png", 4, 3, rgbaPattern, 0, false},
                                         DecodeCase{"gray-4x3.png", 4, 3, grayPattern, 0, false},
                                         DecodeCase{"quadrants-64x32-palette.png", 64, 32, quadrantPattern, 0, false},
                                         DecodeCase{"quadrants-64x32-16bit.png", 64, 32, quadrantPattern, 0, false},
                                         DecodeCase{"quadrants-64x32.jpg", 64, 32, quadrantPattern, 4, true},
                                         DecodeCase{"quadrants-64x32-progressive.jpg", 64, 32, quadrantPattern, 4, true}));

// Fills a texture with varied bytes, some of which wrap past 255. Alpha is x * y, hence 0 along
// the first row and column while colour there is not: (3, 0) is {21, 0, 3, 0}.
Texture patterned(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y, {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 13),
                              static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>((x * y) % 256)});
    return t;
}

TEST(TextureTest, PngRoundTripKeepsEveryPixelIncludingColourUnderZeroAlpha) {
    const Texture original = patterned(37, 19);
    // Makes sure the pattern really holds a coloured pixel with zero alpha; without one the round
    // trip would not cover what the test is named for.
    ASSERT_EQ(original.getPixel(3, 0).a, 0);
    const Bytes png = original.encodeToPNG();
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 8), "\x89PNG\r\n\x1a\n");
    Texture decoded(512, 512);
    std::string error;
    ASSERT_TRUE(decoded.loadImage(png, &error)) << error;
    EXPECT_EQ(decoded.width(), 37);
    EXPECT_EQ(decoded.height(), 19);
    // The form of std::equal with both ends also fails on different lengths.
    EXPECT_TRUE(std::equal(decoded.pixels().begin(), decoded.pixels().end(), original.pixels().begin(),
                           original.pixels().end()));
}

TEST(TextureTest, EmptyTextureHasNoPngEncoding) {
    EXPECT_TRUE(Texture().encodeToPNG().empty());
    // One zero dimension is enough: there are no pixels although the height is 5.
    EXPECT_TRUE(Texture(0, 5).encodeToPNG().empty());
}

TEST(TextureTest, GifBytesGiveTheFirstFrame) {
    Texture tex(512, 512);
    std::string error;
    ASSERT_TRUE(tex.loadImage(readFile("../gif/traffic_light/traffic_light.gif"), &error)) << error;
    Texture reference;
    ASSERT_TRUE(reference.loadImage(readFile("../gif/traffic_light/frame_0.png"), &error)) << error;
    ASSERT_EQ(tex.width(), reference.width());
    ASSERT_EQ(tex.height(), reference.height());
    // Reads as many reference bytes as `tex` has, which is in bounds because the sizes were
    // asserted equal above.
    EXPECT_TRUE(std::equal(tex.pixels().begin(), tex.pixels().end(), reference.pixels().begin()));
}

// A PNG header (signature and IHDR; stb_image does not check chunk CRCs) declaring w x h.
Bytes pngHeader(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    for (std::uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // depth, RGBA, methods, CRC
    return b;
}

// `n` must not exceed b.size(); nothing here clamps it.
Bytes prefix(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }

// `b` followed by an IDAT chunk that declares `length` bytes and holds a few.
Bytes withChunkClaiming(Bytes b, std::uint32_t length) {
    // Only three data bytes and no CRC follow, so a larger `length` points past the end of the
    // file.
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(length >> shift));
    for (char c : {'I', 'D', 'A', 'T', 'x', 'y', 'z'}) b.push_back(static_cast<std::uint8_t>(c));
    return b;
}

TEST(TextureTest, BytesThatAreNotAnImageFailAndLeaveTheTextureAlone) {
    const Bytes png = readFile("rgba-4x3.png");
    // A TGA has no signature; stb_image would accept these bytes as one if asked.
    const Bytes tgaLike = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3};
    const Bytes bmp = {'B', 'M', 30, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 24, 0, 0, 0, 255, 0};
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"PNG signature only", prefix(png, 8)},
        {"PNG without its pixels", prefix(png, 33)},
        {"PNG header of a huge image", pngHeader(20000, 20000)},
        {"PNG header of a zero-width image", pngHeader(0, 10)},
        {"PNG chunk longer than the file", withChunkClaiming(prefix(png, 33), 0x61120017)},
        {"TGA-like", tgaLike},
        {"BMP", bmp},
        {"JPEG marker only", {0xFF, 0xD8, 0xFF}},
        {"GIF signature only", {'G', 'I', 'F', '8', '9', 'a'}},
    };
    // The declared sizes matter as much as the missing data: 20000 x 20000 would need 1.6 billion
    // bytes as RGBA, and the oversized chunk claims about as much. Each case gets a new texture,
    // so one failure cannot hide another.
    for (const auto& c : cases) {
        Texture tex = patterned(3, 2);
        // Taken before the load, as the reference for the bytes that must survive it.
        const Texture before = tex;
        std::string error;
        EXPECT_FALSE(tex.loadImage(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Refused before the decoder reserves what the chunk declares.
        if (std::string_view(c.what) == "PNG chunk longer than the file") {
            // The wording shows which check refused the file, not merely that something failed
            // later.
            EXPECT_NE(error.find("chunk"), std::string::npos);
        }
        EXPECT_EQ(tex.width(), 3) << c.what;
        EXPECT_EQ(tex.height(), 2) << c.what;
        EXPECT_TRUE(std::equal(tex.pixels().begin(), tex.pixels().end(), before.pixels().begin())) << c.what;
    }
}

// Every cut of a file either fails and leaves the texture alone, or gives the complete image (PNG) or
// an image of the right size (stb_image fills a JPEG's missing tail rather than failing).
TEST(TextureTest, TruncatedFilesNeverGiveAWrongImage) {
    for (const char* file : {"rgba-4x3.png", "quadrants-64x32-palette.png", "quadrants-64x32.jpg",
                             "quadrants-64x32-progressive.jpg"}) {
        const Bytes full = readFile(file);
        Texture whole;
        ASSERT_TRUE(whole.loadImage(full));
        // 0x89 opens the PNG signature, whereas a JPEG begins with 0xFF. It selects the stricter
        // check, where the pixels must match too.
        const bool isPng = full[0] == 0x89;
        // Stops one byte short of the whole file, so each `n` is a real cut, starting with no
        // bytes at all.
        for (std::size_t n = 0; n < full.size(); ++n) {
            Texture tex = patterned(3, 2);
            const Texture before = tex;
            if (tex.loadImage(prefix(full, n))) {
                ASSERT_EQ(tex.width(), whole.width()) << file << " cut at " << n;
                ASSERT_EQ(tex.height(), whole.height()) << file << " cut at " << n;
                if (isPng) {
                    ASSERT_TRUE(std::equal(tex.pixels().begin(), tex.pixels().end(), whole.pixels().begin()))
                        << file << " cut at " << n;
                }
            } else {
                ASSERT_EQ(tex.width(), 3) << file << " cut at " << n;
                ASSERT_TRUE(std::equal(tex.pixels().begin(), tex.pixels().end(), before.pixels().begin()));
            }
        }
    }
}

TEST(TextureTest, FlippedBytesNeverCrash) {
    for (const char* file : {"rgba-4x3.png", "quadrants-64x32.jpg", "quadrants-64x32-progressive.jpg"}) {
        const Bytes full = readFile(file);
        for (std::size_t i = 0; i < full.size(); ++i)
            for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
                Bytes b = full;
                b[i] ^= mask;
                Texture tex;
                if (tex.loadImage(b)) {
                    // Asking for pixels() is what makes the decoder run on damaged data that
                    // loadImage accepted; without it the test would cover only the checks made on
                    // loading.
                    ASSERT_EQ(tex.pixels().size(), std::size_t(tex.width()) * tex.height() * 4);
                }
            }
    }
}

// A file must be whole to be taken; a whole file whose pixels still fail to decode is taken with its
// size and comes out transparent when first used. Copies share one decode.
TEST(TextureTest, OnlyWholeFilesAreTakenAndTheirPixelsComeOnFirstUse) {
    const Bytes png = readFile("quadrants-64x32-palette.png");
    const Bytes jpeg = readFile("quadrants-64x32.jpg");
    // The first IDAT's data, and a byte in it whose chunk checksum is then fixed, so that only the
    // deflate stream is wrong.
    std::size_t at = 8, idat = 0, idatLength = 0;
    // Walks the chunks, starting after the 8-byte signature. A chunk is a 4-byte length, a 4-byte
    // type, the data and a 4-byte CRC, so even an empty one takes 12 bytes.
    while (at + 12 <= png.size()) {
        const std::size_t length = (std::size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8) == "IDAT") {
            idat = at;
            idatLength = length;
            break;
        }
        // IHDR has 13 data bytes, so the second chunk starts at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    // Also fails when no IDAT was found, since the length is then still 0. The byte changed below
    // has to lie inside the data.
    ASSERT_GT(idatLength, 4u);
    Bytes flipped = png;
    // Data starts 8 bytes into the chunk and opens with the 2-byte zlib header, so this hits the
    // first byte of the deflate stream. The CRC stays as it was and no longer matches.
    flipped[idat + 8 + 2] ^= 0x55;
    Bytes badDeflate = flipped;
    // A PNG chunk's CRC covers the type and the data but not the length, hence the start at +4 and
    // the 4 extra bytes.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0L, &badDeflate[idat + 4], static_cast<uInt>(idatLength + 4)));
    // Stored big-endian right behind the data, over the old CRC.
    for (int i = 0; i < 4; ++i) badDeflate[idat + 8 + idatLength + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    Bytes noEnd = jpeg;
    noEnd.resize(noEnd.size() - 2);  // the end-of-image marker
    Bytes trailing = jpeg;
    trailing.insert(trailing.end(), {'x', 'y', 'z'});

    struct Case {
        const char* what;
        Bytes bytes;
        bool taken;
    };
    const Case cases[] = {
        {"PNG with a byte of its image data changed", flipped, false},
        {"JPEG without its end-of-image marker", noEnd, false},
        {"JPEG with bytes after its end", trailing, true},
        {"PNG whose checksums are right and whose deflate stream is not", badDeflate, true},
    };
    for (const Case& c : cases) {
        Texture tex;
        std::string error;
        EXPECT_EQ(tex.loadImage(c.bytes, &error), c.taken) << c.what << ": " << error;
        // isImage has to give the same verdict as loadImage, including yes for the file whose
        // pixels cannot be decoded.
        EXPECT_EQ(Texture::isImage(c.bytes), c.taken) << c.what;
    }
    Texture bad;
    ASSERT_TRUE(bad.loadImage(badDeflate));
    // The size comes from the intact header, so it is right although the pixels are not.
    EXPECT_EQ(bad.width(), 64);
    EXPECT_EQ(bad.height(), 32);
    ASSERT_EQ(bad.pixels().size(), 64u * 32 * 4);
    EXPECT_TRUE(std::all_of(bad.pixels().begin(), bad.pixels().end(), [](std::uint8_t b) { return b == 0; }));

    Texture first;
    ASSERT_TRUE(first.loadImage(png));
    // Copied before anything asked for pixels, so the decode still lies ahead for both.
    const Texture copy = first;
    EXPECT_EQ(copy.getPixel(0, 0), (Texture::Pixel{200, 30, 30, 255}));
    // as_const makes this a read through a const texture, as it is for `copy`; equal addresses
    // then mean one shared buffer.
    EXPECT_EQ(std::as_const(first).pixels().data(), copy.pixels().data()) << "one decode for both";
}

TEST(TextureTest, APaintedPictureIsDrawnOnceOnFirstUseForAllItsCopies) {
    int draws = 0;
    // The callback counts its runs through a reference, so `draws` has to outlive any use of the
    // undrawn texture.
    const Texture painted = Texture::painted(3, 2, [&draws](std::span<std::uint8_t> rgba) {
        ++draws;
        ASSERT_EQ(rgba.size(), 3u * 2 * 4);
        EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](std::uint8_t b) { return b == 0; })) << "starts transparent";
        // Pixel (2, 1) of a 3-wide image has index 1 * 3 + 2 = 5, at four bytes each.
        rgba[4 * 5 + 0] = 9;  // the last pixel's red
    });
    Texture copy = painted;
    EXPECT_EQ(painted.width(), 3);
    EXPECT_EQ(painted.height(), 2);
    EXPECT_EQ(draws, 0) << "nothing drawn until the pixels are asked for";
    EXPECT_EQ(copy.getPixel(2, 1).r, 9);
    EXPECT_EQ(painted.getPixel(2, 1).r, 9);
    EXPECT_EQ(painted.pixels().data(), std::as_const(copy).pixels().data());
    // From here `copy` needs pixels of its own; the count below shows that it gets them without a
    // second drawing.
    copy.setPixel(2, 1, {1, 2, 3, 4});
    EXPECT_EQ(painted.getPixel(2, 1).r, 9) << "a write changes only its own texture";
    EXPECT_EQ(draws, 1);
}

}  // namespace

namespace {

// Shared coding gives each file its own pixels and each image its own PNG, and a file that does not decode is still refused.
TEST(TextureTest, SharedCodingGivesEveryFileItsOwnPixelsAndEveryImageItsOwnPng) {
    const Bytes rgba = readFile("rgba-4x3.png");
    const Bytes gray = readFile("gray-4x3.png");
    Texture plainRgba, plainGray;
    ASSERT_TRUE(plainRgba.loadImage(rgba));
    ASSERT_TRUE(plainGray.loadImage(gray));
    Texture::shareCoding(true);
    // The second round loads files that have already been seen with sharing on, and they must
    // still not be mixed up.
    for (int i = 0; i < 2; ++i) {
        Texture t1, t2;
        ASSERT_TRUE(t1.loadImage(rgba));
        ASSERT_TRUE(t2.loadImage(gray));
        EXPECT_TRUE(std::equal(t1.pixels().begin(), t1.pixels().end(), plainRgba.pixels().begin(), plainRgba.pixels().end()));
        EXPECT_TRUE(std::equal(t2.pixels().begin(), t2.pixels().end(), plainGray.pixels().begin(), plainGray.pixels().end()));
    }
    // The same pixels encode to the same PNG, other pixels to their own.
    Texture other(4, 3);
    other.fill({1, 2, 3, 4});
    EXPECT_EQ(plainRgba.encodeToPNG(), plainRgba.encodeToPNG());
    EXPECT_NE(other.encodeToPNG(), plainRgba.encodeToPNG());
    Texture back;
    // Decoding it again proves that the PNG belongs to `other`, which being different from the
    // first PNG does not.
    ASSERT_TRUE(back.loadImage(other.encodeToPNG()));
    EXPECT_TRUE(std::equal(back.pixels().begin(), back.pixels().end(), other.pixels().begin(), other.pixels().end()));
    Bytes damaged = rgba;
    damaged.resize(damaged.size() / 2);
    Texture broken;
    // The whole file was loaded with sharing on just before; half of it must not pass for it.
    EXPECT_FALSE(broken.loadImage(damaged));
    // The switch is static and would otherwise stay on for tests that run later in this process.
    Texture::shareCoding(false);
}

}  // namespace
