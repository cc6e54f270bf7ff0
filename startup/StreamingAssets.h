#pragma once
// Locations of the game variant's asset files: the streaming-assets folder, then "/", then the prefix
// stored under "GameId", then a fixed file name. On the emulated Android device assets are fetched with
// the request facility (file URLs); elsewhere they are read as files, pictures fetched by file URL.

#include <optional>
#include <string>
#include <string_view>

class StreamingAssets {
public:
    // The text stored under "GameId" ("" when none).
    static std::string prefix();
    // Absolute path of prefix + fileName in the asset folder; nothing when the stored prefix would make
    // the name leave the folder (an absolute prefix, a ".." segment, a NUL byte).
    static std::optional<std::string> path(std::string_view fileName);
    // The same file as a file URL, for the request facility.
    static std::optional<std::string> url(std::string_view fileName);
    // A file URL of an absolute local path, with the characters a URL cannot carry escaped.
    static std::string fileUrl(std::string_view absolutePath);
    // Android fetches asset files; other platforms read them directly.
    static bool fetched();
};
