#pragma once
// The game in the page: the same run as the window's (AppRun, the window's painter and input, the
// sandbox's ads drawn over the game) in an SDL2 window on the page's canvas, one frame per animation
// frame of the browser. SDL's Emscripten backend paints through WebGL, turns touches, the mouse and keys
// into the SDL events the window reads, and reports the page's visibility, which pauses the game as a
// phone's pause does. Stored settings and private storage live in a folder kept in IndexedDB
// (PersistentFolder); HTTP goes through fetch (FetchTransport); the sound through SDL's Web Audio
// output (AudioOutput), as the window's through its audio device.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopInput.h"

struct SDL_Renderer;
struct SDL_Window;

namespace app {

class AudioOutput;
class DataDir;
class DesktopRenderer;

class WebHost {
public:
    struct Options {
        std::string hostsBase = "hosts/";  // where the maker's addresses are fetched (OriginMap)
        std::uint64_t seed = 1;
    };

    explicit WebHost(Options options);
    ~WebHost();
    // Opens the canvas and starts the run; false (said on the console) when no canvas can be drawn on.
    bool begin();
    void frame();
    // The page hidden (another tab, the phone's home screen) is the app paused, as on a phone: the
    // engine's pause goes to every component and no frame runs until the page is shown again.
    void setHidden(bool hidden);
    // The phone's back button (the browser's history back, which the page keeps for the game): the
    // Escape key for one frame, as the window reads Android's back key.
    void back() { backPending_ = true; }
    // The sound starts at the player's first touch, click or key, called from the page's handler of it:
    // a browser lets a page's audio play only once the player has done something on it.
    void startAudio();

    // For the page and its test: frame times, the screen, whether the run is paused; and the timeline's
    // events since the last call, as JSON lines.
    std::string stats() const;
    std::string takeEvents();
    // WebProbe::locate over what this host shows.
    std::string locate(const std::string& name) const;

private:
    void handleEvents();

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    DesktopInput input_;
    std::unique_ptr<DesktopRenderer> painter_;
    std::unique_ptr<DataDir> data_;
    std::unique_ptr<AudioOutput> audio_;
    int sink_ = 0;
    std::string events_;
    bool droppedEvents_ = false;
    bool hidden_ = false;
    bool backPending_ = false, backDown_ = false;
    double last_ = 0;
    // The browser's frame intervals and the time each frame took us, in milliseconds, newest last.
    std::vector<float> intervals_, work_;
    std::uint64_t frames_ = 0, painted_ = 0;
    double firstPaint_ = -1;  // milliseconds after navigation
};

}  // namespace app
