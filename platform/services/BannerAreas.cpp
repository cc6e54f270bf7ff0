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
    // No banner object and none laid out (a level's frames, mostly): nothing to compare.
    if (!AdSandbox::tracksBanners() && LayoutArea::obstacles().empty()) return;
    // Every frame: compared in place, a new list only when the banners changed. The visitor holds one
    // pointer, so std::function keeps it without a heap block.
    struct Compare {
        const std::vector<LayoutArea::Obstacle>& now;
        std::size_t seen = 0;
        bool same = true;
    } c{LayoutArea::obstacles()};
    AdSandbox::visitBanners([p = &c](const AdSandbox::BannerOnScreen& b) {
        p->same = p->same && p->seen < p->now.size() && obstacleOf(b) == p->now[p->seen];
        ++p->seen;
    });
    if (c.same && c.seen == c.now.size()) return;
    std::vector<LayoutArea::Obstacle> out;
    AdSandbox::visitBanners([&out](const AdSandbox::BannerOnScreen& b) { out.push_back(obstacleOf(b)); });
    LayoutArea::setObstacles(std::move(out));
}

}  // namespace qel
