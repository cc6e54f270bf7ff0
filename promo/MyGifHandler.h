#pragma once
// The long-lived entry point of the GIF cache. For now it holds the collection and answers how many GIFs
// are loaded; the loader that fills it from storage and the network is added to this class later.

#include <cstddef>

#include "platform/engine/Component.h"
#include "promo/MyGifs.h"

class MyGifHandler : public qel::Component {
public:
    static MyGifHandler* instance;

    MyGifs Gifs;

    void awake() override;
    void onDestroy() override;

    bool IsEmpty() const { return Gifs.allGifs.empty(); }
    // GIFs loaded into memory; 0 when no cache exists.
    static std::size_t loadedCount() { return instance ? instance->Gifs.allGifs.size() : 0; }

    static void resetStatics() { instance = nullptr; }
};
