#pragma once
// One cached in-house GIF, keyed by the promoted app's package name. The frames and the storage format
// are added to this class with the GIF cache's loader.

#include <string>

class MyGifManager {
public:
    std::string Name;
    int ID = 0;
    int LoopCount = 0;
    int Width = 0;
    int Height = 0;
};
