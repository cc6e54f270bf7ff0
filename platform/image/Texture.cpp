#include "platform/image/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/image/DecodeMemo.h"

namespace qel {

namespace {

// Only the formats the system receives are handed to stb_image: it also guesses formats without a
// signature (TGA), which would turn arbitrary bytes into an "image".
bool hasKnownSignature(std::span<const std::uint8_t> b) {
    auto startsWith = [&](std::string_view magic) {
        return b.size() >= magic.size() && std::memcmp(b.data(), magic.data(), magic.size()) == 0;
    };
    return startsWith("\x89PNG\r\n\x1a\n") || startsWith("\xFF\xD8\xFF") || startsWith("GIF87a") ||
           startsWith("GIF89a");
}

// stb_image reserves what a PNG chunk declares before reading it: a 100-byte file whose chunk claims
// 1.6 GB makes it ask for 2 GB. A chunk must fit in the file.
bool pngChunksFit(std::span<const std::uint8_t> b) {
    std::size_t at = 8;
    while (at + 8 <= b.size()) {
        const std::size_t length = (std::size_t{b[at]} << 24) | (std::size_t{b[at + 1]} << 16) |
                                   (std::size_t{b[at + 2]} << 8) | std::size_t{b[at + 3]};
        if (length > b.size() - at - 8) return false;
        if (std::memcmp(&b[at + 4], "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return true;  // a file cut between chunks: the decoder says it is incomplete
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string stbReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown";
}

}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::make_shared<Pixels>(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)) {}

const Texture::Pixels& Texture::data() const noexcept {
    static const Pixels kNone;
    return pixels_ ? *pixels_ : kNone;
}

Texture::Pixels& Texture::own() {
    ++version_;
    if (!pixels_)
        pixels_ = std::make_shared<Pixels>();
    else if (pixels_.use_count() > 1)
        pixels_ = std::make_shared<Pixels>(*pixels_);
    return *pixels_;
}

Texture::Pixel Texture::getPixel(int x, int y) const {
    const std::uint8_t* p = &data()[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::setPixel(int x, int y, Pixel px) {
    std::uint8_t* p = &own()[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = px.r;
    p[1] = px.g;
    p[2] = px.b;
    p[3] = px.a;
}

void Texture::fill(Pixel px) {
    Pixels& pixels = own();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = px.r;
        pixels[i + 1] = px.g;
        pixels[i + 2] = px.b;
        pixels[i + 3] = px.a;
    }
}

bool Texture::loadImage(std::string_view bytes, std::string* error) {
    return loadImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
}

namespace {

struct DecodedImage {
    int width;
    int height;
    std::shared_ptr<PixelBuffer> pixels;  // shared with the textures that took them
};

struct EncodedImage {
    int width;
    int height;
    std::shared_ptr<PixelBuffer> pixels;
    std::vector<std::uint8_t> png;
};

struct SharedDecodes {
    static constexpr std::size_t kMaxImages = 64;
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    DecodeMemo<DecodedImage, kMaxImages, kMaxFileBytes> images;
    std::vector<EncodedImage> encodes;
};

SharedDecodes& sharedDecodes() {
    static SharedDecodes s;
    return s;
}

}  // namespace

void Texture::shareCoding(bool on) {
    sharedDecodes().images.setOn(on);
    if (!on) sharedDecodes().encodes.clear();
}

bool Texture::loadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    auto& images = sharedDecodes().images;
    if (const DecodedImage* d = images.find(bytes)) {
        pixels_ = d->pixels;
        width_ = d->width;
        height_ = d->height;
        ++version_;
        return true;
    }
    auto pixels = std::make_shared<Pixels>();
    int w = 0, h = 0;
    if (!decode(bytes, 4, *pixels, w, h, error)) return false;
    pixels_ = std::move(pixels);
    width_ = w;
    height_ = h;
    ++version_;
    images.keep(bytes, {width_, height_, pixels_});
    return true;
}

bool Texture::isImage(std::span<const std::uint8_t> bytes, std::string* error) {
    // Shared decodes: the file's pixels are decoded once for the whole process and then looked up.
    if (sharedDecodes().images.on()) return Texture().loadImage(bytes, error);
    // One channel: a JPEG's chroma is still entropy-decoded and transformed, but neither upsampled nor
    // converted to RGB, and the thrown-away block is a quarter of the size.
    Pixels pixels;
    int w = 0, h = 0;
    return decode(bytes, 1, pixels, w, h, error);
}

bool Texture::decode(std::span<const std::uint8_t> bytes, int components, Pixels& out, int& width, int& height,
                     std::string* error) {
    if (!hasKnownSignature(bytes)) {
        setError(error, "not a PNG, JPEG or GIF image");
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        setError(error, "image file too large");
        return false;
    }
    if (bytes[0] == 0x89 && !pngChunksFit(bytes)) {
        setError(error, "damaged PNG: a chunk runs past the end of the file");
        return false;
    }
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header first, so that a declared size is checked before anything is allocated for it.
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &channels)) {
        setError(error, std::string("bad image header: ") + stbReason());
        return false;
    }
    if (w <= 0 || h <= 0 || std::int64_t{w} * h > kMaxPixels) {
        setError(error, "image size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
        return false;
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, components), stbi_image_free);
    if (!data) {
        setError(error, std::string("image decoding failed: ") + stbReason());
        return false;
    }
    if (w <= 0 || h <= 0 || std::int64_t{w} * h > kMaxPixels) {
        setError(error, "image size out of range");
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * components;
    // stb_image's own block becomes the texture's storage.
    out = Pixels(data.release(), size, stbi_image_free);
    width = w;
    height = h;
    return true;
}

std::vector<std::uint8_t> Texture::encodeToPNG() const {
    SharedDecodes& shared = sharedDecodes();
    const bool on = shared.images.on();
    if (on) {
        for (const EncodedImage& e : shared.encodes)
            if (e.width == width_ && e.height == height_ && (e.pixels == pixels_ || *e.pixels == data())) return e.png;
    }
    std::vector<std::uint8_t> out = encode();
    if (on && !out.empty() && data().size() <= SharedDecodes::kMaxFileBytes * 4) {
        if (shared.encodes.size() >= SharedDecodes::kMaxImages) shared.encodes.clear();
        // A copy of its own: the texture may change its pixels after.
        shared.encodes.push_back({width_, height_, std::make_shared<Pixels>(data()), out});
    }
    return out;
}

std::vector<std::uint8_t> Texture::encode() const {
    std::vector<std::uint8_t> out;
    if (empty()) return out;
    auto append = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        auto* p = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    // The files are caches and screenshots read back by us: a fast deflate over a small one is the better trade.
    stbi_write_png_compression_level = 1;
    if (!stbi_write_png_to_func(append, &out, width_, height_, 4, data().data(), width_ * 4)) out.clear();
    return out;
}

}  // namespace qel
