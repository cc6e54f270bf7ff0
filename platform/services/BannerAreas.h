#pragma once
// The banners the ad networks have on screen, as the obstacles the layout keeps its widgets clear of
// (qel::LayoutArea): their places and sizes in the 1280 x 720 reference units of a phone's screen. The
// layout refreshes them when it is first read in a frame (installFramePumps makes this its source); a
// painter refreshes them before it paints.

#include "platform/ads/AdSandbox.h"
#include "platform/ui/LayoutArea.h"

namespace qel {

class BannerAreas {
public:
    // A standard banner 640 x 100 (a phone's 320 x 50 points), a smart banner the screen's width,
    // a medium rectangle ("big_banner") 600 x 500.
    static LayoutArea::Obstacle obstacleOf(const AdSandbox::BannerOnScreen& banner);
    static void refresh();
};

}  // namespace qel
