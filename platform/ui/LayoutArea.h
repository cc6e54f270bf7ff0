#pragma once
// Where the screens' widgets are laid out, for every window shape: the screen less the bands that the
// ads on screen hold (a safe area, as phones keep one clear of a notch), letterboxed to 4:3 on screens
// narrower than that (portrait: the landscape game in a band across the middle, as landscape phone
// games show on a portrait screen), and the one scale from the 1280 x 720 reference layout to it, so
// that the whole reference layout fits inside. The ads' own sizes follow the screen, not the safe area.
//
//   qel::LayoutArea::setObstacles({{qel::LayoutArea::Place::Bottom, {640, 100}}});   // a banner is up
//   qel::Rect root = qel::LayoutArea::root({1280, 720});      // {0, 0, 1280, 620}
//   float s = qel::LayoutArea::scale({1280, 720});            // 620 / 720
//   qel::Rect ad = qel::LayoutArea::obstacleRect(obstacles()[0], {1280, 720});

#include <algorithm>
#include <vector>

#include "platform/engine/Math.h"

namespace qel {

class LayoutArea {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    // Something drawn over the screens that nothing pressable may lie under: a banner at its place,
    // `size` in reference units of the whole screen (a width of 0 spans the screen's width).
    struct Obstacle {
        enum class Place { Top, Bottom, TopLeft, TopRight, At };
        Place place = Place::Bottom;
        Vec2 size;
        float top = 0;  // Place::At: the top edge as a fraction of the screen height
        bool operator==(const Obstacle&) const = default;
    };
    using Place = Obstacle::Place;

    static void setObstacles(std::vector<Obstacle> obstacles);
    static const std::vector<Obstacle>& obstacles();
    // What keeps the obstacles current (the banners on screen, BannerAreas): asked at the first read of
    // them in each frame, so a frame that lays nothing out asks nothing. Kept across app runs.
    static void setSource(void (*refresh)());

    // Reference units of the whole screen to its pixels (the ads' scale).
    static float screenScale(Vec2 screen);
    // Where an obstacle lies on a screen of this size (pixels, y down).
    static Rect obstacleRect(const Obstacle& o, Vec2 screen);
    // The screen less the bands the obstacles hold; each obstacle takes the band along the edge it
    // touches that leaves the most room (a corner banner takes a side or the top).
    static Rect safeArea(Vec2 screen);
    // The rectangle root widgets fill: the safe area, letterboxed to 4:3 when narrower.
    static Rect root(Vec2 screen);
    // Reference units to pixels inside root(): the largest scale at which 1280 x 720 fits.
    static float scale(Vec2 screen);
    // The same for a root already at hand.
    static float scaleIn(Rect root) {
        return root.width > 0 && root.height > 0 ? std::min(root.width / kReferenceWidth, root.height / kReferenceHeight) : 1;
    }

    static void resetStatics();
};

}  // namespace qel
