#pragma once
// The long-lived cache of in-house full-screen images. For now it only answers whether the first image
// is cached; the downloader that fills the cache is added to this class later.

#include "platform/engine/Component.h"

class FuLLInster_ImageSaver : public qel::Component {
public:
    static FuLLInster_ImageSaver* instance;

    // The image at index 0 is in the cache.
    bool is_firstAvailable = false;
    // Every address has been processed.
    bool is_iterationdone = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // True when a cache exists and holds its first image.
    static bool firstAvailable() { return instance && instance->is_firstAvailable; }

    static void resetStatics() { instance = nullptr; }
};
