// A native ad's block of the screen's buttons as the player sees it: each held button the player could
// press shows the seconds left in a badge and a bar along its foot that runs out with the block, which
// keeps its timing; those beneath an open panel show nothing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "app/DataDir.h"
#include "app/HeadlessSession.h"
#include "app/Scenario.h"
#include "platform/ads/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Selectable.h"
#include "tests/app/OffscreenFrame.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ScratchDir.h"

namespace {

// The share of the button's width that the bar along its foot covers, in the countdown's colour.
double barShare(const qel::Texture& shot, qel::Rect r) {
    const int y = static_cast<int>(r.y + r.height - 3);
    int lit = 0;
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const auto p = shot.getPixel(x, y);
        lit += p.r > 200 && p.g > 150 && p.g < 230 && p.b < 110;
    }
    return static_cast<double>(lit) / r.width;
}

}  // namespace

TEST(WindowHeldButtons, EachHeldButtonCountsTheBlocksSecondsDown) {
    qeltest::ScratchDir scratch("held-buttons");
    auto data = app::DataDir::temporaryIn(scratch.path());
    qeltest::OffscreenFrame frame;
    ASSERT_TRUE(frame.open(1280, 720)) << SDL_GetError();
    std::optional<double> from, until;
    std::vector<std::pair<double, double>> bars;  // seconds into the block, bar share
    double afterRelease = -1;
    app::SessionHooks hooks;
    hooks.afterFrame = [&] {
        qel::GameObject* resume = qel::engine().find("ResumeBtn");
        const auto* sel = resume ? resume->getComponent<qel::Selectable>() : nullptr;
        if (!sel) return;
        const double now = qel::engine().realTime();
        if (sel->heldUntil >= 0 && !from) {
            from = sel->heldFrom;
            until = sel->heldUntil;
        }
        if (!from || !qel::AdSandbox::shown().empty()) return;  // an interstitial over the panel hides it
        const double into = now - *from;
        const qel::Rect r = resume->getComponent<qel::RectLayout>()->screenRect();
        if ((bars.empty() && into > 4.5) || (bars.size() == 1 && into > 6)) bars.emplace_back(into, barShare(frame.paint(), r));
        if (afterRelease < 0 && sel->isPressable()) afterRelease = barShare(frame.paint(), r);
    };
    app::HeadlessSession::run(app::loadScenario(std::string(QEL_SOURCE_DIR) + "/assets/scenarios/pause_native_panel.json"), 7,
                              {36, 60}, *data, hooks);
    qel::Engine::instance().newRun(0);
    ASSERT_TRUE(from && until);
    EXPECT_NEAR(*until - *from, 7.0, 1e-9) << "the block's own seven seconds";
    ASSERT_EQ(bars.size(), 2u);
    for (const auto& [into, share] : bars) EXPECT_NEAR(share, 1 - into / 7, 0.05) << into << " s into the block";
    EXPECT_EQ(afterRelease, 0) << "a free button shows no countdown";
}

// The block holds the screen's buttons beneath an exit panel as well as the panel's own: only the
// panel's, which the player can reach, count down.
TEST(WindowHeldButtons, ButtonsBeneathAnOpenPanelShowNoCountdown) {
    qeltest::EngineHarness harness;
    qeltest::OffscreenFrame frame;
    ASSERT_TRUE(frame.open(1280, 720)) << SDL_GetError();
    qel::GameObject& canvas = qel::SceneWidgets::canvas("Canvas");
    qel::Button& beneath = qel::SceneWidgets::button("MenuBtn", canvas, qel::Anchor::TopLeft, {40, 40, 300, 100}, "Menu", [] {});
    // A clear panel: nothing dims what lies beneath, so a countdown there would show.
    qel::GameObject& panel = qel::SceneWidgets::modalPanel("ExitPanel", canvas, true, {0, 0, 0, 0});
    qel::Button& inside = qel::SceneWidgets::button("NoBtn", panel, qel::Anchor::TopLeft, {500, 300, 300, 100}, "No", [] {});
    harness.frame();
    const double now = qel::engine().realTime();
    for (qel::Button* b : {&beneath, &inside}) {
        b->interactable = false;
        b->hold(now, now + 7);
    }
    harness.frame();
    const qel::Texture shot = frame.paint();
    EXPECT_GT(barShare(shot, inside.gameObject().getComponent<qel::RectLayout>()->screenRect()), 0.9);
    EXPECT_EQ(barShare(shot, beneath.gameObject().getComponent<qel::RectLayout>()->screenRect()), 0);
    // With the panel closed, the button beneath is the player's to wait for.
    panel.setActive(false);
    harness.frame();
    EXPECT_GT(barShare(frame.paint(), beneath.gameObject().getComponent<qel::RectLayout>()->screenRect()), 0.9);
}
