#include "startup/StreamingAssets.h"

#include <filesystem>

#include "platform/android/Platform.h"
#include "platform/files/Files.h"
#include "platform/settings/Settings.h"

namespace {

std::string normalFolder(const std::string& root) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(root, ec);
    if (ec) folder = root;
    return folder.lexically_normal().string();
}

// The asset folder as an absolute, normal path, made again only when the folder is set to another
// one: a launch asks for a dozen asset locations. A relative folder depends on the working directory,
// so it is made afresh every time.
const std::string& assetFolder() {
    static std::string root, folder;
    const std::string& now = qel::Files::assetRoot();
    if (now.empty() || now.front() != '/') return folder = normalFolder(now);
    if (now != root || folder.empty()) {
        folder = normalFolder(now);
        root = now;
    }
    return folder;
}

}  // namespace

std::string StreamingAssets::prefix() { return qel::Settings::GetString("GameId"); }

std::optional<std::string> StreamingAssets::path(std::string_view fileName) {
    std::string name = prefix();
    name += fileName;
    return qel::Files::checkedJoin(assetFolder(), name);
}

std::optional<std::string> StreamingAssets::url(std::string_view fileName) {
    auto p = path(fileName);
    if (!p) return std::nullopt;
    return fileUrl(*p);
}

std::string StreamingAssets::fileUrl(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    if (!absolutePath.starts_with('/')) out += '/';
    for (unsigned char c : absolutePath) {
        if (c == '%' || c == '#' || c == '?' || c <= 0x20 || c >= 0x7f) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool StreamingAssets::fetched() { return qel::Platform::isAndroid(); }
