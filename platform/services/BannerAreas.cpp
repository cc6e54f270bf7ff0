#include "platform/services/BannerAreas.h"

namespace qel {

LayoutArea::Obstacle BannerAreas::obstacleOf(const AdSandbox::BannerOnScreen& b) {
    LayoutArea::Obstacle o;
    using From = AdSandbox::BannerOnScreen::Place;
    using To = LayoutArea::Place;
    switch (b.place) {
        case From::Top: o.place = To::Top; break;
        case From::Bottom: o.place = To::Bottom; break;
        case From::TopLeft: o.place = To::TopLeft; break;
        case From::TopRight: o.place = To::TopRight; break;
        case From::At: o.place = To::At; break;
    }
    o.top = static_cast<float>(b.top);
    if (b.format == "big_banner") o.size = {600, 500};
    else if (b.format == "smart_banner") o.size = {0, 100};
    else o.size = {640, 100};
    return o;
}

void BannerAreas::refresh() {
    std::vector<LayoutArea::Obstacle> out;
    for (const AdSandbox::BannerOnScreen& b : AdSandbox::banners()) out.push_back(obstacleOf(b));
    if (out != LayoutArea::obstacles()) LayoutArea::setObstacles(std::move(out));
}

}  // namespace qel
