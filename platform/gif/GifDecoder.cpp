/*
 * Walks the records of a GIF held in memory and paints each image onto one running canvas, which
 * is then copied out as a finished frame. The public overloads lead to the one with options, which
 * looks for a kept result first and otherwise runs a Decoding object once. Order matters inside
 * it: a control block sets up the image after it, and a frame's disposal is carried out when the
 * next image arrives. A running byte count is checked before each frame is stored.
 */
#include "platform/gif/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/image/DecodeMemo.h"

namespace qel {

namespace {

// A view, not a copy: the caller's bytes must stay alive until decoding ends.
struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    bool atEnd() const { return pos >= bytes.size(); }
};

int readFromMemory(GifFileType* gif, GifByteType* out, int len) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    if (len <= 0) return 0;
    // pos does not pass the end, so the subtraction cannot wrap. With 10 bytes, pos 8 and len 5,
    // it copies 2 and returns 2; giflib takes the short count as a failed read.
    const std::size_t n = std::min(reader->bytes.size() - reader->pos, static_cast<std::size_t>(len));
    if (n > 0) std::memcpy(out, reader->bytes.data() + reader->pos, n);
    reader->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        // Frees giflib's own structures. By this point the result is settled, so a closing error
        // is dropped.
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

std::string giflibError(int code) {
    const char* text = GifErrorString(code);
    // giflib returns null for codes it does not know, and building a string from null would be
    // undefined.
    return text ? text : "GIF error " + std::to_string(code);
}

// The state of an image with no control block: no delay and no disposal. NO_TRANSPARENT_COLOR is
// negative, so it matches no pixel index.
GraphicsControlBlock noControl() {
    return GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
}

struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open, inside the logical screen
};

void clearRect(Texture& canvas, const ClipRect& r) {
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) canvas.setPixel(x, y, {});
}

// Rows of an interlaced image arrive in four passes: every 8th from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    static constexpr int start[] = {0, 4, 2, 1};
    static constexpr int step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

// Good for one run: giflib keeps a pointer to reader_, and run moves the result out, so the object
// must stay in place and not be run again.
class Decoding {
public:
    Decoding(std::span<const std::uint8_t> bytes, std::string& error, const GifDecoder::Options& options)
        : reader_{bytes}, error_(error), options_(options) {}

    std::optional<GifAnimation> run() {
        int code = 0;
        gif_.reset(DGifOpen(&reader_, readFromMemory, &code));
        if (!gif_) return fail("not a GIF: " + giflibError(code));
        anim_.width = gif_->SWidth;
        anim_.height = gif_->SHeight;
        if (anim_.width <= 0 || anim_.height <= 0) return fail("GIF logical screen is empty");
        // Widened first, because two 16-bit sides can multiply to more than an int holds.
        const std::int64_t pixels = std::int64_t{anim_.width} * anim_.height;
        if (pixels > options_.maxPixels) return fail("GIF logical screen too large");
        // Four bytes a pixel. A 100 x 50 screen takes 20000 bytes, so counting starts at 40000,
        // and a cap of 100000 leaves room for three frames.
        frameBytes_ = static_cast<std::size_t>(pixels) * 4;
        // The working canvas and the copy kept for "restore to previous".
        used_ = 2 * frameBytes_;
        if (used_ > options_.maxBytes) return fail("GIF logical screen too large");
        canvas_ = Texture(anim_.width, anim_.height);

        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_.get(), &type) == GIF_ERROR) {
                // Many files stop right after their last frame without the trailer byte.
                if (reader_.atEnd() && !anim_.frames.empty()) break;
                return fail(giflibError(gif_->Error));
            }
            if (type == TERMINATE_RECORD_TYPE) break;
            // The last branch uses the comma operator to set the error text and still yield false.
            const bool ok = type == IMAGE_DESC_RECORD_TYPE ? readImage()
                            : type == EXTENSION_RECORD_TYPE ? readExtension()
                                                            : (error_ = "unknown GIF record", false);
            if (!ok) return std::nullopt;
        }
        // Moved explicitly, since returning a member would otherwise copy every frame.
        return std::move(anim_);
    }

private:
    // fail and failed differ in what they return: an empty optional for run, false for the
    // helpers. Both let an error exit be a single statement.
    std::nullopt_t fail(std::string text) {
        error_ = std::move(text);
        return std::nullopt;
    }
    bool failed(std::string text) {
        error_ = std::move(text);
        return false;
    }

    bool readExtension() {
        int code = 0;
        GifByteType* block = nullptr;
        // giflib's blocks start with their length: block[0] counts the bytes that follow, and the
        // data begins at block[1]. A null block marks the end of the extension.
        if (DGifGetExtension(gif_.get(), &code, &block) == GIF_ERROR) return failed(giflibError(gif_->Error));
        bool looping = false;
        if (block && code == GRAPHICS_EXT_FUNC_CODE) {
            // A malformed control block is ignored rather than fatal: it only tunes the next frame.
            if (DGifExtensionToGCB(block[0], block + 1, &control_) == GIF_ERROR) control_ = noControl();
            // The file's field has room for values beyond the defined modes; those are treated as
            // no disposal.
            if (control_.DisposalMode < DISPOSAL_UNSPECIFIED || control_.DisposalMode > DISPOSE_PREVIOUS)
                control_.DisposalMode = DISPOSAL_UNSPECIFIED;
        } else if (block && code == APPLICATION_EXT_FUNC_CODE && block[0] == 11) {
            looping = std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
        }
        // The remaining sub-blocks are read to the end even when they are of no interest, so that
        // the next record is read from the right position.
        for (;;) {
            if (DGifGetExtensionNext(gif_.get(), &block) == GIF_ERROR) return failed(giflibError(gif_->Error));
            if (!block) return true;
            // Sub-block 1 holds the count in two bytes, low byte first: 5 and 1 give 5 + 256 =
            // 261. A length of at least 3 guarantees that block[3] exists. Clearing looping makes
            // the first such sub-block of this extension count.
            if (looping && block[0] >= 3 && block[1] == 1) {
                anim_.loopCount = block[2] | (block[3] << 8);
                looping = false;
            }
        }
    }

    bool readImage() {
        if (DGifGetImageDesc(gif_.get()) == GIF_ERROR) return failed(giflibError(gif_->Error));
        const GifImageDesc& desc = gif_->Image;
        const int index = static_cast<int>(anim_.frames.size());
        // A frame's own colour map takes precedence over the one for the whole screen.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        if (!map) return failed("GIF frame " + std::to_string(index) + " has no colour map");
        if (std::int64_t{desc.Width} * desc.Height > options_.maxPixels)
            return failed("GIF frame " + std::to_string(index) + " too large");
        // Checked before the canvas is changed or copied, so the cap is enforced before the memory
        // is taken.
        if (used_ + frameBytes_ > options_.maxBytes)
            return failed("GIF needs more than " + std::to_string(options_.maxBytes) + " bytes of frames");

        // What the previous frame asked to be done once it had been shown.
        if (lastDisposal_ == DISPOSE_BACKGROUND) {
            // Cleared to transparent, as browsers do, rather than to the screen's background colour.
            clearRect(canvas_, lastRect_);
        } else if (lastDisposal_ == DISPOSE_PREVIOUS) {
            // previous_ is filled here, because the frame that asked for this disposal saved the
            // canvas before it was drawn.
            std::copy(previous_.pixels().begin(), previous_.pixels().end(), canvas_.pixels().begin());
        }
        // Saved after the earlier frame's disposal and before this one is drawn, which is exactly
        // the picture to go back to.
        if (control_.DisposalMode == DISPOSE_PREVIOUS) previous_ = canvas_;

        // On a screen 100 wide, a frame at 90 with width 20 gives x from 90 to 100. One starting
        // at 120 gives 100 to 100, which is empty, yet its data is still read.
        const ClipRect rect{std::clamp(desc.Left, 0, anim_.width), std::clamp(desc.Top, 0, anim_.height),
                            std::clamp(desc.Left + desc.Width, 0, anim_.width),
                            std::clamp(desc.Top + desc.Height, 0, anim_.height)};
        if (desc.Width == 0 || desc.Height == 0) {
            if (!skipRaster()) return false;
        } else if (!drawRaster(desc, *map, rect)) {
            return false;
        }

        // Stores a copy of the canvas as it stands, since later images go on painting over it. A
        // delay of 7 becomes 0.07 seconds.
        GifFrame frame{canvas_, static_cast<float>(control_.DelayTime) / 100.0f};
        frame.texture.filterMode = options_.filterMode;
        frame.texture.wrapMode = options_.wrapMode;
        anim_.frames.push_back(std::move(frame));
        used_ += frameBytes_;
        // Kept for the next image, because control_ is reset below and desc will describe the new
        // image by then.
        lastDisposal_ = control_.DisposalMode;
        lastRect_ = rect;
        control_ = noControl();  // a control block applies to the one image after it
        return true;
    }

    bool drawRaster(const GifImageDesc& desc, const ColorMapObject& map, const ClipRect& rect) {
        // As wide as the frame, not the clipped part, because giflib delivers full lines.
        std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
        const int transparent = control_.TransparentColor;
        for (int row : rowOrder(desc.Height, desc.Interlace)) {
            if (DGifGetLine(gif_.get(), line.data(), desc.Width) == GIF_ERROR) return failed(giflibError(gif_->Error));
            const int y = desc.Top + row;
            // The test comes after the read: rows off the screen must still be consumed, or the
            // following rows would get their data.
            if (y < rect.y0 || y >= rect.y1) continue;
            for (int x = rect.x0; x < rect.x1; ++x) {
                // line is indexed from the frame's left edge: with Left 90, screen column 90 reads
                // entry 0.
                const int c = line[static_cast<std::size_t>(x - desc.Left)];
                // An index past the colour map shows what is below, like the transparent index.
                if (c == transparent || c >= map.ColorCount) continue;
                const GifColorType& rgb = map.Colors[c];
                canvas_.setPixel(x, y, {rgb.Red, rgb.Green, rgb.Blue, 255});
            }
        }
        return true;
    }

    // An image of no pixels still carries its (empty) compressed data blocks.
    bool skipRaster() {
        int codeSize = 0;
        GifByteType* block = nullptr;
        // The first block comes with the code size, the others one by one. Reading up to the null
        // block leaves the reader at the next record.
        if (DGifGetCode(gif_.get(), &codeSize, &block) == GIF_ERROR) return failed(giflibError(gif_->Error));
        while (block)
            if (DGifGetCodeNext(gif_.get(), &block) == GIF_ERROR) return failed(giflibError(gif_->Error));
        return true;
    }

    MemoryReader reader_;
    // This and options_ refer to the caller's objects, so a Decoding must not outlive the decode
    // call.
    std::string& error_;
    const GifDecoder::Options& options_;
    // Declared after reader_, so it is destroyed first and giflib is closed while the reader it
    // points to still exists.
    std::unique_ptr<GifFileType, GifCloser> gif_;
    GifAnimation anim_;
    Texture canvas_;
    // Meaningful just while lastDisposal_ is DISPOSE_PREVIOUS.
    Texture previous_;
    std::size_t frameBytes_ = 0;
    // Bytes counted so far: the two working canvases plus every stored frame.
    std::size_t used_ = 0;
    GraphicsControlBlock control_ = noControl();
    int lastDisposal_ = DISPOSAL_UNSPECIFIED;
    ClipRect lastRect_;
};

}  // namespace

namespace {

// The options are kept beside the result because the same bytes can give another result, or a
// refusal, under different ones.
struct SharedAnimation {
    GifDecoder::Options options;
    GifAnimation animation;
};

DecodeMemo<SharedAnimation, 32>& sharedDecodes() {
    static DecodeMemo<SharedAnimation, 32> memo;
    return memo;
}

// The caps are compared too: an animation accepted under a large cap may have to be refused under
// a smaller one. A field added to Options needs a comparison here, or results would be shared
// across its values.
bool sameOptions(const GifDecoder::Options& a, const GifDecoder::Options& b) {
    return a.filterMode == b.filterMode && a.wrapMode == b.wrapMode && a.maxBytes == b.maxBytes &&
           a.maxPixels == b.maxPixels;
}

}  // namespace

void GifDecoder::shareDecodes(bool on) { sharedDecodes().setOn(on); }

std::optional<GifAnimation> GifDecoder::decode(std::span<const std::uint8_t> bytes, std::string& error,
                                               const Options& options) {
    // Cleared first, so that text from an earlier failure does not survive a success, including
    // one answered from the kept results.
    error.clear();
    auto& shared = sharedDecodes();
    if (const SharedAnimation* a =
            shared.find(bytes, [&](const SharedAnimation& kept) { return sameOptions(kept.options, options); }))
        return a->animation;
    std::optional<GifAnimation> animation = Decoding(bytes, error, options).run();
    // Failures are not kept, so decoding bad bytes again produces its error text anew.
    if (animation && shared.on()) shared.keep(bytes, {options, *animation});
    return animation;
}

std::optional<GifAnimation> GifDecoder::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    return decode(bytes, error, Options{});
}

std::optional<GifAnimation> GifDecoder::decode(std::string_view bytes, std::string& error) {
    return decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error, Options{});
}

}  // namespace qel
