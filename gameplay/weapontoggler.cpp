/*
 * Wraps the index after an arrow step and activates only the icon at that index, skipping empty
 * slots.
 */
#include "gameplay/weapontoggler.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

template <std::size_t N>
void IconCarousel<N>::changer() {
    const int last = static_cast<int>(N) - 1;
    // With three icons, stepping back from 0 gives -1 and wraps to 2; stepping forward from 2
    // gives 3 and wraps to 0.
    if (i < 0) i = last;
    if (i > last) i = 0;
    qel::Log::write("i = " + std::to_string(i));
    showOnly(i);
}

template <std::size_t N>
void IconCarousel<N>::showOnly(int shown) {
    for (std::size_t k = 0; k < N; ++k) {
        if (icons[k]) icons[k]->setActive(static_cast<int>(k) == shown);
    }
}

// The member bodies are defined in this source file, so each size in use must be instantiated here
// or linking fails.
template class IconCarousel<3>;
template class IconCarousel<4>;
