/*
 * Turns a fixed file name into the location of the variant's own file. path() makes the asset root
 * absolute and normal, puts the stored prefix before the name and lets checkedJoin accept or
 * refuse the result; url() passes a refusal on as nullopt and otherwise hands the path to
 * fileUrl().
 */
#include "startup/StreamingAssets.h"

#include <filesystem>

#include "platform/android/Platform.h"
#include "platform/files/Files.h"
#include "platform/settings/Settings.h"

std::string StreamingAssets::prefix() { return qel::Settings::GetString("GameId"); }

std::optional<std::string> StreamingAssets::path(std::string_view fileName) {
    std::error_code ec;
    std::filesystem::path root = std::filesystem::absolute(qel::Files::assetRoot(), ec);
    if (ec) root = qel::Files::assetRoot();
    return qel::Files::checkedJoin(root.lexically_normal().string(), prefix() + std::string(fileName));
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
