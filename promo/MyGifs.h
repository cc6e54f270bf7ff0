#pragma once
// The in-memory collection of cached GIFs, in the order of loading, and the reading of a GIF back from
// private storage (the frame files and the metadata file that MyGifManager writes).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/MyGifManager.h"

class MyGifs {
public:
    std::vector<std::shared_ptr<MyGifManager>> allGifs;

    std::string Key() const { return MyGifManager::Key; }
    std::string TextureExtention() const { return MyGifManager::TextureExtention; }

    // Creates the GIF (which stores itself) and appends it.
    std::shared_ptr<MyGifManager> AddGif(std::string name, int id, std::vector<MyGifFrame> frames, int loopcount,
                                         int width, int height);
    // In memory, or stored (see isStored).
    bool Exists(std::string_view name) const;
    // A set in storage: frame file 0 and the metadata file, which is written last, so a set whose store
    // was interrupted is not one.
    static bool isStored(std::string_view name);
    // Removes the stored files of `name`: the metadata first (so that what is left is no set), then the
    // frame files in order up to the first one missing.
    static void removeStored(std::string_view name);
    // In memory ("called" is logged), else loaded from storage at once and appended; null when the
    // storage copy is missing or damaged.
    std::shared_ptr<MyGifManager> Get(std::string_view name);

    std::shared_ptr<MyGifManager> find(std::string_view name) const;

    // Reading a stored GIF back, shared by Get and the frame-by-frame storage load.
    // The metadata of `name`, when the set is stored, the text is whole and its first line is `name`.
    static std::optional<MyGifManager::Metadata> readMetadata(std::string_view name);
    // Frame `index`: its PNG decoded into a new texture, with the delay from its line; nothing when the file
    // is missing or unreadable, the delay is no number, or the picture is not width x height.
    static std::optional<MyGifFrame> readFrame(std::string_view name, std::size_t index, const MyGifManager::Metadata& m);
};
