#pragma once
// The in-memory collection of cached GIFs, in the order of loading.

#include <memory>
#include <string>
#include <vector>

#include "promo/MyGifManager.h"

class MyGifs {
public:
    std::vector<std::shared_ptr<MyGifManager>> allGifs;

    std::string Key() const { return "_gif_"; }
    std::string TextureExtention() const { return ".png"; }
};
