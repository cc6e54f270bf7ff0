#pragma once
// Weapon-icon carousels of a weapon-choice screen: one icon shows at a time, and the arrow buttons step
// through them, wrapping at both ends. `weapontoggler` holds three icons, `weapontoggler1` four.

#include <array>
#include <cstddef>

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
}

template <std::size_t N>
class IconCarousel : public qel::Component {
public:
    std::array<qel::GameObject*, N> icons{};
    int i = 0;

    void start() override { showOnly(0); }
    void arrowforward() {
        ++i;
        changer();
    }
    void arrowbackward() {
        --i;
        changer();
    }
    void changer();

private:
    void showOnly(int shown);
};

class weapontoggler : public IconCarousel<3> {};
class weapontoggler1 : public IconCarousel<4> {};
