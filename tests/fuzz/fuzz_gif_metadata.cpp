// libFuzzer target: a stored GIF (metadata text file and frame PNGs) read back as the storage load reads
// it. The input is the metadata text, then each frame file's bytes, separated by kSeparator. A GIF read
// back must hold exactly the frames its metadata claims, each of the size it claims, and reading it
// back writes nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/files/Files.h"
#include "promo/MyGifs.h"

namespace {

constexpr std::string_view kSeparator{"\0\1FRAME\0", 8};
constexpr std::size_t kMaxFrameFiles = 16;
const std::string kName = "com.fuzz.gif";

const std::string& root() {
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("qel-fuzz-gif-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        qel::Files::setPrivateRoot(d.string());
        return d.string();
    }();
    return dir;
}

// Plain writes: the atomic, synced writes of Files would make each run slow without testing more.
void put(const std::string& name, std::string_view bytes) {
    std::ofstream(root() + "/" + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : std::filesystem::directory_iterator(root())) std::filesystem::remove_all(entry.path());

    std::size_t at = input.find(kSeparator);
    put(kName + "_gif_.txt", input.substr(0, at));
    std::size_t frames = 0;
    while (at != std::string_view::npos && frames < kMaxFrameFiles) {
        const std::size_t from = at + kSeparator.size();
        at = input.find(kSeparator, from);
        put(kName + "_gif_" + std::to_string(frames++) + ".png",
            input.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    }

    MyGifs gifs;
    const auto gif = gifs.Get(kName);
    // Reading back stores nothing: what is in the folder is what this input wrote.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root())) files += entry.is_regular_file() ? 1 : 1000;
    if (files != frames + 1) __builtin_trap();
    if (!gif) return 0;
    if (gif->LoopCount < 0 || gif->MyGif.size() != static_cast<std::size_t>(gif->LoopCount) || gif->MyGif.size() > frames)
        __builtin_trap();
    for (const MyGifFrame& f : gif->MyGif)
        if (!f.texture || f.texture->width() != gif->Width || f.texture->height() != gif->Height) __builtin_trap();
    return 0;
}
