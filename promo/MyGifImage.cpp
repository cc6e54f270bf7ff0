/*
 * Plays a GIF by the clock instead of counting frames: real time gives a tick, the tick gives a
 * frame index, and the index picks the texture put on the RawImage. Handing over a GIF ends the
 * old playback routine, refits the rectangle and starts a new one if the object is active. The
 * handle of the running routine is shared with enabling and disabling, so that one routine at a
 * time plays the frame list.
 */
#include "promo/MyGifImage.h"

#include <cmath>

#include "platform/android/UriOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectLayout.h"
#include "promo/MyGifHandler.h"

std::size_t MyGifImage::frameAt(double unscaledTime, std::size_t frameCount) {
    // Written as a negated comparison so that NaN also lands on frame 0; the zero count must be
    // caught before the remainder below. For 2.5 s and 10 frames, floor(27.5) = 27 and 27 mod 10
    // gives frame 7.
    if (frameCount == 0 || !(unscaledTime >= 0)) return 0;
    const double n = std::floor(unscaledTime * kFramesPerSecond);
    // Whole numbers below 2^53 are exact in both kinds; the integer remainder is the cheaper.
    if (n < 9007199254740992.0) return static_cast<std::size_t>(static_cast<std::uint64_t>(n) % frameCount);
    return static_cast<std::size_t>(std::fmod(n, static_cast<double>(frameCount)));
}

void MyGifImage::DisplayMyGif(std::shared_ptr<MyGifManager> gif) {
    MyGif = std::move(gif);
    // A null GIF goes through the empty-list branch, which stops playback and clears the picture.
    if (!MyGif) {
        SetGifFromFrames({}, 0, 0, 0);
        return;
    }
    qel::Log::write("Gif shown: " + MyGif->Name);
    SetGifFromFrames(MyGif->MyGif, MyGif->LoopCount, MyGif->Width, MyGif->Height);
}

void MyGifImage::SetGifFromFrames(const std::vector<MyGifFrame>& frames, int loopCount, int width, int height) {
    // The old routine goes first, because it would otherwise keep drawing from the replaced list
    // beside the new one.
    if (playback_) {
        stopRoutine(*playback_);
        playback_.reset();
    }
    auto* raw = gameObject().getComponent<qel::RawImage>();
    if (!raw || frames.empty()) {
        qel::Log::write("Raw Image or GIF Texture is nothing.");
        frames_.clear();
        if (raw) raw->texture = nullptr;
        return;
    }
    frames_ = frames;
    loopCount_ = loopCount;
    fit(width, height);
    show(0);
    // No tick of a non-negative time equals -1, so the first pass of the routine draws.
    shownTick_ = -1;
    // On an inactive object the handle stays empty, and onEnable starts playback later.
    if (gameObject().activeInHierarchy()) playback_ = startRoutine(play());
}

void MyGifImage::fit(int width, int height) {
    auto* layout = gameObject().getComponent<qel::RectLayout>();
    if (!layout || width <= 0 || height <= 0) return;
    // Taken once, before the first change; restoring it on the next line keeps repeated fits from
    // shrinking the widget further.
    if (!designSize_) designSize_ = layout->sizeDelta;
    layout->sizeDelta = *designSize_;
    const qel::Rect r = layout->referenceRect();
    if (!(r.width > 0) || !(r.height > 0)) return;
    // A 100x100 GIF in a 300x200 rectangle has aspect 1, below 1.5, so the width changes by 200 *
    // 1 - 300 = -100 and becomes 200.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The largest rectangle of the GIF's shape inside the designed one, around the same pivot.
    if (r.width / r.height > aspect)
        layout->sizeDelta.x += r.height * aspect - r.width;
    else
        layout->sizeDelta.y += r.width / aspect - r.height;
}

void MyGifImage::show(std::size_t index) {
    if (frames_.empty()) return;
    current_ = index % frames_.size();
    if (auto* raw = gameObject().getComponent<qel::RawImage>()) raw->texture = frames_[current_].texture;
}

qel::Routine MyGifImage::play() {
    while (true) {
        qel::WaitForEndOfFrame end;
        co_await end;
        const double t = qel::engine().realTime();
        // At t = 1.0 the tick is 11, and the wait below lasts 12 / 11 - 1, about 0.09 s.
        const double tick = std::floor(t * kFramesPerSecond);
        if (tick != shownTick_) {
            shownTick_ = tick;
            show(frameAt(t, frames_.size()));
        }
        // Nothing changes before the next tick: asleep until the frame that reaches it (woken a frame
        // early by the clock's tolerance, the check above shows nothing new and sleeps on).
        qel::WaitForSecondsRealtime untilNextTick{(tick + 1) / kFramesPerSecond - t};
        co_await untilNextTick;
    }
}

void MyGifImage::OnClick() {
    if (!MyGif) {
        qel::Log::write("No Gif to Click");
        return;
    }
    qel::UriOpener::open("market://details?id=" + MyGif->Name);
}

// Deactivation ends the playback routine; showing again resumes it.
void MyGifImage::onEnable() {
    // The handle test prevents a second routine when one is already running.
    if (!frames_.empty() && !playback_) playback_ = startRoutine(play());
}

void MyGifImage::onDisable() { playback_.reset(); }

void MyGifImage::onDestroy() {
    // The handler holds a plain pointer to the waiting widget, which would dangle after this
    // object is gone.
    if (MyGifHandler::instance && MyGifHandler::instance->LastGifCalledForDisplay == this)
        MyGifHandler::instance->LastGifCalledForDisplay = nullptr;
}
