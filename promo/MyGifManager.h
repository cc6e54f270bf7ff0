#pragma once
// One cached in-house GIF, keyed by the promoted app's package name: its frames in memory and, from the
// moment it is created, its copy in private storage (one PNG per frame and a metadata text file), so
// that later runs need no download. The metadata parser here is what the storage load reads back.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/Texture.h"

struct MyGifFrame {
    std::shared_ptr<const qel::Texture> texture;
    float delay = 0;  // seconds
};

class MyGifManager {
public:
    std::string Name;
    int ID = 0;
    std::vector<MyGifFrame> MyGif;
    // The frame count (what the display widget is given as its loop count).
    int LoopCount = 0;
    int Width = 0;
    int Height = 0;

    static constexpr const char* Key = "_gif_";
    static constexpr const char* TextureExtention = ".png";
    // A metadata file is a few lines per frame; a larger one is damaged and is not read (a GIF that
    // would need one is not stored).
    static constexpr std::size_t kMaxMetadataBytes = std::size_t{64} << 10;
    // The largest frame file of a width x height GIF: a download's size, or what PNG can take for that
    // many pixels when that is more.
    static std::size_t maxFrameBytes(int width, int height);

    MyGifManager() = default;
    // Keeps the frames and persists them (see save()).
    MyGifManager(std::string name, int id, std::vector<MyGifFrame> frames, int loopCount, int width, int height);

    // Writes every frame as P/Name_gif_<i>.png and then the metadata as P/Name_gif_.txt, unless the
    // metadata file exists already: a complete set is never refreshed. Write failures are logged.
    void save() const;

    // The metadata text: Name, ID, LoopCount, Width, Height, then one delay per frame, "\n" between
    // lines and none after the last.
    std::string metadataText() const;

    // Storage paths of this name; nothing when the name could leave the private folder.
    static std::optional<std::string> framePath(std::string_view name, std::size_t index);
    static std::optional<std::string> metadataPath(std::string_view name);

    // Shortest decimal text that reads back as the same float ("0.1", "0.07", "1e-05").
    static std::string delayText(float delay);

    // What a metadata file says. `delays` holds the delay lines as text, one per claimed frame.
    struct Metadata {
        std::string name;
        int id = 0;
        int frameCount = 0;
        int width = 0;
        int height = 0;
        std::vector<std::string> delays;
    };
    // Nothing when a line of 0 to 4 is missing or not a whole decimal number, the frame count is
    // negative, or fewer delay lines follow than the count claims. Nothing is sized by the claim.
    static std::optional<Metadata> parseMetadata(const std::vector<std::string>& lines);
    // A whole decimal integer, or nothing.
    static std::optional<int> parseInt(std::string_view text);
    // A whole decimal float as delayText writes it, or nothing.
    static std::optional<float> parseDelay(std::string_view text);
};
