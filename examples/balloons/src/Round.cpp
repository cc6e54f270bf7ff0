/*
 * Drives one round frame by frame: update() ages the balloons, starts new ones and turns those
 * that have risen too long into lost lives, while each balloon's button calls pop(). Both paths
 * change the score or lives and then call refresh() to rewrite the texts. The flag over_ stops
 * updates and taps between over() and grantLife(), which continues the same round with its score
 * kept. buildRound() must set the widget pointers before start() runs, since refresh() uses them
 * unchecked.
 */
#include "Round.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "Balloons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timeline.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Text.h"
#include "qel/ads/Ads.h"
#include "qel/ads/Scenes.h"

namespace balloons {

namespace {

constexpr float kWidth = 96;
constexpr float kHeight = 120;
constexpr float kTop = 90;  // under the score line
constexpr float kBottom = 720;
constexpr const char* kBestKey = "BestScore";
constexpr qel::Color kColours[] = {qel::Color::hex(0xe63946ff), qel::Color::hex(0xf4a261ff),
                                   qel::Color::hex(0x2a9d8fff), qel::Color::hex(0x9b5de5ff)};

// A white balloon with its knot, tinted by each balloon's image colour; drawn once and shared.
const std::optional<qel::Sprite>& balloonSprite() {
    // The lambda runs on the first call only; later calls return a reference to the same static,
    // so spawning a balloon costs no drawing.
    static const std::optional<qel::Sprite> sprite = [] {
        constexpr int w = 96, h = 120;
        auto texture = std::make_shared<qel::Texture>(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // An ellipse centred at (47.5, 52) with radii 46 and 51: a pixel belongs to the
                // body when its scaled distance from the centre is at most 1.
                const float dx = (x - 47.5f) / 46, dy = (y - 52.0f) / 51;
                const bool body = dx * dx + dy * dy <= 1;
                // The knot widens downwards, from half-width 1 at row 100 to 7.6 at row 111
                // (columns 40 to 55). It starts inside the body's last rows, so no gap shows
                // between them.
                const bool knot = y >= 100 && y < 112 && std::abs(x - 47.5f) <= (y - 100) * 0.6f + 1;
                const float hx = (x - 30.0f) / 9, hy = (y - 30.0f) / 14;
                const std::uint8_t shade = body && hx * hx + hy * hy <= 1 ? 255 : 225;  // a highlight
                if (body || knot) texture->setPixel(x, y, {shade, shade, shade, 255});
            }
        }
        return qel::Sprite::create(texture, {0.5f, 0.5f}, 100);
    }();
    return sprite;
}

}  // namespace

int Round::best() {
    return qel::Settings::GetInt(kBestKey, 0);
}

void Round::start() {
    // The play field is the whole screen: the menu's banner goes while a round is on.
    qel::ads::hideBanner();
    // The first balloon comes after a full interval, not on the first frame.
    untilNext_ = spawnEvery;
    refresh();
}

void Round::onDestroy() {
    qel::ads::forget(this);
}

void Round::update() {
    if (over_) return;
    const float dt = qel::Time::deltaTime();
    untilNext_ -= dt;
    if (untilNext_ <= 0) {
        // Adding the interval instead of assigning it keeps the overshoot: at -0.02 the next wait
        // is 0.98 s, so the average pace holds. At most one balloon starts per frame.
        untilNext_ += spawnEvery;
        spawn();
    }
    const float travel = kBottom - kTop;
    // The index moves on only for a balloon that stays. escape() erases entry i, so the next
    // balloon slides into that place and must be looked at there.
    for (std::size_t i = 0; i < balloons_.size();) {
        Balloon& b = balloons_[i];
        b.age += dt;
        if (b.age >= riseSeconds) {
            escape(i);
            // The last lost life makes escape() call over(), which empties the list, so the loop
            // must not go on.
            if (over_) return;
            continue;
        }
        // With the defaults y runs from 600 at age 0 towards -30 at age 4. The clamp below holds
        // it at kTop from about 3.2 s, so a balloon waits under the score line before it escapes.
        const float y = kBottom - travel * (b.age / riseSeconds) - kHeight;
        b.object->getComponent<qel::RectLayout>()->place(qel::Anchor::TopLeft,
                                                         {b.x, std::max(kTop, y), kWidth, kHeight});
        ++i;
    }
}

void Round::spawn() {
    const std::string name = "Balloon" + std::to_string(++spawned_);
    // Keeps 40 units free on both sides of a 1280-wide screen: x lies between 40 and 1144.
    const float x = qel::Random::range(40.0f, 1280.0f - 40.0f - kWidth);
    qel::GameObject& o =
        qel::SceneWidgets::box(name, *field, qel::Anchor::TopLeft, {x, kBottom - kHeight, kWidth, kHeight},
                               kColours[spawned_ % std::size(kColours)]);
    o.getComponent<qel::Image>()->sprite = balloonSprite();
    // The callback holds the object, not its index, because indices shift whenever an earlier
    // balloon is erased.
    o.addComponent<qel::Button>().onClick.add([this, object = &o] { pop(object); });
    balloons_.push_back({&o, x, 0});
}

void Round::pop(qel::GameObject* object) {
    const auto it = std::find_if(balloons_.begin(), balloons_.end(),
                                 [object](const Balloon& b) { return b.object == object; });
    // A tap on a balloon that is no longer listed, or after the round has ended, scores nothing.
    if (it == balloons_.end() || over_) return;
    balloons_.erase(it);
    qel::engine().destroy(*object);
    ++score_;
    refresh();
}

// Needs a valid index. The object is destroyed while its entry can still be read, and the list may
// be empty on return if this was the last life.
void Round::escape(std::size_t index) {
    qel::engine().destroy(*balloons_[index].object);
    balloons_.erase(balloons_.begin() + static_cast<std::ptrdiff_t>(index));
    --lives;
    refresh();
    if (lives <= 0) over();
}

void Round::over() {
    over_ = true;
    for (const Balloon& b : balloons_) qel::engine().destroy(*b.object);
    balloons_.clear();
    // Stored before the text below is built, so a new record shows at once: score 3 against an old
    // best of 2 reads "Score 3   Best 3".
    if (score_ > best()) qel::Settings::SetInt(kBestKey, score_);
    qel::Log::write("round over: score " + std::to_string(score_));
    overText->text = "Score " + std::to_string(score_) + "   Best " + std::to_string(best());
    extraLifeButton->setActive(!extraLifeUsed_);
    showPanel(true);
    qel::ads::showInterstitial(qel::ads::Placement::Gameplay);
}

void Round::ExtraLife() {
    if (!over_ || extraLifeUsed_) return;
    qel::ads::showRewardedVideo([this] { grantLife(); }, this);
}

void Round::grantLife() {
    // A video completed after the round went on (or a second one) buys nothing more.
    if (!over_ || extraLifeUsed_) return;
    extraLifeUsed_ = true;
    // The balloons were cleared in over(), so play resumes on an empty field with a full interval
    // before the next one.
    lives = 1;
    over_ = false;
    untilNext_ = spawnEvery;
    qel::Log::write("extra life");
    showPanel(false);
    refresh();
}

void Round::ToMenu() {
    qel::engine().scenes().loadScene(kMenuScene);
}

void Round::showPanel(bool on) {
    // Without this check a repeated call would record a "panel" event although nothing changed.
    if (overPanel->activeSelf() == on) return;
    // The panel's opening and closing on the timeline, as the game's own "panel" events.
    if (on) qel::record("panel", {{"name", overPanel->name()}, {"op", "show"}});
    overPanel->setActive(on);
    if (!on) qel::record("panel", {{"name", overPanel->name()}, {"op", "hide"}});
}

void Round::refresh() {
    scoreText->text = "Score " + std::to_string(score_);
    livesText->text = "Lives " + std::to_string(std::max(lives, 0));
}

void buildRound() {
    qel::ads::addAdCalling();
    using W = qel::SceneWidgets;
    qel::GameObject& canvas = W::canvas("Canvas");
    W::panel("Sky", canvas, true, qel::Color::hex(0xbfe6ffff));
    qel::GameObject& field = W::group("Field", canvas, true);
    auto& round = qel::engine().create("Round").addComponent<Round>();
    round.field = &field;
    round.scoreText = &W::text("ScoreText", canvas, qel::Anchor::TopLeft, {20, 20, 300, 50}, "", 34);
    round.livesText = &W::text("LivesText", canvas, qel::Anchor::TopRight, {960, 20, 300, 50}, "", 34);

    qel::GameObject& panel = W::panel("RoundOver", canvas, false, qel::Color{0, 0, 0, 0.75f});
    W::text("RoundOverTitle", panel, qel::Anchor::Center, {340, 170, 600, 80}, "Round over", 52);
    round.overText = &W::text("RoundOverScore", panel, qel::Anchor::Center, {340, 260, 600, 60}, "", 36);
    // The callbacks keep a reference to the component, not to a local object, so it still holds
    // after this function returns.
    round.extraLifeButton = &W::button("ExtraLifeBtn", panel, qel::Anchor::Center, {390, 360, 500, 90},
                                       "Watch a video: one more life", [&round] { round.ExtraLife(); })
                                 .gameObject();
    W::button("MenuBtn", panel, qel::Anchor::Center, {540, 480, 200, 80}, "Menu",
              [&round] { round.ToMenu(); });
    round.overPanel = &panel;
}

}  // namespace balloons
