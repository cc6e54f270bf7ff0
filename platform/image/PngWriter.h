#pragma once
// PNG files of RGBA8 pixels, compressed by zlib at a level the caller picks: the app's PNGs are caches
// (GIF frames) and screenshots it reads back itself, where a fast deflate beats a small file. Rows go
// unfiltered (filter type 0), which costs nothing to write and decodes anywhere.

#include <cstdint>
#include <span>
#include <vector>

namespace qel::PngWriter {

// Empty when the size is 0 or does not match the pixels, or zlib fails. level: 0 (stored) to 9.
std::vector<std::uint8_t> encode(int width, int height, std::span<const std::uint8_t> rgba, int level = 1);

}  // namespace qel::PngWriter
