/*
 * Hands ImageCache::store real images, damaged ones and a web page, then looks at the disk: an
 * accepted body must read back unchanged, a refused one must leave no file and an error containing
 * "not an image". Inputs come from the test data directory, while writes go to a scratch directory
 * held by the fixture. The cases share that directory, so the entry count at the end judges them
 * together.
 */
#include "platform/image/ImageCache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes testImage(const std::string& name) {
    std::ifstream in(std::string(QEL_TESTDATA_DIR) + "/" + name, std::ios::binary);
    // Not fatal: a missing file is reported here and the caller goes on with an empty vector.
    EXPECT_TRUE(in) << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

class ImageCacheTest : public ::testing::Test {
protected:
    qeltest::ScratchDir scratch{"qel-imagecache"};
    // Must stay below `scratch`: members are initialised in declaration order, and this one reads
    // its path.
    const fs::path root = scratch.path();
};

TEST_F(ImageCacheTest, StoresImagesByteForByteAndRefusesEverythingElse) {
    const Bytes png = testImage("image/quadrants-64x32-palette.png");
    const Bytes jpeg = testImage("image/quadrants-64x32.jpg");
    const Bytes gif = testImage("gif/traffic_light/traffic_light.gif");
    const struct {
        const char* what;
        Bytes bytes;
        bool stored;
    } cases[] = {
        {"PNG", png, true},
        {"JPEG", jpeg, true},  // kept as JPEG, not re-encoded
        {"GIF", gif, true},
        {"captive portal page", text("<!doctype html><title>Sign in to the hotel network</title>"), false},
        {"PNG cut in its pixel data", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), false},
        {"PNG signature and header only", Bytes(png.begin(), png.begin() + 33), false},
        {"JPEG cut in its scan", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 3 / 4)), false},
        {"empty body", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // JPEG and GIF get a .png name too, so the extension cannot tell store what the bytes are.
        const std::string path = (root / (std::string(c.what) + ".png")).string();
        std::string error;
        EXPECT_EQ(qel::ImageCache::store(path, c.bytes, &error), c.stored);
        if (c.stored) {
            EXPECT_EQ(qel::Files::readBytes(path), c.bytes);
        } else {
            EXPECT_FALSE(fs::exists(path));
            EXPECT_NE(error.find("not an image"), std::string::npos) << error;
        }
    }
    // No temporary file of a refused or finished write is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 3);
}

}  // namespace
