/*
 * Finds in-house GIFs by name, first in the list in memory and then in private storage, where a
 * GIF is a metadata file and one PNG per frame. Get drives the load: readMetadata vouches for the
 * set, readFrame decodes one frame against it, and AddGif appends the finished GIF. A load is all
 * or nothing, so one bad frame leaves the list as it was.
 */
#include "promo/MyGifs.h"

#include "platform/engine/Log.h"
#include "platform/files/Files.h"

std::shared_ptr<MyGifManager> MyGifs::AddGif(std::string name, int id, std::vector<MyGifFrame> frames, int loopcount,
                                             int width, int height) {
    // The constructor also saves the GIF. For one just read back from storage the metadata file is
    // already there, so nothing is written again.
    auto gif = std::make_shared<MyGifManager>(std::move(name), id, std::move(frames), loopcount, width, height);
    allGifs.push_back(gif);
    return gif;
}

std::shared_ptr<MyGifManager> MyGifs::find(std::string_view name) const {
    for (const auto& g : allGifs)
        if (g->Name == name) return g;
    return nullptr;
}

bool MyGifs::Exists(std::string_view name) const { return find(name) || isStored(name); }

bool MyGifs::isStored(std::string_view name) {
    const auto frame0 = MyGifManager::framePath(name, 0);
    const auto meta = MyGifManager::metadataPath(name);
    return frame0 && meta && qel::Files::exists(*frame0) && qel::Files::exists(*meta);
}

void MyGifs::removeStored(std::string_view name) {
    if (const auto meta = MyGifManager::metadataPath(name)) qel::Files::remove(*meta);
    for (std::size_t i = 0;; ++i) {
        const auto frame = MyGifManager::framePath(name, i);
        // A refused name gives no path and ends the loop at once; otherwise the first gap in the
        // numbering ends it.
        if (!frame || !qel::Files::exists(*frame)) break;
        qel::Files::remove(*frame);
    }
}

std::optional<MyGifManager::Metadata> MyGifs::readMetadata(std::string_view name) {
    if (!isStored(name)) return std::nullopt;
    const auto meta = MyGifManager::metadataPath(name);
    const auto lines = qel::Files::readLines(*meta, nullptr, MyGifManager::kMaxMetadataBytes);
    if (!lines) return std::nullopt;
    auto m = MyGifManager::parseMetadata(*lines);
    // The name keys the GIF's files: a file naming another GIF would have it stored again under that name.
    if (m && m->name != name) return std::nullopt;
    return m;
}

std::optional<MyGifFrame> MyGifs::readFrame(std::string_view name, std::size_t index, const MyGifManager::Metadata& m) {
    const auto path = MyGifManager::framePath(name, index);
    // The index is checked here because delays[index] is read next without a check of its own.
    if (!path || index >= m.delays.size() || !qel::Files::exists(*path)) return std::nullopt;
    const auto delay = MyGifManager::parseDelay(m.delays[index]);
    if (!delay) return std::nullopt;
    auto bytes = qel::Files::readBytes(*path, nullptr, MyGifManager::maxFrameBytes(m.width, m.height));
    if (!bytes) return std::nullopt;
    auto texture = std::make_shared<qel::Texture>();
    if (!texture->loadImage(*bytes) || texture->width() != m.width || texture->height() != m.height) return std::nullopt;
    texture->filterMode = qel::FilterMode::Point;
    texture->wrapMode = qel::WrapMode::Clamp;
    return MyGifFrame{std::move(texture), *delay};
}

std::shared_ptr<MyGifManager> MyGifs::Get(std::string_view name) {
    if (auto g = find(name)) {
        qel::Log::write("called");
        return g;
    }
    const auto m = readMetadata(name);
    if (!m) return nullptr;
    std::vector<MyGifFrame> frames;
    // parseMetadata refuses a negative count, so the cast cannot turn one into a huge number of
    // rounds.
    for (std::size_t i = 0; i < static_cast<std::size_t>(m->frameCount); ++i) {
        auto frame = readFrame(name, i, *m);
        if (!frame) return nullptr;
        frames.push_back(std::move(*frame));
    }
    // The frame count goes in as the loop count, which is what LoopCount holds.
    return AddGif(m->name, m->id, std::move(frames), m->frameCount, m->width, m->height);
}
