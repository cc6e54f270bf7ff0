#pragma once
// The screen: size in pixels (1280 x 720 unless a host says otherwise), the never-sleep switch and the
// orientation. Hosts set the size; screens read it for immediate-mode layouts.
//
//   float w = float(qel::Screen::width());
//   qel::Screen::setNeverSleep(true);
//   qel::Screen::orientation = qel::ScreenOrientation::LandscapeLeft;
//   qel::Screen::setSize(1920, 1080);          // desktop host on a resize

namespace qel {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width() { return width_; }
    static int height() { return height_; }
    // Sizes below 1 pixel are taken as 1, so layouts never divide by zero.
    static void setSize(int width, int height);

    static bool neverSleep() { return neverSleep_; }
    static void setNeverSleep(bool on) { neverSleep_ = on; }

    static ScreenOrientation orientation;

    static void resetStatics();

private:
    static int width_;
    static int height_;
    static bool neverSleep_;
};

}  // namespace qel
