// The mixer behind the audio sources: voices only while an output pulls, equal-power pan and volume,
// one-shots that end and loops that do not, and silence when muted.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/AudioMixer.h"
#include "tests/support/EngineHarness.h"

namespace {

qel::AudioClip constant(float value, std::size_t n, bool loops = false) {
    qel::AudioClip c;
    c.name = "Constant";
    c.make = [value, n] { return std::vector<float>(n, value); };
    c.loops = loops;
    return c;
}

struct Mix {
    std::vector<float> lr;
    float left(int f) const { return lr[static_cast<std::size_t>(2 * f)]; }
    float right(int f) const { return lr[static_cast<std::size_t>(2 * f + 1)]; }
};

Mix render(int frames) {
    Mix m{std::vector<float>(static_cast<std::size_t>(frames) * 2, 9.0f)};
    qel::AudioMixer::instance().render(m.lr.data(), frames);
    return m;
}

}  // namespace

TEST(AudioMixer, VoicesOnlyWhileAnOutputPullsPannedAndEnding) {
    qeltest::EngineHarness h;
    qel::AudioMixer& mixer = qel::AudioMixer::instance();
    const qel::AudioClip clip = constant(0.2f, 100);
    mixer.setOutputOpen(false);
    EXPECT_EQ(mixer.play(clip, 1, 0, false), -1) << "a headless run keeps no voice";
    EXPECT_EQ(mixer.voiceCount(), 0u);

    mixer.setOutputOpen(true);
    const int left = mixer.play(clip, 1, -1, false);
    ASSERT_GE(left, 0);
    Mix m = render(60);
    EXPECT_NEAR(m.left(0), std::tanh(0.2f), 1e-5);
    EXPECT_NEAR(m.right(0), 0, 1e-5);
    // Centred, each side gets cos(45 degrees) of it; the clip's 100 samples end within the next 60 frames.
    mixer.play(clip, 0.5f, 0, false);
    m = render(60);
    EXPECT_NEAR(m.right(0), std::tanh(0.1f * std::sqrt(0.5f)), 1e-5);
    EXPECT_NEAR(m.left(39), std::tanh(0.2f + 0.1f * std::sqrt(0.5f)), 1e-5);
    EXPECT_NEAR(m.left(45), std::tanh(0.1f * std::sqrt(0.5f)), 1e-5) << "the first voice ended at its 100th sample";
    EXPECT_FALSE(mixer.playing(left));
    render(60);
    EXPECT_EQ(mixer.voiceCount(), 0u);

    // A loop goes round; stopped, it is gone. Muted, nothing sounds and nothing starts.
    const qel::AudioClip loop = constant(0.1f, 10, true);
    const int v = mixer.play(loop, 1, 1, true);
    m = render(50);
    EXPECT_NEAR(m.right(49), std::tanh(0.1f), 1e-5);
    mixer.stop(v);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    mixer.setMuted(true);
    EXPECT_EQ(mixer.play(clip, 1, 0, false), -1);
    m = render(10);
    EXPECT_EQ(m.left(5), 0.0f);
    mixer.setMuted(false);
    mixer.setOutputOpen(false);
}
