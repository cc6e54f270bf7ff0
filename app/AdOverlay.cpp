/*
 * Draws the sandbox's ads and the native dialog as plain rectangles and text, and turns presses on
 * them into closes and answers. Painting goes from back to front, banners, then one full-screen
 * ad, then one dialog, and records the rectangles and ids of what it drew. A press is tested
 * against that record alone, in the opposite order, so what lies on top is asked first. Before the
 * first paint there is no record and no press is taken.
 */
#include "app/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "app/DrawList.h"
#include "platform/ads/AdSandbox.h"
#include "platform/android/DialogPopup.h"
#include "platform/services/BannerAreas.h"
#include "platform/ui/LayoutArea.h"

namespace app {

namespace {

// Left and top edges count as inside, right and bottom do not: a rectangle at x 100, 50 wide,
// takes 100 up to just under 150, so touching rectangles never share a point.
bool inside(qel::Rect r, qel::Vec2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

// Each network's colour, so that a glance tells them apart.
qel::Color networkColor(std::string_view token) {
    if (token == "admob") return {0.26f, 0.52f, 0.96f, 1};
    if (token == "fb") return {0.23f, 0.35f, 0.6f, 1};
    if (token == "unityad") return {0.15f, 0.15f, 0.15f, 1};
    if (token == "chartboost") return {0.45f, 0.7f, 0.2f, 1};
    if (token == "startapp") return {0.95f, 0.45f, 0.1f, 1};
    if (token == "ironsource") return {0.1f, 0.6f, 0.75f, 1};
    if (token == "applovin") return {0.55f, 0.25f, 0.75f, 1};
    // A token without an entry still gets a visible grey.
    return {0.4f, 0.4f, 0.4f, 1};
}

std::string formatName(std::string_view format) {
    if (format == "interstitial") return "Interstitial";
    if (format == "rewarded") return "Rewarded video";
    if (format == "splash") return "Splash ad";
    if (format == "big_banner") return "Medium rectangle";
    if (format == "smart_banner") return "Smart banner";
    return std::string(format);
}

}  // namespace

std::string AdOverlay::networkName(std::string_view token) {
    if (token == "admob") return "AdMob";
    if (token == "fb") return "Audience Network";
    if (token == "unityad") return "Unity Ads";
    if (token == "chartboost") return "Chartboost";
    if (token == "startapp") return "StartApp";
    if (token == "ironsource") return "ironSource";
    if (token == "applovin") return "AppLovin";
    return std::string(token);
}

void AdOverlay::paint(DrawList& out, float w, float h, const TextFn& text) {
    // The ads follow the screen's size (the largest scale at which 1280 x 720 fits), not the layout's
    // safe area, which they are what shapes.
    const float s = qel::LayoutArea::screenScale({w, h});
    // Rebuilt at each paint, so a banner that has gone stops taking presses.
    banners_.clear();
    for (const qel::AdSandbox::BannerOnScreen& b : qel::AdSandbox::banners()) {
        const qel::Rect r = qel::LayoutArea::obstacleRect(qel::BannerAreas::obstacleOf(b), {w, h});
        const qel::Color c = networkColor(b.network);
        out.fill(r, {0.97f, 0.97f, 0.97f, 1});
        out.fill({r.x, r.y, 8 * s, r.height}, c);
        out.fill({r.x, r.y, r.width, 3 * s}, c);
        out.fill({r.x, r.y + r.height - 3 * s, r.width, 3 * s}, c);
        // Text is capped at 34 units but shrinks with a low bar: at scale 1 a 90 pixel bar gives
        // 28.8, and the cap holds from about 106 pixels up.
        const float line = std::min(34 * s, r.height * 0.32f);
        text(out, networkName(b.network) + " " + formatName(b.format), line, {r.x + 20 * s, r.y, r.width - 40 * s, r.height * 0.55f},
             qel::TextAnchor::MiddleCenter, c);
        text(out, "Test ad", line * 0.7f, {r.x + 20 * s, r.y + r.height * 0.5f, r.width - 40 * s, r.height * 0.45f},
             qel::TextAnchor::MiddleCenter, {0.3f, 0.3f, 0.3f, 1});
        banners_.push_back({b.network, b.format, r});
    }

    const auto shown = qel::AdSandbox::shown();
    // Cleared first, because close_ keeps its old rectangle after an ad has gone and the id alone
    // says whether it counts.
    shownId_.reset();
    if (!shown.empty()) {
        const qel::AdSandbox::Shown& a = shown.back();
        const qel::Color c = networkColor(a.network);
        out.fill({0, 0, w, h}, {0.08f, 0.08f, 0.1f, 1});
        out.fill({0, h * 0.25f, w, h * 0.5f}, c);
        text(out, networkName(a.network), 72 * s, {0, h * 0.28f, w, 100 * s}, qel::TextAnchor::MiddleCenter, qel::Color::white());
        text(out, formatName(a.format) + " (test ad)", 36 * s, {0, h * 0.28f + 100 * s, w, 60 * s}, qel::TextAnchor::MiddleCenter,
             qel::Color::white());
        // A negative secondsLeft draws no countdown. Otherwise it is rounded up: 2.1 reads as 3,
        // and 0 shows only once nothing is left.
        if (a.secondsLeft >= 0) {
            const int left = static_cast<int>(std::ceil(a.secondsLeft));
            const std::string what = a.format == "rewarded" ? "Reward in " : "Closes in ";
            text(out, what + std::to_string(left) + " s", 30 * s, {0, h * 0.62f, w, 50 * s}, qel::TextAnchor::MiddleCenter,
                 qel::Color::white());
        }
        close_ = {w - 100 * s, 20 * s, 80 * s, 80 * s};
        out.fill(close_, {0, 0, 0, 0.6f});
        const qel::Vec2 m{close_.x + close_.width * 0.5f, close_.y + close_.height * 0.5f};
        const float d = close_.width * 0.28f;
        out.line({m.x - d, m.y - d}, {m.x + d, m.y + d}, 6 * s, qel::Color::white());
        out.line({m.x - d, m.y + d}, {m.x + d, m.y - d}, 6 * s, qel::Color::white());
        shownId_ = a.id;
    }

    const auto dialogs = qel::DialogPopup::open();
    dialogId_.reset();
    if (!dialogs.empty()) {
        // The first dialog of the list is shown, while for ads it was the last; another one gets
        // its turn when this one has left the list.
        const qel::DialogRequest& d = dialogs.front().request;
        out.fill({0, 0, w, h}, {0, 0, 0, 0.55f});
        const qel::Rect box{w * 0.5f - 330 * s, h * 0.5f - 170 * s, 660 * s, 340 * s};
        out.fill(box, {0.96f, 0.96f, 0.96f, 1});
        text(out, d.title, 36 * s, {box.x + 30 * s, box.y + 20 * s, box.width - 60 * s, 60 * s}, qel::TextAnchor::MiddleLeft,
             {0.1f, 0.1f, 0.1f, 1});
        text(out, d.message, 26 * s, {box.x + 30 * s, box.y + 90 * s, box.width - 60 * s, 130 * s}, qel::TextAnchor::UpperLeft,
             {0.25f, 0.25f, 0.25f, 1});
        // Measured from the box's right edge: at scale 1 the buttons span 220 to 420 and 440 to
        // 640 of its 660.
        negative_ = {box.x + box.width - 440 * s, box.y + box.height - 90 * s, 200 * s, 70 * s};
        positive_ = {box.x + box.width - 220 * s, box.y + box.height - 90 * s, 200 * s, 70 * s};
        const qel::Color accent{0.1f, 0.45f, 0.85f, 1};
        out.fill(negative_, {0.88f, 0.88f, 0.9f, 1});
        out.fill(positive_, accent);
        text(out, d.negativeText, 28 * s, negative_, qel::TextAnchor::MiddleCenter, accent);
        text(out, d.positiveText, 28 * s, positive_, qel::TextAnchor::MiddleCenter, qel::Color::white());
        dialogId_ = dialogs.front().id;
    }
}

bool AdOverlay::press(qel::Vec2 p) {
    // A press beside the buttons is swallowed without an answer, which keeps the dialog modal. "0"
    // reports the positive button, "1" the negative.
    if (dialogId_) {
        if (inside(positive_, p)) qel::DialogPopup::answer(*dialogId_, "0");
        else if (inside(negative_, p)) qel::DialogPopup::answer(*dialogId_, "1");
        return true;
    }
    if (shownId_) {
        if (inside(close_, p)) qel::AdSandbox::closeShownId(*shownId_);
        return true;
    }
    // A banner takes its own taps, as on a phone.
    return std::any_of(banners_.begin(), banners_.end(), [p](const Placed& b) { return inside(b.rect, p); });
}

}  // namespace app
