#pragma once
// The only folder a fuzz target writes to: a temporary folder, made at the first input and removed at
// exit, that becomes the private storage root (analytics log, caches). It is emptied before every
// input, so that no input runs differently because of files an earlier one left.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/Files.h"

namespace qelfuzz {

class FuzzScratch {
public:
    // Call at the start of every input.
    static void reset() {
        static const std::string root = make();
        // Its entries, not the folder itself: rmdir costs a millisecond on some file systems.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root, ec)) std::filesystem::remove_all(entry.path(), ec);
        qel::Files::setPrivateRoot(root);
        qel::Files::setAssetRoot(root + "/assets");
    }

private:
    static std::string make() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        static std::string removed;
        removed = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return pattern;
    }
};

}  // namespace qelfuzz
