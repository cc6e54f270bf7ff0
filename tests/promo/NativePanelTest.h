#pragma once
// Fixture of the native panel tests: the adapter tests' clean run (every id set to its own name, the
// sandbox failing unless told), the ad-manager object, native panels allowed, and a screen built as a
// scene with one native panel from a table row. Scene 1 stands in for the splash: an object tagged
// "MainCamera" with a splash controller that never runs its launch.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/SceneWidgets.h"
#include "promo/NativeAdTest.h"
#include "promo/NativePanels.h"
#include "startup/Merrowlocal.h"
#include "tests/adapters/AdsTest.h"

namespace nativetest {

using namespace adstest;
using QelAdSdk::HalvornAds;
using Type = NativeAdTest::NativeAdtype;
using Place = NativeAdTest::Adplacementtype;

inline scenes::NativePanelRow row(Type type, Place place, const char* tag = "Panal") {
    return {"Native", qel::Anchor::Center, {340, 160, 600, 400}, tag, type, place, false};
}

class NativePanelTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        NativeAdTest::native_Start = true;
        HalvornAds::ni.replaceOrder(5, "fb");
        HalvornAds::ni.replaceOrder(6, "fb");
        HalvornAds::ni.replaceOrder(7, "fb");
        // Configured rates as the parser leaves them without the attributes: no adjustment.
        HalvornAds::FBClickFillAdjustLoading = HalvornAds::FBClickFillAdjustSplash = HalvornAds::FBClickFillAdjustPanal = "-1";
        build();
    }

    // A screen at `index` holding a button "OtherBtn" and the panel of `r` (hidden until open()).
    NativeAdTest& screen(const scenes::NativePanelRow& r, int index = 7, bool withSplash = false) {
        qel::SceneManager& scenes = harness.engine().scenes();
        scenes.registerScene(index, "Screen" + std::to_string(index), [r, withSplash] {
            if (withSplash) {
                qel::GameObject& camera = qel::engine().create("SplashController");
                camera.setTag("MainCamera");
                camera.addComponent<Merrowlocal>().setEnabled(false);
            }
            qel::GameObject& canvas = qel::SceneWidgets::canvas("Canvas");
            qel::SceneWidgets::button("OtherBtn", canvas, qel::Anchor::Center, {0, 0, 100, 50}, "Other", nullptr);
            scenes::makeNativePanel(canvas, r);
        });
        scenes.loadScene(index);
        harness.frame();
        return *qel::engine().findIncludingInactive("Native")->getComponent<NativeAdTest>();
    }
    NativeAdTest& open(const scenes::NativePanelRow& r, int index = 7, bool withSplash = false) {
        NativeAdTest& p = screen(r, index, withSplash);
        p.gameObject().setActive(true);
        harness.frame();
        return p;
    }

    static qel::AdPlan fills(double latency = 0.1) { return planOf(1, latency); }
    static void unit(const std::string& id, bool fill) {
        qel::AdPlan p = planOf(fill ? 1 : 0, 0.1);
        qel::AdSandbox::setUnitPlan("fb", "native", id, p);
    }
    static qel::GameObject* gif() { return qel::engine().findIncludingInactive("GifSplash"); }
    static bool gifShown() { return gif() && gif()->activeInHierarchy(); }
    static std::vector<std::string> nativeLoads(const Events& events) { return loadUnits(events, "fb", "native"); }
    static std::vector<std::string> nativeLoads() { return nativeLoads(qel::Timeline::global().events()); }
    static qel::Button& other() { return *qel::engine().find("OtherBtn")->getComponent<qel::Button>(); }
};

}  // namespace nativetest
