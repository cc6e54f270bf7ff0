#pragma once
// A sound asset as scene data: only its name, since the headless runs play nothing.

#include <string>

namespace qel {

struct AudioClip {
    std::string name;
};

}  // namespace qel
