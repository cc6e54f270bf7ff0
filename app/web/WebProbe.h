#pragma once
// Where an object of the loaded scenes is on screen, for the page's test to touch it as a player would:
// a widget's rectangle, or where a world object's centre lands through the player's camera. Screen
// pixels of the canvas (device pixels), y down. It reads the scenes and changes nothing.

#include <string>
#include <string_view>

namespace app {

class AdOverlay;

class WebProbe {
public:
    // JSON: {"found": false} when no active object has the name; else {"found": true, and "rect": [x, y,
    // w, h] for a widget, or "point": [x, y] and "visible" (in front of the camera and inside the screen)
    // for a world object, with "broken" for a target}. "#ad-close" is the close control of the full-screen ad `ads` shows;
    // "#crosshair" the point the player's camera aims at (the middle of the view, clear of the banners).
    static std::string locate(std::string_view name, const AdOverlay& ads);
};

}  // namespace app
