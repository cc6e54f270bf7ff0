#pragma once
// The long-lived downloader of the in-house full-screen images: fetches every address of the
// configuration's list once per install, one after another in list order, into private storage under
// the promoted package's name, and reports when the first image is cached and when all are.

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "sdk/Text.h"

class FuLLInster_ImageSaver : public qel::Component {
public:
    static FuLLInster_ImageSaver* instance;

    // File-name suffix of cached images.
    std::string fullinster_key = "%fullinster";
    // Address being downloaded and the package name derived from it (nothing for an address without one).
    std::string url;
    QelAdSdk::Text tempaddpackage;
    // Index of the next address to fetch.
    int iterateicon = 0;

    // The image at index 0 is in the cache.
    bool is_firstAvailable = false;
    // Every address has been processed (none of the downloads failed).
    bool is_iterationdone = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Caches the address at `iterateicon` and goes on with the next (Android only, back-fill on, a
    // non-empty list). While a download is under way a further call does nothing, so the splash can ask
    // again once the documents have named the list.
    void load_fullinsterimage();

    // Private storage + "/" + package + "%fullinster" + ".png"; nothing when the name cannot be a file
    // there. The bytes are kept as downloaded, whatever their image format.
    static std::optional<std::string> cachePath(const std::string& package);

    // True when a cache exists and holds its first image.
    static bool firstAvailable() { return instance && instance->is_firstAvailable; }

    static void resetStatics() { instance = nullptr; }

private:
    qel::Routine fetch();
    bool fetching_ = false;
};
