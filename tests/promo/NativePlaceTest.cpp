// A game's native panels by place (qel::ads::addNativePanel): each place gets the tag, kind and place the
// target shooter's panels of that place have, so a game's panel follows the same native order, switch
// and ad units of the documents.

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/SceneWidgets.h"
#include "promo/NativeAdTest.h"
#include "qel/ads/Scenes.h"
#include "tests/support/EngineHarness.h"

namespace {

using Type = NativeAdTest::NativeAdtype;
using Place = NativeAdTest::Adplacementtype;
using qel::ads::NativePlace;

TEST(NativePlace, EachPlaceMakesThePanelTheTargetShootersScreensHaveThere) {
    const struct {
        NativePlace place;
        const char* tag;
        Type type;
        Place adPlace;
    } cases[] = {
        {NativePlace::LoadingLeft, "Loading", Type::Levelloading, Place::LoadingLeft},
        {NativePlace::LoadingRight, "Loading", Type::Levelloading, Place::LoadingRight},
        {NativePlace::Pause, "Panal", Type::Pause, Place::Pause},
        {NativePlace::Success, "Panal", Type::Success, Place::Success},
        {NativePlace::Fail, "Panal", Type::Fail, Place::Fail},
        {NativePlace::Exit, "Panal", Type::Exit, Place::Exit},
        {NativePlace::CommercialBreak, "Panal", Type::Panel, Place::CommericalBreak},
        {NativePlace::TimeUp, "Panal", Type::Fail, Place::TimeUp},
        {NativePlace::FullScreen, "Panal", Type::FullScreen, Place::FullScreen},
    };
    qeltest::EngineHarness harness;
    qel::GameObject& canvas = qel::SceneWidgets::canvas("Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.place));
        qel::GameObject& panel =
            qel::ads::addNativePanel(canvas, {"Native", c.place, qel::Anchor::Center, {340, 160, 600, 400}, false});
        EXPECT_EQ(panel.tag(), c.tag);
        EXPECT_FALSE(panel.activeSelf());
        const NativeAdTest* native = panel.getComponent<NativeAdTest>();
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(native->nativetype, c.type);
        EXPECT_EQ(native->Adplace, c.adPlace);
    }
}

}  // namespace
