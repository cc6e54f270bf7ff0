/*
 * Stores a GIF as one PNG file per frame plus a text file, and turns the lines of that text back
 * into values. The text holds name, id, loop count, width and height, one per line, followed by a
 * delay line per frame. save writes the frames first and the text last, so the text file marks a
 * complete set. parseMetadata accepts only lines from which all of these numbers can be read and
 * which hold enough delays.
 */
#include "promo/MyGifManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/image/ImageCache.h"

// Constructing from values also writes to storage. Code that reads a GIF back therefore builds an
// empty object and assigns its fields.
MyGifManager::MyGifManager(std::string name, int id, std::vector<MyGifFrame> frames, int loopCount, int width,
                           int height)
    : Name(std::move(name)), ID(id), MyGif(std::move(frames)), LoopCount(loopCount), Width(width), Height(height) {
    save();
}

// Frame files are numbered from 0. The result is empty when no private path can be made from the
// name.
std::optional<std::string> MyGifManager::framePath(std::string_view name, std::size_t index) {
    return qel::Files::privatePath(std::string(name) + Key + std::to_string(index) + TextureExtention);
}

std::optional<std::string> MyGifManager::metadataPath(std::string_view name) {
    return qel::Files::privatePath(std::string(name) + Key + ".txt");
}

std::string MyGifManager::delayText(float delay) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, delay);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

// Three frames give eight lines: five fixed ones and three delays. Adding or reordering a line
// here needs the same change in parseMetadata and breaks sets already stored.
std::string MyGifManager::metadataText() const {
    std::string text = Name + "\n" + std::to_string(ID) + "\n" + std::to_string(LoopCount) + "\n" +
                       std::to_string(Width) + "\n" + std::to_string(Height);
    for (const MyGifFrame& f : MyGif) text += "\n" + delayText(f.delay);
    return text;
}

// For 512 x 512 the raw rows take 512 * 2049 = 1049088 bytes; with 16392 for the blocks and 65536
// for the chunks the sum is 1131016. The general file limit applies when it is larger or when the
// size is unknown. The factors are widened before multiplying, so large dimensions do not overflow
// an int.
std::size_t MyGifManager::maxFrameBytes(int width, int height) {
    if (width <= 0 || height <= 0) return qel::ImageCache::kMaxFileBytes;
    // Rows of RGBA with a filter byte each, stored blocks' overhead and the chunks around them.
    const auto raw = static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width));
    return std::max(qel::ImageCache::kMaxFileBytes, raw + raw / 64 + (std::size_t{64} << 10));
}

void MyGifManager::save() const {
    // The metadata file is written last: while it exists the set is complete and is never rewritten.
    // Frame files without it are what an interrupted store left (a kill, a full disk), and are replaced.
    const std::optional<std::string> meta = metadataPath(Name);
    if (!meta) {
        qel::Log::write("Gif not stored: no file name for " + Name);
        return;
    }
    if (qel::Files::exists(*meta)) return;
    const std::string text = metadataText();
    // Checked before any frame is written, so a set that is too long leaves no frame files behind.
    if (text.size() > kMaxMetadataBytes) {
        qel::Log::write("Gif not stored: " + std::to_string(MyGif.size()) + " frames are more than its metadata may hold");
        return;
    }
    std::string error;
    std::size_t c = 0;
    for (const MyGifFrame& f : MyGif) {
        if (!f.texture) continue;
        const std::optional<std::string> path = framePath(Name, c);
        if (!path) {
            qel::Log::write("Gif not stored: no file name for " + Name);
            return;
        }
        // Leaving here means no metadata is written, and a later save starts again from frame 0.
        if (!qel::Files::writeBytes(*path, f.texture->encodeToPNG(), &error)) {
            qel::Log::write("Gif frame not stored: " + error);
            return;
        }
        ++c;
    }
    if (!qel::Files::writeText(*meta, text, &error)) qel::Log::write("Gif metadata not stored: " + error);
}

// The whole text has to be one number: an empty line, "12px" or a value beyond int gives nothing.
// Negative numbers pass, which is why parseMetadata checks the count itself.
std::optional<int> MyGifManager::parseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    if (r.ec != std::errc() || r.ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> MyGifManager::parseDelay(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", so the finite check is needed to keep them out.
    if (r.ec != std::errc() || r.ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Eight lines allow a count of at most 3; further lines are ignored. Delays are kept as text, so a
// malformed one does not make this function fail.
std::optional<MyGifManager::Metadata> MyGifManager::parseMetadata(const std::vector<std::string>& lines) {
    if (lines.size() < 5) return std::nullopt;
    Metadata m;
    m.name = lines[0];
    const auto id = parseInt(lines[1]);
    const auto count = parseInt(lines[2]);
    const auto width = parseInt(lines[3]);
    const auto height = parseInt(lines[4]);
    if (!id || !count || !width || !height || *count < 0) return std::nullopt;
    // The delay lines bound the claim, so a huge count in a short file costs nothing.
    if (lines.size() - 5 < static_cast<std::size_t>(*count)) return std::nullopt;
    m.id = *id;
    m.frameCount = *count;
    m.width = *width;
    m.height = *height;
    m.delays.reserve(static_cast<std::size_t>(*count));
    for (int i = 0; i < *count; ++i) m.delays.push_back(lines[5 + static_cast<std::size_t>(i)]);
    return m;
}
