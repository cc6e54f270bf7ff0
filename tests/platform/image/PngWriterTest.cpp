// Our PNG files as libpng reads them: it checks every chunk's CRC and the zlib stream's checksum,
// which stb_image, our own reader, does not.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image/PngWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// `ok` stays false unless both the header and the pixel data were read, so check it before the
// other fields.
struct Decoded {
    bool ok = false;
    std::uint32_t width = 0, height = 0;
    Bytes rgba;
};

Decoded readWithLibpng(const Bytes& file) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return d;
    // Chosen after the header is read and before the size is computed, because PNG_IMAGE_SIZE
    // depends on it.
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, the layout that pattern() makes.
    d.ok = png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr) != 0;
    d.width = image.width;
    d.height = image.height;
    png_image_free(&image);
    return d;
}

Bytes pattern(int w, int h) {
    Bytes b(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // i * 37 alone repeats every 256 bytes; the XOR breaks that, so byte 0 is 0 and byte 256 is 8.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 5));
    return b;
}

}  // namespace

TEST(PngWriter, LibpngReadsEveryPixelBackAtEveryLevel) {
    struct Case {
        int width, height, level;
    };
    // 300 needs more than one byte, so the last two cases exercise the higher bytes of the width
    // and height fields.
    for (const Case c : {Case{1, 1, 1}, Case{37, 19, 0}, Case{37, 19, 1}, Case{37, 19, 9}, Case{300, 2, 1}, Case{2, 300, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " level " + std::to_string(c.level));
        const Bytes pixels = pattern(c.width, c.height);
        const Bytes png = qel::PngWriter::encode(c.width, c.height, pixels, c.level);
        const Decoded d = readWithLibpng(png);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(d.height, static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(d.rgba, pixels);
    }
    // The fast level still compresses what repeats.
    const Bytes flat(64 * 64 * 4, 7);
    // 16384 equal bytes must shrink below 1638.
    EXPECT_LT(qel::PngWriter::encode(64, 64, flat, 1).size(), flat.size() / 10);
}

TEST(PngWriter, NoFileForNoPixelsOrPixelsOfAnotherSize) {
    // Zero pixels match zero bytes here, so it is the empty dimension that has to be refused.
    EXPECT_TRUE(qel::PngWriter::encode(0, 5, {}).empty());
    // Four RGBA pixels need 16 bytes.
    EXPECT_TRUE(qel::PngWriter::encode(2, 2, Bytes(15)).empty());
    EXPECT_TRUE(qel::PngWriter::encode(-1, 1, Bytes(4)).empty());
}
