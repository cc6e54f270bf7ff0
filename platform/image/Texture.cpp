#include "platform/image/Texture.h"

#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/image/DecodeMemo.h"
#include "platform/image/PngWriter.h"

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

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Every chunk there with its CRC right, IHDR first, some IDAT, IEND last: what a complete file has and a
// cut or damaged download has not.
bool pngWhole(std::span<const std::uint8_t> b, std::string* error) {
    std::size_t at = 8;
    bool first = true, data = false;
    while (at + 12 <= b.size()) {
        const std::size_t length = be32(&b[at]);
        if (length > b.size() - at - 12) break;
        const std::uint8_t* type = &b[at + 4];
        const auto crc = static_cast<std::uint32_t>(crc32(0L, type, static_cast<uInt>(length + 4)));
        if (crc != be32(type + 4 + length)) {
            setError(error, "damaged PNG: a chunk's checksum is wrong");
            return false;
        }
        if (first && std::memcmp(type, "IHDR", 4) != 0) break;
        first = false;
        if (std::memcmp(type, "IDAT", 4) == 0) data = true;
        if (std::memcmp(type, "IEND", 4) == 0) {
            if (data) return true;
            break;
        }
        at += 12 + length;
    }
    setError(error, "damaged PNG: the file is not complete");
    return false;
}

// The segments in order up to the end-of-image marker, with a frame header and a scan before it.
bool jpegWhole(std::span<const std::uint8_t> b, std::string* error) {
    std::size_t at = 2;
    bool frame = false, scan = false;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) break;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) {
            if (frame && scan) return true;
            break;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // restart markers and TEM stand alone
            at += 2;
            continue;
        }
        if (at + 4 > b.size()) break;
        const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
        if (length < 2 || length > b.size() - at - 2) break;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) frame = true;
        at += 2 + length;
        if (marker == 0xDA) {
            if (!frame) break;
            scan = true;
            // The entropy-coded data run to the next marker: an 0xFF not followed by 0 (a stuffed byte),
            // a restart marker or another 0xFF.
            while (at + 1 < b.size()) {
                const std::uint8_t* ff = static_cast<const std::uint8_t*>(std::memchr(&b[at], 0xFF, b.size() - at - 1));
                if (!ff) {
                    at = b.size();
                    break;
                }
                at = static_cast<std::size_t>(ff - b.data());
                const std::uint8_t next = b[at + 1];
                if (next == 0 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                    at += next == 0xFF ? 1 : 2;
                    continue;
                }
                break;
            }
        }
    }
    setError(error, "damaged JPEG: the file is not complete");
    return false;
}

std::string stbReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown";
}

}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::make_shared<Pixels>(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)) {}

Texture::Pixels& Texture::own() {
    ++version_;
    data();  // a pending picture is decoded first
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

// A PNG's or JPEG's bytes until they are decoded, or the function that draws the pixels until it has,
// then the pixels, shared by the copies of a texture.
struct Texture::Pending {
    std::vector<std::uint8_t> bytes;  // emptied once decoded
    std::function<void(std::span<std::uint8_t>)> paint;  // emptied once drawn
    std::shared_ptr<Texture::Pixels> pixels;
};

Texture Texture::painted(int width, int height, std::function<void(std::span<std::uint8_t> rgba)> paint) {
    Texture t;
    t.width_ = std::max(width, 0);
    t.height_ = std::max(height, 0);
    t.pending_ = std::make_shared<Pending>();
    t.pending_->paint = std::move(paint);
    return t;
}

namespace {

struct DecodedImage {
    int width;
    int height;
    std::shared_ptr<void> pending;  // a Texture::Pending, shared with the textures that took it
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

bool isGif(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F'; }

}  // namespace

void Texture::shareCoding(bool on) {
    sharedDecodes().images.setOn(on);
    if (!on) sharedDecodes().encodes.clear();
}

const Texture::Pixels& Texture::data() const {
    static const Pixels kNone;
    if (!pixels_ && pending_) {
        Pending& p = *pending_;
        if (!p.pixels && p.paint) {
            auto pixels = std::make_shared<Pixels>(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
            p.paint({pixels->data(), pixels->size()});
            p.pixels = std::move(pixels);
            p.paint = nullptr;
        } else if (!p.pixels) {
            auto pixels = std::make_shared<Pixels>();
            int w = 0, h = 0;
            std::string error;
            if (!decode(p.bytes, 4, *pixels, w, h, &error) || w != width_ || h != height_) {
                Log::warning("a " + std::to_string(width_) + "x" + std::to_string(height_) +
                             " picture could not be decoded: " + (error.empty() ? "its size changed" : error));
                *pixels = Pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
            }
            p.pixels = std::move(pixels);
            std::vector<std::uint8_t>().swap(p.bytes);
        }
        pixels_ = p.pixels;
    }
    return pixels_ ? *pixels_ : kNone;
}

bool Texture::loadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    auto& images = sharedDecodes().images;
    if (const DecodedImage* d = images.find(bytes)) {
        pending_ = std::static_pointer_cast<Pending>(d->pending);
        pixels_ = pending_->pixels;
        width_ = d->width;
        height_ = d->height;
        ++version_;
        return true;
    }
    int w = 0, h = 0;
    if (!check(bytes, w, h, error)) return false;
    auto pending = std::make_shared<Pending>();
    if (isGif(bytes)) {
        // A GIF's first frame is decoded here: there is no cheap check of a whole GIF short of it.
        pending->pixels = std::make_shared<Pixels>();
        if (!decode(bytes, 4, *pending->pixels, w, h, error)) return false;
    } else {
        pending->bytes.assign(bytes.begin(), bytes.end());
    }
    pending_ = std::move(pending);
    pixels_ = pending_->pixels;
    width_ = w;
    height_ = h;
    ++version_;
    images.keep(bytes, {width_, height_, pending_});
    return true;
}

bool Texture::isImage(std::span<const std::uint8_t> bytes, std::string* error) {
    int w = 0, h = 0;
    if (!check(bytes, w, h, error)) return false;
    if (!isGif(bytes)) return true;
    if (sharedDecodes().images.on()) return Texture().loadImage(bytes, error);
    // One channel: the thrown-away block is a quarter of the size.
    Pixels pixels;
    return decode(bytes, 1, pixels, w, h, error);
}

bool Texture::check(std::span<const std::uint8_t> bytes, int& width, int& height, std::string* error) {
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
    int w = 0, h = 0, channels = 0;
    // The header first, so that a declared size is checked before anything is allocated for it.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        setError(error, std::string("bad image header: ") + stbReason());
        return false;
    }
    if (w <= 0 || h <= 0 || std::int64_t{w} * h > kMaxPixels) {
        setError(error, "image size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
        return false;
    }
    if (bytes[0] == 0x89 && !pngWhole(bytes, error)) return false;
    if (bytes[0] == 0xFF && !jpegWhole(bytes, error)) return false;
    width = w;
    height = h;
    return true;
}

bool Texture::decode(std::span<const std::uint8_t> bytes, int components, Pixels& out, int& width, int& height,
                     std::string* error) {
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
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
    // The files are caches and screenshots read back by us: zlib's fastest level, which stb's writer
    // would raise to 5, and no row filters.
    return PngWriter::encode(width_, height_, pixels(), 1);
}

}  // namespace qel
