/*
 * Collects a screen size, a global colour map, an optional loop count and a list of frames, and
 * encodes nothing until bytes() is called. loop() and frame() return the builder itself, so a
 * fixture can be written as one chained expression. bytes() leaves the builder unchanged and opens
 * a new encoder on each call; giflib passes its output to write(), which appends it to the result.
 * A giflib call refused inside check() surfaces as an exception, so a bad fixture stops the test
 * that asked for it.
 */
#pragma once
// Writes small GIFs for tests with giflib's encoder, so fixtures show exactly the case they test.

#include <gif_lib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qel::test {

class GifBuilder {
public:
    struct Colour {
        std::uint8_t r, g, b;
    };
    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<std::uint8_t> indices;  // width x height, row by row from the top
        int disposal = DISPOSAL_UNSPECIFIED;
        int delay = 0;                 // 1/100 s
        int transparent = NO_TRANSPARENT_COLOR;
        bool interlace = false;
        std::vector<Colour> localMap;  // empty: use the global map
    };

    GifBuilder(int width, int height, std::vector<Colour> globalMap) : width_(width), height_(height), map_(std::move(globalMap)) {}

    GifBuilder& loop(int count) {
        loop_ = count;
        return *this;
    }
    GifBuilder& frame(Frame f) {
        frames_.push_back(std::move(f));
        return *this;
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        int err = 0;
        GifFileType* gif = EGifOpen(&out, write, &err);
        check(gif != nullptr);
        // Extensions belong to GIF89a, so the newer version is chosen before the screen descriptor
        // writes the header.
        EGifSetGifVersion(gif, true);
        ColorMapObject* global = makeMap(map_);
        check(EGifPutScreenDesc(gif, width_, height_, 8, 0, global) == GIF_OK);
        GifFreeMapObject(global);
        // This asks whether a count was set, not whether it is non-zero: loop(0) still writes the
        // extension, while a builder without loop() writes none. The count goes low byte first, so
        // 3 becomes 3, 0 and 65535 becomes 255, 255.
        if (loop_) {
            const std::uint8_t sub[] = {1, static_cast<std::uint8_t>(*loop_ & 0xFF), static_cast<std::uint8_t>(*loop_ >> 8)};
            check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK);
            check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK);
            check(EGifPutExtensionBlock(gif, 3, sub) == GIF_OK);
            check(EGifPutExtensionTrailer(gif) == GIF_OK);
        }
        for (const Frame& f : frames_) {
            // A graphics control block applies to the image after it, so it has to go out before
            // the image descriptor.
            GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK);
            ColorMapObject* local = f.localMap.empty() ? nullptr : makeMap(f.localMap);
            if (!local && gif->Image.ColorMap) {
                // giflib 5.2 forgets, rather than frees, the previous frame's local map here.
                GifFreeMapObject(gif->Image.ColorMap);
                gif->Image.ColorMap = nullptr;
            }
            check(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local) == GIF_OK);
            // giflib made its own copy of the map, so this one is released here; null is accepted.
            GifFreeMapObject(local);
            // An interlaced image is written in its four passes.
            static constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            std::vector<int> rows;
            // For 11 rows the passes give 0, 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9. Without
            // interlace there is one pass from row 0 in steps of 1.
            for (int pass = 0; pass < (f.interlace ? 4 : 1); ++pass)
                for (int y = f.interlace ? start[pass] : 0; y < f.height; y += f.interlace ? step[pass] : 1)
                    rows.push_back(y);
            for (int y : rows) {
                // giflib takes a writable line, hence the copy. The frame must hold at least width
                // x height indices, or the range runs past the end.
                std::vector<GifPixelType> line(f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
                check(EGifPutLine(gif, line.data(), f.width) == GIF_OK);
            }
        }
        check(EGifCloseFile(gif, &err) == GIF_OK);
        return out;
    }

private:
    static int write(GifFileType* gif, const GifByteType* data, int len) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
        out->insert(out->end(), data, data + len);
        // giflib compares this with the length it asked for and takes a smaller number as a write
        // error.
        return len;
    }
    static void check(bool ok) {
        if (!ok) throw std::runtime_error("GifBuilder: giflib refused the fixture");
    }
    // giflib wants a power-of-two colour count: pad with black.
    static ColorMapObject* makeMap(const std::vector<Colour>& colours) {
        if (colours.empty()) return nullptr;
        // Three colours give a map of 4, five give 8, and a single colour still gives 2. The size
        // matters because GifMakeMapObject refuses a count that is not a power of two.
        int size = 2;
        while (size < static_cast<int>(colours.size())) size *= 2;
        std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < colours.size(); ++i) entries[i] = {colours[i].r, colours[i].g, colours[i].b};
        return GifMakeMapObject(size, entries.data());
    }

    int width_, height_;
    std::vector<Colour> map_;
    std::optional<int> loop_;
    std::vector<Frame> frames_;
};

}  // namespace qel::test
