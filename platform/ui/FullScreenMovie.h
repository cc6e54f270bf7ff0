#pragma once
// Full-screen movie playback. No video decoder is linked into the engine, so a movie plays as its
// background colour covering the whole screen, over every widget, until it is cancelled: with
// cancelOnInput a touch or click anywhere ends it; stop() ends it from code. A scene load ends it too.
// Showing and ending are "panel" timeline events named "FullScreenMovie".
//
//   qel::FullScreenMovie::play("loading.mp4", qel::Color::black(), true);
//   qel::Ui::clickAt({640, 360});            // next frame: isPlaying() is false

#include <string>
#include <string_view>

#include "platform/ui/Color.h"

namespace qel {

class FullScreenMovie {
public:
    static constexpr const char* kObjectName = "FullScreenMovie";

    // A movie already playing is replaced.
    static void play(std::string_view file, Color background, bool cancelOnInput);
    static void stop();
    static bool isPlaying();
    // The file of the movie playing, "" when none.
    static std::string playing();
};

}  // namespace qel
