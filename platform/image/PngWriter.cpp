/*
 * Builds a PNG in one growing byte vector: the signature, then IHDR, a single IDAT and IEND. Each
 * chunk is opened with a blank length, filled by appending, and closed once its size is known, so
 * a chunk must be closed before the next is opened. Any failure gives an empty vector, not a
 * partial file.
 */
#include "platform/image/PngWriter.h"

#include <zlib.h>

#include <climits>
#include <cstring>

namespace qel::PngWriter {
namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                               static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    out.insert(out.end(), b, b + 4);
}

// Closes the chunk whose type is at typeAt and whose data end out: its length before, its CRC after.
void closeChunk(std::vector<std::uint8_t>& out, std::size_t typeAt) {
    // The length counts the data alone, but the CRC covers the type too: IHDR has 13 bytes of data
    // and a CRC over 17.
    const std::size_t length = out.size() - typeAt - 4;
    const std::uint32_t n = static_cast<std::uint32_t>(length);
    out[typeAt - 4] = static_cast<std::uint8_t>(n >> 24);
    out[typeAt - 3] = static_cast<std::uint8_t>(n >> 16);
    out[typeAt - 2] = static_cast<std::uint8_t>(n >> 8);
    out[typeAt - 1] = static_cast<std::uint8_t>(n);
    put32(out, static_cast<std::uint32_t>(crc32(0L, out.data() + typeAt, static_cast<uInt>(length + 4))));
}

// Returns an index, not a pointer, because appending the data may move the buffer.
std::size_t openChunk(std::vector<std::uint8_t>& out, const char* type) {
    out.insert(out.end(), 4, 0);
    const std::size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    return at;
}

}  // namespace

std::vector<std::uint8_t> encode(int width, int height, std::span<const std::uint8_t> rgba, int level) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != row * static_cast<std::size_t>(height)) return {};
    // The rows, each after its filter byte, as the image data's zlib stream takes them.
    std::vector<std::uint8_t> raw((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* at = raw.data() + (row + 1) * static_cast<std::size_t>(y);
        at[0] = 0;
        std::memcpy(at + 1, rgba.data() + row * static_cast<std::size_t>(y), row);
    }
    // Keeps the uncompressed data within 2^31 - 1 bytes, the largest length a PNG chunk may
    // declare.
    if (raw.size() > UINT_MAX / 2) return {};

    std::vector<std::uint8_t> out;
    const uLong bound = compressBound(static_cast<uLong>(raw.size()));
    // Signature 8, IHDR 25 (13 of data plus 12 for length, type and CRC), IDAT's own 12 plus its
    // data, IEND 12.
    out.reserve(8 + 25 + 12 + bound + 12);
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);

    std::size_t chunk = openChunk(out, "IHDR");
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    const std::uint8_t format[5] = {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, filter method 0, no interlace
    out.insert(out.end(), format, format + 5);
    closeChunk(out, chunk);

    chunk = openChunk(out, "IDAT");
    const std::size_t dataAt = out.size();
    out.resize(dataAt + bound);
    // Goes in as the room available and comes back as the bytes written; the resize below drops
    // the rest, which closeChunk would otherwise count as data.
    uLongf packed = bound;
    if (compress2(out.data() + dataAt, &packed, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK) return {};
    out.resize(dataAt + packed);
    closeChunk(out, chunk);

    chunk = openChunk(out, "IEND");
    closeChunk(out, chunk);
    return out;
}

}  // namespace qel::PngWriter
