// The play screen as the window shows it: frames painted by the window's renderer into an offscreen
// SDL software renderer, and mouse clicks and finger touches fed through the window's own input path
// at the places where the pixels show the buttons.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/Game_Panels.h"
#include "game/GlobalScripts.h"
#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timeline.h"
#include "platform/image/Texture.h"
#include "platform/kits/BreakableTarget.h"
#include "platform/kits/SniperGun.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Ui.h"
#include "scenes/BuildList.h"
#include "tests/app/OffscreenFrame.h"
#include "tests/support/EngineHarness.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The moments of a level run at which the player sees a different set of buttons.
enum class State { WaitingForPlay, Playing, Paused, Resumed, Won, RatePrompt, Lost };

const char* nameOf(State s) {
    switch (s) {
        case State::WaitingForPlay: return "WaitingForPlay";
        case State::Playing: return "Playing";
        case State::Paused: return "Paused";
        case State::Resumed: return "Resumed";
        case State::Won: return "Won";
        case State::RatePrompt: return "RatePrompt";
        case State::Lost: return "Lost";
    }
    return "?";
}

// Every button the player can see and press in each state.
const std::vector<std::pair<State, std::vector<std::string>>>& visibleButtons() {
    static const std::vector<std::pair<State, std::vector<std::string>>> table{
        {State::WaitingForPlay, {"PauseBtn", "PlayButton"}},
        {State::Playing, {"FireBtn", "ZoomInBtn", "ZoomOutBtn", "PauseBtn"}},
        {State::Paused, {"ResumeBtn", "PauseRestartBtn", "PauseMainBtn", "PauseSoundBtn"}},
        {State::Resumed, {"FireBtn", "ZoomInBtn", "ZoomOutBtn", "PauseBtn"}},
        {State::Won, {"NextBtn", "SuccessRestartBtn", "SuccessMainBtn"}},
        {State::RatePrompt, {"RateNowBtn", "LaterBtn"}},
        {State::Lost, {"FailRestartBtn", "FailMainBtn"}},
    };
    return table;
}

struct RGBA {
    int r, g, b, a;
    bool operator==(const RGBA&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RGBA& c) {
    return os << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

class WindowPlayScreen : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        scenes::registerBuildList(harness.engine().scenes());
        ASSERT_TRUE(frame_.open(kWidth, kHeight)) << SDL_GetError();
    }

    void enter(State s) {
        qel::Settings::SetInt("CurrentLevel", s == State::RatePrompt ? 1 : 2);
        GlobalScripts::CurrLevelIndex = s == State::RatePrompt ? 0 : 1;
        harness.engine().scenes().loadScene("Game_Scene");
        harness.frame();
        harness.runFor(0.6);
        if (s == State::WaitingForPlay) return;
        tap("PlayButton");
        if (s == State::Paused || s == State::Resumed) tap("PauseBtn");
        if (s == State::Resumed) tap("ResumeBtn");
        if (s == State::Won || s == State::RatePrompt) Game_Panels::instance->Dia_Success();
        if (s == State::Lost) Game_Panels::instance->Dia_Failed();
        harness.frame();
    }
    void tap(const char* name) {
        ASSERT_TRUE(qel::Ui::tap(name)) << name;
        harness.frame();
    }

    // The frame as the window paints it.
    RGBA pixel(int x, int y) {
        if (!shot_) shot_ = std::make_unique<qel::Texture>(frame_.paint());
        EXPECT_FALSE(shot_->empty());
        if (shot_->empty() || x < 0 || y < 0 || x >= shot_->width() || y >= shot_->height()) return {-1, -1, -1, -1};
        const auto p = shot_->getPixel(x, y);
        return {p.r, p.g, p.b, p.a};
    }
    void repaint() { shot_.reset(); }

    static RGBA colourOf(const qel::GameObject& o) {
        const qel::Color c = o.getComponent<qel::Image>()->color;
        return {qel::Color::toByte(c.r), qel::Color::toByte(c.g), qel::Color::toByte(c.b), 255};
    }
    // A point inside the widget's rectangle, clear of its centred label.
    static qel::Vec2 insideCorner(const qel::GameObject& o) {
        const qel::Rect r = o.getComponent<qel::RectLayout>()->screenRect();
        return {r.x + 4, r.y + 4};
    }

    // What the window gets from the mouse: the left button down and up at a point.
    void click(qel::Vec2 p) {
        frame_.click(static_cast<int>(p.x), static_cast<int>(p.y));
        harness.frame();
    }
    // What the window gets from a touch screen: a finger down and up, and the mouse events SDL makes up.
    void touch(qel::Vec2 p) {
        SDL_Event ev{};
        ev.type = SDL_FINGERDOWN;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = 9;
        ev.tfinger.x = p.x / kWidth;
        ev.tfinger.y = p.y / kHeight;
        frame_.input.feed(ev);
        frame_.button(SDL_MOUSEBUTTONDOWN, static_cast<int>(p.x), static_cast<int>(p.y), SDL_TOUCH_MOUSEID);
        ev.type = SDL_FINGERUP;
        frame_.input.feed(ev);
        frame_.button(SDL_MOUSEBUTTONUP, static_cast<int>(p.x), static_cast<int>(p.y), SDL_TOUCH_MOUSEID);
        harness.frame();
    }
    void drag(qel::Vec2 from, qel::Vec2 to) {
        frame_.button(SDL_MOUSEBUTTONDOWN, static_cast<int>(from.x), static_cast<int>(from.y));
        harness.frame();
        for (int i = 1; i <= 10; ++i) {
            SDL_Event m{};
            m.type = SDL_MOUSEMOTION;
            m.motion.state = SDL_BUTTON_LMASK;
            m.motion.x = static_cast<int>(from.x + (to.x - from.x) * static_cast<float>(i) / 10);
            m.motion.y = static_cast<int>(from.y + (to.y - from.y) * static_cast<float>(i) / 10);
            frame_.input.feed(m);
            harness.frame();
        }
        frame_.button(SDL_MOUSEBUTTONUP, static_cast<int>(to.x), static_cast<int>(to.y));
        harness.frame();
    }
    void key(SDL_Keycode k) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = k;
        frame_.input.feed(ev);
        harness.frame();
        ev.type = SDL_KEYUP;
        frame_.input.feed(ev);
        harness.frame();
    }

    std::size_t mark() const { return qel::Timeline::global().events().size(); }
    // Names of the widgets pressed since `from`.
    std::vector<std::string> presses(std::size_t from) const {
        std::vector<std::string> out;
        const auto& ev = qel::Timeline::global().events();
        for (std::size_t i = from; i < ev.size(); ++i)
            if (ev[i].kind == "ui") out.push_back(ev[i].str("name"));
        return out;
    }

    qeltest::EngineHarness harness;

private:
    qeltest::OffscreenFrame frame_;
    std::unique_ptr<qel::Texture> shot_;
};

class WindowPlayScreenStates : public WindowPlayScreen, public ::testing::WithParamInterface<State> {};

TEST_P(WindowPlayScreenStates, ShowsAndOffersExactlyTheButtonsOfTheState) {
    const State s = GetParam();
    enter(s);
    std::vector<std::string> expected;
    for (const auto& [state, names] : visibleButtons())
        if (state == s) expected = names;
    std::vector<std::string> shown;
    for (qel::GameObject* o : qel::Ui::drawOrder()) {
        const auto* b = o->getComponent<qel::Button>();
        if (!b || !b->isPressable()) continue;
        const qel::Vec2 p = insideCorner(*o);
        // Shown: painted in its own colour there, and nothing on top of it (another button of the same
        // colour, a panel) taking the press.
        if (pixel(static_cast<int>(p.x), static_cast<int>(p.y)) == colourOf(*o) && qel::Ui::hitTest(p) == b)
            shown.push_back(o->name());
    }
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << nameOf(s);
}

INSTANTIATE_TEST_SUITE_P(Run, WindowPlayScreenStates,
                         ::testing::Values(State::WaitingForPlay, State::Playing, State::Paused, State::Resumed, State::Won,
                                           State::RatePrompt, State::Lost),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

struct PressCase {
    State state;
    std::string button;
    bool finger;
};

std::vector<PressCase> pressCases() {
    std::vector<PressCase> out;
    for (const auto& [state, names] : visibleButtons())
        for (const std::string& n : names)
            for (bool finger : {false, true}) out.push_back({state, n, finger});
    return out;
}

class WindowPlayScreenPress : public WindowPlayScreen, public ::testing::WithParamInterface<PressCase> {};

TEST_P(WindowPlayScreenPress, AButtonTakesAClickOrATouchWhereItIsDrawn) {
    const PressCase c = GetParam();
    enter(c.state);
    qel::GameObject* o = qel::engine().find(c.button);
    ASSERT_NE(o, nullptr) << c.button << " is not active";
    const qel::Vec2 p = insideCorner(*o);
    ASSERT_EQ(pixel(static_cast<int>(p.x), static_cast<int>(p.y)), colourOf(*o)) << c.button << " is not drawn there";
    const std::size_t from = mark();
    if (c.finger) touch(p);
    else click(p);
    EXPECT_EQ(presses(from), std::vector<std::string>{c.button}) << "one press, on the button drawn there";
}

INSTANTIATE_TEST_SUITE_P(Run, WindowPlayScreenPress, ::testing::ValuesIn(pressCases()), [](const auto& info) {
    return std::string(nameOf(info.param.state)) + "_" + info.param.button + (info.param.finger ? "_Finger" : "_Mouse");
});

TEST_F(WindowPlayScreen, PlayLeavesNoIntroBehindToSeeOrPress) {
    enter(State::WaitingForPlay);
    qel::GameObject* play = qel::engine().find("PlayButton");
    qel::GameObject* attempts = qel::engine().find("AttemptImage");
    ASSERT_TRUE(play && attempts);
    const qel::Vec2 playAt = insideCorner(*play), attemptsAt = insideCorner(*attempts);
    const RGBA playColour = pixel(static_cast<int>(playAt.x), static_cast<int>(playAt.y));
    const RGBA attemptsColour = pixel(static_cast<int>(attemptsAt.x), static_cast<int>(attemptsAt.y));
    ASSERT_EQ(playColour, colourOf(*play));

    click(playAt);
    EXPECT_FLOAT_EQ(qel::Time::timeScale(), 1.0f);
    repaint();
    EXPECT_NE(pixel(static_cast<int>(playAt.x), static_cast<int>(playAt.y)), playColour) << "Play still drawn";
    EXPECT_NE(pixel(static_cast<int>(attemptsAt.x), static_cast<int>(attemptsAt.y)), attemptsColour) << "the attempts banner still drawn";

    // Looking around: a drag through the middle of the screen, where Play was.
    const std::size_t from = mark();
    drag({500, 360}, {800, 360});
    click({640, 360});
    EXPECT_TRUE(presses(from).empty()) << presses(from).front();
}

TEST_F(WindowPlayScreen, FireAndZoomWorkAfterPauseAndResumeAndThePKeyPausesAgain) {
    enter(State::Resumed);
    auto* gun = qel::engine().find("SniperGun")->getComponent<qel::SniperGun>();
    qel::GameObject* fire = qel::engine().find("FireBtn");
    qel::GameObject* zoomIn = qel::engine().find("ZoomInBtn");
    qel::GameObject* zoomOut = qel::engine().find("ZoomOutBtn");
    ASSERT_TRUE(fire && zoomIn && zoomOut) << "the controls are back after the pause";
    const int bullets = gun->bulletsLoaded;
    click(insideCorner(*fire));
    EXPECT_EQ(gun->bulletsLoaded, bullets - 1);
    click(insideCorner(*zoomIn));
    EXPECT_EQ(gun->zoomStep(), 1);
    click(insideCorner(*zoomOut));
    EXPECT_EQ(gun->zoomStep(), 0);

    key(SDLK_p);
    EXPECT_NE(qel::engine().find("PausedPanel"), nullptr);
    EXPECT_FLOAT_EQ(qel::Time::timeScale(), 0.0f);
    repaint();
    const qel::Vec2 fireAt = insideCorner(*qel::engine().findIncludingInactive("FireBtn"));
    const std::size_t from = mark();
    click(fireAt);
    EXPECT_TRUE(presses(from).empty()) << "the pause panel covers the controls";
}

}  // namespace

namespace {

// Level 1 played with the mouse alone: drags on the look pad turn the view to each fruit in turn and a
// click on Fire shoots it; a click on the shoot region fires too.
TEST_F(WindowPlayScreen, ALevelIsWonWithTheMouseAloneByDraggingToAimAndClickingFire) {
    qel::Settings::SetInt("CurrentLevel", 1);
    GlobalScripts::CurrLevelIndex = 0;
    harness.engine().scenes().loadScene("Game_Scene");
    harness.frame();
    harness.runFor(0.6);
    tap("PlayButton");
    auto* gun = qel::engine().find("SniperGun")->getComponent<qel::SniperGun>();
    const int loaded = gun->bulletsLoaded;
    const qel::Vec2 fire = insideCorner(*qel::engine().find("FireBtn"));
    auto broken = [](const char* name) {
        // The copy's targets are in play; a broken one is gone or says so.
        qel::GameObject* o = qel::engine().find(name);
        return !o || o->getComponent<qel::BreakableTarget>()->broken();
    };

    click(fire);  // Fruit 2 stands straight ahead
    EXPECT_TRUE(broken("Fruit 2"));
    drag({800, 300}, {739, 323});  // about 6 degrees left, 2.3 down
    click(fire);
    EXPECT_TRUE(broken("Fruit 1"));
    EXPECT_FALSE(broken("Fruit 3"));
    drag({800, 300}, {922, 254});
    click({375, 615});  // the shoot region: one shot for a click
    EXPECT_TRUE(broken("Fruit 3"));
    EXPECT_EQ(gun->bulletsLoaded, loaded - 3);
    harness.runFor(8);
    bool won = false;
    for (const auto& e : qel::Timeline::global().events()) won = won || (e.kind == "analytics" && e.str("name") == "Level-0-Sucess");
    EXPECT_TRUE(won);
}

}  // namespace

namespace {

// The touch regions are drawn where they take touches: the shoot region's disc lightens the view at its
// centre, and beside it the view shows through unchanged.
TEST_F(WindowPlayScreen, TheShootAndZoomRegionsAreDrawnWhereTheyAre) {
    enter(State::Playing);
    auto brightness = [this](int x, int y) {
        const RGBA c = pixel(x, y);
        return c.r + c.g + c.b;
    };
    EXPECT_GT(brightness(375, 615), brightness(470, 615) + 30) << "shoot region at (300, 540, 150, 150)";
    EXPECT_GT(brightness(1100, 360), brightness(1000, 360) + 20) << "zoom region at (1050, 310, 100, 100)";
}

}  // namespace
