#pragma once
// File reading and frame comparison shared by the GIF decoder tests.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/Texture.h"

namespace qel::test {

inline std::vector<std::uint8_t> readGifData(const std::string& relative) {
    std::ifstream in(std::string(QEL_TESTDATA_DIR) + "/gif/" + relative, std::ios::binary);
    if (!in) ADD_FAILURE() << "missing test file " << relative;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Pixel for pixel, except that the colour of a fully transparent pixel does not matter: it is never
// seen, and decoders differ in what they leave there (ImageMagick keeps the background colour).
inline testing::AssertionResult sameImage(const Texture& got, const Texture& want) {
    if (got.width() != want.width() || got.height() != want.height())
        return testing::AssertionFailure() << "size " << got.width() << "x" << got.height() << " instead of "
                                           << want.width() << "x" << want.height();
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            const Texture::Pixel g = got.getPixel(x, y), w = want.getPixel(x, y);
            if (g == w || (g.a == 0 && w.a == 0)) continue;
            return testing::AssertionFailure()
                   << "pixel " << x << "," << y << " is " << int(g.r) << "," << int(g.g) << "," << int(g.b) << ","
                   << int(g.a) << " instead of " << int(w.r) << "," << int(w.g) << "," << int(w.b) << "," << int(w.a);
        }
    return testing::AssertionSuccess();
}

}  // namespace qel::test
