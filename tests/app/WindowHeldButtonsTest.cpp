// A native ad's block of the screen's buttons as the player sees it: each held button shows the seconds
// left in a badge and a bar along its foot that runs out with the block, which keeps its timing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "app/DataDir.h"
#include "app/HeadlessSession.h"
#include "app/Scenario.h"
#include "platform/ads/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Selectable.h"
#include "tests/app/OffscreenFrame.h"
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
