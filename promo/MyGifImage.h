#pragma once
// The GIF display widget of the cross-promotion screens: shows a frame list on the object's RawImage,
// fitted to the GIF's aspect ratio inside the rectangle the scene gave it, and plays it at 11 frames
// per second of unscaled time, looping for ever (frame delays and loop count are not used). A tap opens
// the store page of the shown GIF's app.

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "promo/MyGifManager.h"

namespace qel {
class RawImage;
}

class MyGifImage : public qel::Component {
public:
    static constexpr double kFramesPerSecond = 11;

    std::shared_ptr<MyGifManager> MyGif;

    // MyGif = gif, then shows its frames.
    void DisplayMyGif(std::shared_ptr<MyGifManager> gif);
    // Stops any running playback, fits the widget to width x height, shows frame 0 and plays. Without a
    // RawImage or frames, logs "Raw Image or GIF Texture is nothing." and shows nothing.
    void SetGifFromFrames(const std::vector<MyGifFrame>& frames, int loopCount, int width, int height);
    // Opens "market://details?id=" + the shown GIF's name, or logs "No Gif to Click".
    void OnClick();

    // The frame shown at unscaled time t for n frames: floor(t * 11) mod n.
    static std::size_t frameAt(double unscaledTime, std::size_t frameCount);
    std::size_t currentFrame() const { return current_; }
    int loopCount() const { return loopCount_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    qel::Routine play();
    void show(std::size_t index);
    void fit(int width, int height);

    std::vector<MyGifFrame> frames_;
    std::size_t current_ = 0;
    // floor(t * 11) of the frame shown by playback: a frame is shown for several display frames.
    double shownTick_ = -1;
    int loopCount_ = 0;
    std::optional<qel::RoutineId> playback_;
    std::optional<qel::Vec2> designSize_;  // the sizeDelta the scene gave, before any fitting
};
