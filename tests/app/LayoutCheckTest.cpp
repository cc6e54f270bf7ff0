// The layout rules checked where a player meets them: every screen and panel state of the game, reached
// by playing headless sessions of the built-in launch, laid out at every window shape (16:9 at two
// sizes, 4:3, a short 1280 x 400 and portrait 720 x 1280) with each kind of banner on screen, and looked
// at as the window would draw it. A state fails when something a player can press lies under a banner,
// two things a player can press overlap, a text leaves its box, or anything a player needs is off screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataDir.h"
#include "app/DesktopRenderer.h"
#include "app/DrawList.h"
#include "app/HeadlessSession.h"
#include "app/ScenarioRunner.h"
#include "game/GlobalScripts.h"
#include "gameplay/FPSInputControllerMobile.h"
#include "platform/ads/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/kits/BreakableTarget.h"
#include "platform/kits/ShootAction.h"
#include "platform/services/BannerAreas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "promo/NativeAdTest.h"
#include "tests/support/ScratchDir.h"

namespace {

using qel::Rect;

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {1280, 400}, {720, 1280}};

using Banner = qel::AdSandbox::BannerOnScreen;
struct BannerCase {
    const char* name;
    std::optional<Banner> banner;
};
const BannerCase kBanners[] = {
    {"no banner", std::nullopt},
    {"banner at the bottom", Banner{"admob", "banner", Banner::Place::Bottom}},
    {"banner at the top", Banner{"admob", "banner", Banner::Place::Top}},
    {"smart banner", Banner{"admob", "smart_banner", Banner::Place::Bottom}},
    {"big banner left", Banner{"admob", "big_banner", Banner::Place::TopLeft}},
    {"big banner right", Banner{"admob", "big_banner", Banner::Place::TopRight}},
};

bool intersects(Rect a, Rect b, float slack = 0.5f) {
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}
bool inside(Rect inner, Rect outer, float slack = 1.0f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}
std::string str(Rect r) {
    std::ostringstream os;
    os << "(" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x" << std::lround(r.height) << ")";
    return os.str();
}

bool isAncestor(const qel::GameObject& a, const qel::GameObject& b) {
    for (const qel::Transform* t = b.transform().parent(); t; t = t->parent()) {
        if (&t->gameObject() == &a) return true;
    }
    return false;
}

// What the player could press: a widget with a selectable, or a touch region of the play screen.
struct Pressable {
    std::string name;
    Rect rect;
    const qel::GameObject* object = nullptr;  // null for touch regions
    bool pad = false;                          // the look pad lies under the controls by design
};

// The widget a press at the point reaches: the topmost one catching presses there.
const qel::GameObject* topAt(const std::vector<qel::GameObject*>& order, qel::Vec2 p) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const qel::GameObject& o = **it;
        bool catches = o.getComponent<qel::Selectable>() != nullptr;
        for (const qel::Graphic* g : o.getComponents<qel::Graphic>()) catches = catches || (g->raycastTarget && g->enabled());
        if (!catches) continue;
        const auto* l = o.getComponent<qel::RectLayout>();
        if (l->enabled() && l->paintRect().contains(p)) return &o;
    }
    return nullptr;
}

class LayoutCheck {
public:
    std::vector<std::string> faults;
    std::set<std::string> seenStates;

    void check(const std::string& state) {
        seenStates.insert(state);
        for (const Shape& shape : kShapes) {
            for (const BannerCase& b : kBanners) checkOne(state, shape, b);
        }
        qel::Screen::setSize(1280, 720);
        qel::AdSandbox::trackBanner(this, [] { return std::optional<Banner>(); });
        qel::BannerAreas::refresh();
        layTouchRegions();
    }

private:
    std::unique_ptr<app::DesktopRenderer> painter_ = std::make_unique<app::DesktopRenderer>(nullptr);

    static void layTouchRegions() {
        for (FPSInputControllerMobile* c : qel::engine().findObjectsOfType<FPSInputControllerMobile>()) {
            for (TouchScreenVal1* r : {&c->touchShoot, &c->touchZoom, &c->touchMove, &c->touchAim, &c->touchJump}) r->Initial();
        }
    }

    void fault(const std::string& state, const Shape& s, const BannerCase& b, const std::string& what) {
        std::ostringstream os;
        os << state << " at " << s.w << "x" << s.h << ", " << b.name << ": " << what;
        faults.push_back(os.str());
    }

    void checkOne(const std::string& state, const Shape& shape, const BannerCase& b) {
        qel::Screen::setSize(shape.w, shape.h);
        const std::optional<Banner> banner = b.banner;
        qel::AdSandbox::trackBanner(this, [banner] { return banner; });
        // As a frame starts: the layout learns where the banners are, the touch regions follow.
        qel::BannerAreas::refresh();
        layTouchRegions();
        painter_->build();
        const Rect screen{0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h)};
        const std::vector<qel::GameObject*> order = qel::Ui::drawOrder();

        std::vector<Pressable> pressables;
        for (qel::GameObject* o : order) {
            const auto* sel = o->getComponent<qel::Selectable>();
            const auto* l = o->getComponent<qel::RectLayout>();
            if (!sel || !sel->enabled() || !l->enabled()) continue;
            const Rect r = l->paintRect();
            if (r.width < 1 || r.height < 1) continue;
            // Only what a press can reach: covered widgets (under an open panel) are not the player's;
            // one covered by anything else in its own layer is a button the player cannot press.
            const qel::GameObject* top = topAt(order, {r.x + r.width / 2, r.y + r.height / 2});
            if (!top || !(top == o || isAncestor(*o, *top))) {
                const qel::GameObject* modal = qel::Ui::topModal();
                if (sel->isPressable() && (!modal || modal == o || isAncestor(*modal, *o)))
                    fault(state, shape, b, o->name() + " " + str(r) + " covered by " + (top ? top->name() : std::string("nothing")));
                continue;
            }
            pressables.push_back({o->name(), r, o});
        }
        if (!qel::Ui::topModal()) {
            for (FPSInputControllerMobile* c : qel::engine().findObjectsOfType<FPSInputControllerMobile>()) {
                if (!c->gameObject().activeInHierarchy()) continue;
                const std::pair<const char*, TouchScreenVal1*> regions[] = {{"shoot region", &c->touchShoot},
                                                                            {"zoom region", &c->touchZoom},
                                                                            {"move region", &c->touchMove},
                                                                            {"jump region", &c->touchJump},
                                                                            {"look pad", &c->touchAim}};
                for (const auto& [name, t] : regions) {
                    const TouchArea& a = t->AreaTouch;
                    pressables.push_back({name, {a.x, a.y, a.width, a.height}, nullptr, t == &c->touchAim});
                }
            }
        }

        for (const app::AdOverlay::Placed& ad : painter_->ads().banners()) {
            for (const Pressable& p : pressables) {
                if (intersects(p.rect, ad.rect)) fault(state, shape, b, p.name + " " + str(p.rect) + " under the " + ad.format + " " + str(ad.rect));
            }
        }
        for (std::size_t i = 0; i < pressables.size(); ++i) {
            const Pressable& p = pressables[i];
            if (!inside(p.rect, screen)) fault(state, shape, b, p.name + " " + str(p.rect) + " off screen");
            for (std::size_t j = i + 1; j < pressables.size(); ++j) {
                const Pressable& q = pressables[j];
                if (p.pad || q.pad) continue;
                if (p.object && q.object && (isAncestor(*p.object, *q.object) || isAncestor(*q.object, *p.object))) continue;
                if (intersects(p.rect, q.rect, 1.0f))
                    fault(state, shape, b, p.name + " " + str(p.rect) + " overlaps " + q.name + " " + str(q.rect));
            }
        }
        // A native ad drawn over a button of its screen hides it, whether or not it takes the press: an
        // open native panel's place is the ad's from the moment it opens (its ad may come at any time).
        for (NativeAdTest* n : qel::engine().findObjectsOfType<NativeAdTest>()) {
            const qel::GameObject& panel = n->gameObject();
            if (!panel.activeInHierarchy()) continue;
            const auto at = std::find(order.begin(), order.end(), &panel);
            const Rect r = panel.getComponent<qel::RectLayout>()->paintRect();
            for (const Pressable& p : pressables) {
                if (!p.object || isAncestor(panel, *p.object) || std::find(order.begin(), at, p.object) == at) continue;
                if (intersects(p.rect, r, 1.0f)) fault(state, shape, b, p.name + " " + str(p.rect) + " under the native ad " + panel.name() + " " + str(r));
            }
        }
        // Every text the player sees, in its box and on screen.
        const float scale = qel::RectLayout::scaleFactor({static_cast<float>(shape.w), static_cast<float>(shape.h)});
        for (qel::GameObject* o : order) {
            const auto* txt = o->getComponent<qel::Text>();
            const auto* l = o->getComponent<qel::RectLayout>();
            if (!txt || !txt->enabled() || !l->enabled() || txt->text.empty() || txt->color.a <= 0) continue;
            const Rect box = l->screenRect();
            app::DrawList scratch;
            const Rect drawn = painter_->text(scratch, app::DesktopRenderer::runsOf(*txt, scale, qel::Color::white()), box, txt->alignment);
            if (drawn.width <= 0) continue;
            const qel::GameObject* top = topAt(order, {drawn.x + drawn.width / 2, drawn.y + drawn.height / 2});
            if (top && top != o && !isAncestor(*top, *o) && !isAncestor(*o, *top) && top->getComponent<qel::Selectable>() == nullptr &&
                qel::Ui::topModal() && !isAncestor(*qel::Ui::topModal(), *o) && qel::Ui::topModal() != o)
                continue;  // covered by an open panel
            if (!inside(drawn, box, 1.5f)) fault(state, shape, b, "text \"" + txt->text.substr(0, 40) + "\" " + str(drawn) + " outside its box " + str(box));
            if (!inside(drawn, screen)) fault(state, shape, b, "text \"" + txt->text.substr(0, 40) + "\" " + str(drawn) + " off screen");
        }
    }
};

// A session of the built-in launch driven step by step: each step waits for its condition (at most
// `within` seconds of real time), then acts.
struct Step {
    std::string label;
    std::function<bool()> ready;
    std::function<void(LayoutCheck&)> act;
    double within = 30;
};

qel::GameObject* find(const char* name) { return qel::engine().find(name); }
bool active(const char* name) { return find(name) != nullptr; }
std::function<bool()> when(const char* name) {
    return [name] { return active(name); };
}
// Active and pressable now (a level button unlocks in its screen's first frames).
std::function<bool()> pressable(const char* name) {
    return [name] {
        qel::GameObject* o = find(name);
        const auto* s = o ? o->getComponent<qel::Selectable>() : nullptr;
        return s && s->isPressable();
    };
}
std::function<bool()> always() {
    return [] { return true; };
}
std::function<void(LayoutCheck&)> tap(const char* name) {
    return [name](LayoutCheck&) { qel::Ui::tap(name); };
}
std::function<void(LayoutCheck&)> check(const char* state) {
    return [state](LayoutCheck& c) { c.check(state); };
}
std::function<void(LayoutCheck&)> key(qel::KeyCode k) {
    return [k](LayoutCheck&) { qel::Input::setKey(k, true); };
}
std::function<void(LayoutCheck&)> show(const char* name, bool on = true) {
    return [name, on](LayoutCheck&) {
        if (qel::GameObject* o = qel::engine().findIncludingInactive(name)) o->setActive(on);
    };
}
std::function<void(LayoutCheck&)> shootTargets() {
    return [](LayoutCheck&) {
        for (qel::BreakableTarget* t : qel::engine().findObjectsOfType<qel::BreakableTarget>()) {
            if (!t->broken()) {
                qel::ShootAction::shoot(t->gameObject().name());
                return;
            }
        }
    };
}
class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<qeltest::ScratchDir>("layout-check");
    }

    void play(const std::string& route, std::vector<std::pair<std::string, int>> settings, std::vector<Step> steps,
              double seconds = 240) {
        app::Scenario scenario = app::ScenarioRunner::defaultLaunch(QEL_ASSET_SERVER_DIR);
        scenario.actions.clear();  // this test taps through the consent dialog itself
        for (const auto& [k, v] : settings) scenario.settings.push_back({k, v});
        play(route, std::move(scenario), std::move(steps), seconds);
    }
    // A repository scenario with its own actions, and these steps beside them.
    void playFile(const std::string& route, const char* file, std::vector<Step> steps, double seconds = 120) {
        play(route, app::loadScenario(std::string(QEL_SOURCE_DIR) + "/assets/scenarios/" + file), std::move(steps), seconds);
    }
    void play(const std::string& route, app::Scenario scenario, std::vector<Step> steps, double seconds) {
        auto data = app::DataDir::temporaryIn(scratch_->path());
        std::size_t next = 0;
        double since = 0;
        std::vector<qel::KeyCode> held;
        qel::Engine& engine = qel::Engine::instance();
        app::SessionHooks hooks;
        hooks.afterFrame = [&] {
            for (qel::KeyCode k : held) qel::Input::setKey(k, false);
            held.clear();
            if (next >= steps.size()) {
                engine.quit();
                return;
            }
            Step& s = steps[next];
            if (s.ready()) {
                s.act(check_);
                since = engine.realTime();
                ++next;
                // Keys go down for one frame.
                for (int k = 0; k < static_cast<int>(qel::KeyCode::Count); ++k) {
                    if (qel::Input::GetKey(static_cast<qel::KeyCode>(k))) held.push_back(static_cast<qel::KeyCode>(k));
                }
            } else if (engine.realTime() - since > s.within) {
                check_.faults.push_back(route + ": \"" + s.label + "\" did not happen within " + std::to_string(s.within) + " s");
                engine.quit();
            }
        };
        app::HeadlessSession::run(std::move(scenario), 7, {seconds, 30}, *data, hooks);
        qel::Engine::instance().newRun(0);
    }

    LayoutCheck check_;
    std::unique_ptr<qeltest::ScratchDir> scratch_;
};

TEST_F(LayoutCheckTest, EveryScreenAndPanelAtEveryWindowShape) {
    // The consent dialog of a first launch, and its privacy text.
    play("first launch", {}, {
        {"consent", when("TickBtn"), check("consent, unticked")},
        {"tick", always(), tap("TickBtn")},
        {"ticked", when("ConsentOkBtn"), check("consent, ticked")},
        {"privacy", always(), tap("ConsentPrivacyBtn")},
        {"privacy open", when("PrivacyCloseBtn"), check("consent, privacy")},
    });
    // The launch with consent recorded: the splash and its native panel, the menu's prompts and panels.
    play("menus", {{"ConsentAd", 1}}, {
        {"splash", when("LoadingBar"), check("splash")},
        {"splash native panel", when("FBNativeMediumCallToAction"), check("splash, native panel"), 40},
        {"welcome", when("ClaimWelcomeBtn"), check("main menu, welcome"), 90},
        {"close welcome", always(), tap("CloseWelcomeBtn")},
        {"menu", when("PlayBtn"), check("main menu")},
        {"consent", always(), tap("ConsentBtn")},
        {"consent open", when("WithdrawBtn"), check("main menu, consent")},
        {"close consent", always(), tap("ConsentCloseBtn")},
        {"privacy", when("PrivacyBtn"), tap("PrivacyBtn")},
        {"privacy open", when("PrivacyCloseBtn"), check("main menu, privacy")},
        {"close privacy", always(), tap("PrivacyCloseBtn")},
        {"diagnostics", when("PrivacyBtn"), key(qel::KeyCode::F12)},
        {"diagnostics open", when("DiagnosticsCloseBtn"), check("main menu, diagnostics")},
        {"close diagnostics", always(), tap("DiagnosticsCloseBtn")},
        {"exit", when("ExitBtn"), tap("ExitBtn")},
        {"exit dialog", when("NoBtn"), check("main menu, exit dialog")},
        {"no", always(), tap("NoBtn")},
        {"play", when("PlayBtn"), tap("PlayBtn")},
        {"level selection", when("BackBtn"), check("level selection")},
        {"back", always(), tap("BackBtn")},
        {"rate prompt", when("RateMeLaterBtn"), check("main menu, rate prompt"), 40},
        {"later", always(), tap("RateMeLaterBtn")},
        {"play again", when("PlayBtn"), tap("PlayBtn")},
        {"back again", when("BackBtn"), tap("BackBtn")},
        {"daily reward", when("DailyRewardBtn"), check("main menu, daily reward button"), 40},
        {"open daily", always(), tap("DailyRewardBtn")},
        {"daily open", when("ClaimDailyBtn"), check("main menu, daily reward")},
    });
    // A level: waiting for Play, in play, zoomed, paused, won (the rate panel first on level 1), the
    // next level lost by time-up, a restart lost by running out of bullets, and the panels that only
    // scene hooks open.
    play("levels", {{"ConsentAd", 1}, {"WellcomeReward", 1}, {"RatePanal", 1}}, {
        {"menu", pressable("PlayBtn"), tap("PlayBtn"), 90},
        {"level 1", pressable("Level1"), tap("Level1")},
        {"loading", when("LoadingSlider"), check("level selection, loading")},
        {"waiting for play", when("PlayButton"), check("play, waiting for Play")},
        {"play", always(), tap("PlayButton")},
        {"playing", when("FireBtn"), check("play")},
        {"zoom in", always(), tap("ZoomInBtn")},
        {"zoomed", always(), check("play, zoomed")},
        {"zoom out", always(), tap("ZoomOutBtn")},
        {"pause", when("PauseBtn"), tap("PauseBtn")},
        {"paused", when("ResumeBtn"), check("play, paused"), 10},
        {"paused ad", when("FBNativePauseCallToAction"), check("play, paused with its native ad"), 10},
        {"resume", pressable("ResumeBtn"), tap("ResumeBtn"), 15},
        {"shoot", when("FireBtn"), shootTargets()},
        {"shoot", always(), shootTargets()},
        {"shoot", always(), shootTargets()},
        {"won", when("LaterBtn"), check("play, won: rate panel"), 15},
        {"later", pressable("LaterBtn"), tap("LaterBtn"), 15},
        {"success", when("NextBtn"), check("play, won"), 15},
        {"next", pressable("NextBtn"), tap("NextBtn"), 15},
        {"level 2", when("PlayButton"), tap("PlayButton"), 20},
        {"time's up", when("TimeUpBox"), check("play, time's up"), 90},
        {"lost", when("FailRestartBtn"), check("play, lost by time"), 10},
        // The notice's native ad fills after the panel opens, and the buttons it could cover are held
        // (not pressable) until later still: looked at once they are free.
        {"time's up ad", pressable("FailMainBtn"), check("play, lost by time, its buttons free"), 15},
        {"restart", pressable("FailRestartBtn"), tap("FailRestartBtn"), 15},
        {"level 2 again", when("PlayButton"), tap("PlayButton"), 20},
        {"commercial break", when("FireBtn"), show("CommercialPanel")},
        {"commercial", always(), check("play, commercial break")},
        {"close it", always(), show("CommercialPanel", false)},
        {"rate prompt", always(), show("RatePrompt")},
        {"rate", always(), check("play, rate prompt")},
        {"close rate", always(), show("RatePrompt", false)},
    }, 300);
    // The mission screens.
    play("missions", {{"ConsentAd", 1}}, {
        {"menu", pressable("PlayBtn"), tap("PlayBtn"), 90},
        {"level selection", pressable("ToMissionsBtn"), tap("ToMissionsBtn")},
        {"missions", when("MissionsBtn"), check("missions")},
        {"list", always(), tap("MissionsBtn")},
        {"mission list", when("Mission1"), check("missions, list")},
        {"mission 1", pressable("Mission1"), tap("Mission1")},
        {"mission play", when("PlayButton"), check("mission, waiting for Play"), 20},
        {"play", always(), tap("PlayButton")},
        {"in play", when("FireBtn"), check("mission")},
        {"pause", pressable("PauseBtn"), tap("PauseBtn")},
        {"menu", pressable("PauseMainBtn"), tap("PauseMainBtn"), 15},
        {"play", pressable("PlayBtn"), tap("PlayBtn"), 30},
        {"level selection", pressable("ToMissionsBtn"), tap("ToMissionsBtn")},
        {"free battle", pressable("FreeBattleBtn"), tap("FreeBattleBtn")},
        {"loading", when("LoadingLabel"), check("missions, loading")},
        {"free battle play", when("PlayButton"), check("free battle, waiting for Play"), 20},
    });

    // The in-house scenes opened over a screen: the GIF interstitial and the full-screen picture.
    playFile("gif interstitial", "gif_interstitial.json", {
        {"gif scene", when("GifCloseBtn"), check("GIF interstitial"), 80},
    });
    playFile("full-screen picture", "interstitial_fallback_image.json", {
        {"picture", when("FullInsterCloseBtn"), check("full-screen picture"), 60},
    });

    std::map<std::string, int> perState;
    for (const std::string& f : check_.faults) ++perState[f.substr(0, f.find(" at "))];
    std::ostringstream summary;
    for (const auto& [state, n] : perState) summary << "  " << state << ": " << n << "\n";
    std::ostringstream first;
    for (std::size_t i = 0; i < check_.faults.size() && i < 60; ++i) first << "  " << check_.faults[i] << "\n";
    EXPECT_TRUE(check_.faults.empty()) << check_.faults.size() << " faults in " << check_.seenStates.size()
                                       << " states; per state:\n" << summary.str() << "the first:\n" << first.str();
}

}  // namespace
