#pragma once
// A decoded GIF: every frame composited onto the logical screen, with its delay, and the loop count.

#include <optional>
#include <vector>

#include "platform/image/Texture.h"

namespace qel {

struct GifFrame {
    Texture texture;     // the whole logical screen as it looks while this frame shows
    float delay = 0;     // seconds, as stored (1/100 s steps; 0 is kept as 0)
};

struct GifAnimation {
    int width = 0;   // logical screen
    int height = 0;
    std::vector<GifFrame> frames;
    // From the NETSCAPE2.0 (or ANIMEXTS1.0) extension: 0 = forever; empty when the file has none.
    std::optional<int> loopCount;
};

}  // namespace qel
