#pragma once
// Decodes GIF bytes with giflib into composited RGBA frames (all disposal methods, transparency,
// interlacing, frames clipped to the logical screen), under a cap on the memory the frames take.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/gif/GifAnimation.h"

namespace qel {

class GifDecoder {
public:
    struct Options {
        FilterMode filterMode = FilterMode::Point;
        WrapMode wrapMode = WrapMode::Clamp;
        // Every frame is a full logical-screen texture, so frame count x screen size is what is capped.
        std::size_t maxBytes = std::size_t{256} << 20;
        // Largest logical screen, and largest single frame rectangle (the decoder reads all of its
        // pixels even where they fall off the screen).
        std::int64_t maxPixels = std::int64_t{1} << 24;
    };

    // Nothing, with error set, for bytes that are not a complete GIF, a frame without a colour map, or
    // an animation above the caps. A file that ends right after a frame, without the trailer byte, is
    // accepted as browsers do.
    static std::optional<GifAnimation> decode(std::span<const std::uint8_t> bytes, std::string& error,
                                              const Options& options);
    static std::optional<GifAnimation> decode(std::span<const std::uint8_t> bytes, std::string& error);
    static std::optional<GifAnimation> decode(std::string_view bytes, std::string& error);
    // A process that decodes the same few files over and over (the ad-operations simulator) may keep
    // each animation it decoded and hand out copies, whose frames share their pixels until changed: the
    // same bytes and options always give the same frames. Off by default. Main thread only.
    static void shareDecodes(bool on);
};

}  // namespace qel
