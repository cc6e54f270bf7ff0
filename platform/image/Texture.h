#pragma once
// A texture: width, height and RGBA8 pixels, top row first. Takes PNG, JPEG and GIF (first frame)
// bytes and encodes itself as PNG; the sampling settings are carried for the renderer. A PNG or JPEG
// is checked and sized from its header when it is loaded and decoded when its pixels are first asked
// for (a painter's first frame): pictures no frame paints, as in a headless run, are never decoded.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/PixelBuffer.h"

namespace qel {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
public:
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };

    // Larger images are refused by loadImage: a small file can declare a huge size, and a phone
    // screen never needs more than this.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;

    Texture() = default;
    // Transparent black; a negative size counts as 0.
    Texture(int width, int height);
    // A picture drawn by `paint` into its transparent black RGBA8 pixels when they are first asked for,
    // once for the texture and its copies: a made-up picture no frame paints costs nothing.
    static Texture painted(int width, int height, std::function<void(std::span<std::uint8_t> rgba)> paint);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    bool empty() const noexcept { return width_ == 0 || height_ == 0; }

    // 4 * width * height bytes, row by row from the top.
    // Copies of a texture share their pixels until one of them is changed (through the writable span,
    // setPixel or fill), so a decoded picture handed to several users is not copied for each.
    std::span<const std::uint8_t> pixels() const { return {data().data(), data().size()}; }
    std::span<std::uint8_t> pixels() {
        Pixels& p = own();
        return {p.data(), p.size()};
    }
    // Coordinates must lie inside the texture.
    Pixel getPixel(int x, int y) const;
    void setPixel(int x, int y, Pixel p);
    // Every pixel to p.
    void fill(Pixel p);

    // Takes a PNG, JPEG or GIF (first frame): the image's size, and its pixels (a GIF's at once, a PNG's
    // or JPEG's when first asked for). Anything else, an image above kMaxPixels or a file that is not
    // whole leave the texture unchanged, return false and, when error is given, say why. Whole: a PNG's
    // chunks all there with their checksums right, IHDR first, image data, IEND last; a JPEG's segments
    // all there, a frame header and a scan before its end-of-image marker. A file that passes and still
    // fails to decode (a bad deflate stream under good checksums) gives transparent pixels and a warning.
    bool loadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    bool loadImage(std::string_view bytes, std::string* error = nullptr);
    // Whether loadImage would take these bytes (the same checks; a GIF decoded without keeping its
    // pixels), for a caller that keeps only the bytes. False, with the reason in *error, where loadImage
    // would refuse.
    static bool isImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // A process that decodes and encodes the same few images over and over (the ad-operations
    // simulator runs thousands of app runs) may keep the pixels of each file it decoded and the PNG of
    // each image it encoded: the same input always gives the same result. Off by default. Main thread only.
    static void shareCoding(bool on);

    // The PNG file of the pixels; empty for an empty texture (PNG has no 0-pixel images).
    std::vector<std::uint8_t> encodeToPNG() const;

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    // Goes up with every change of the pixels (a write through them, a decode into the texture), so a
    // renderer that keeps an upload of them knows when it is stale.
    std::uint64_t version() const noexcept { return version_; }

private:
    using Pixels = PixelBuffer;
    struct Pending;
    // The header and structure checks of loadImage; true with the size when they pass.
    static bool check(std::span<const std::uint8_t> bytes, int& width, int& height, std::string* error);
    // Checks and decodes bytes into components channels per pixel.
    static bool decode(std::span<const std::uint8_t> bytes, int components, Pixels& out, int& width, int& height,
                       std::string* error);
    std::vector<std::uint8_t> encode() const;
    const Pixels& data() const;
    // The pixels for writing: a copy of its own first when they are shared.
    Pixels& own();

    int width_ = 0;
    int height_ = 0;
    // Decoded on first use from pending_, which copies share: one decode for all of them.
    mutable std::shared_ptr<Pixels> pixels_;
    std::shared_ptr<Pending> pending_;
    std::uint64_t version_ = 0;
};

}  // namespace qel
