// What the player hears: the shot's samples in the mix of the very frame the Fire button fires, the
// sound switch's silence, and its choice kept in the stored settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/GlobalScripts.h"
#include "game/SoundSwitch.h"
#include "platform/android/Platform.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "scenes/BuildList.h"
#include "scenes/Sounds.h"
#include "tests/support/EngineHarness.h"

namespace {

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        scenes::registerBuildList(harness.engine().scenes());
        qel::Settings::SetInt("CurrentLevel", 1);
        GlobalScripts::CurrLevelIndex = 0;
        qel::AudioMixer::instance().setOutputOpen(true);
        harness.engine().scenes().loadScene("Game_Scene");
        harness.frame();
        harness.runFor(0.6);
        qel::Ui::tap("PlayButton");
        harness.runFor(0.3);
        drain();
    }
    void TearDown() override { qel::AudioMixer::instance().setOutputOpen(false); }

    // What the output pulls over one frame of 1/60 s.
    static std::vector<float> frameOfSound() {
        std::vector<float> out(2 * qel::AudioMixer::kRate / 60);
        qel::AudioMixer::instance().render(out.data(), static_cast<int>(out.size() / 2));
        return out;
    }
    // The loops and anything still sounding, stopped: only what follows is heard.
    static void drain() { qel::AudioMixer::instance().stopAll(); }

    qeltest::EngineHarness harness{60};
};

}  // namespace

TEST_F(Sound, TheShotIsInTheMixOfTheFrameItIsFiredAndTheSwitchSilencesIt) {
    ASSERT_TRUE(qel::Ui::tap("FireBtn"));
    harness.frame();
    const std::vector<float> mix = frameOfSound();
    // The shot's own samples, centred (the gun is at the camera), at its volume: the mix follows them.
    const std::vector<float>& shot = scenes::Sounds::clip("Shot")->samples();
    ASSERT_GT(shot.size(), 735u);
    const float gain = 0.9f * std::cos(3.14159265f / 4);
    double agree = 0, loud = 0;
    for (std::size_t f = 0; f < 735; ++f) {
        loud += std::abs(mix[2 * f]);
        agree += std::abs(mix[2 * f] - std::tanh(shot[f] * gain)) < 1e-4;
    }
    EXPECT_GT(loud / 735, 0.05) << "the shot is loud";
    EXPECT_GT(agree / 735, 0.99) << "and it is the shot";

    // Sound off: the switch stores it, and the next shot is silence.
    drain();
    qel::Settings::SetInt(SoundSwitch::kKey, 0);
    SoundSwitch::apply();
    harness.runFor(0.3);
    ASSERT_TRUE(qel::Ui::tap("FireBtn"));
    harness.frame();
    const std::vector<float> quiet = frameOfSound();
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float x) { return x == 0; }));
    EXPECT_FALSE(SoundSwitch::on());
    qel::Settings::SetInt(SoundSwitch::kKey, 1);
    SoundSwitch::apply();
}
