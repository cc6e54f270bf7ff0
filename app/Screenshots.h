#pragma once
// Screenshots of the game as PNG files: the ones asked for on the command line at given seconds of
// the run's real clock, and those a scenario takes as actions. A window host captures its own renderer;
// a headless run paints the same frame offscreen into SDL's software renderer (SDL is loaded only then).
//
//   app::Screenshots shots(options.screenshots);
//   shots.afterFrame(engine.realTime(), &painter);   // window: its painter; headless: null (offscreen)
//   if (auto error = shots.take("menu.png", nullptr)) ...

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Gui.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace app {

class DesktopRenderer;

class Screenshots {
public:
    // `offscreenFromStart`: the offscreen painter follows every frame from the first, so that a shot
    // shows what began before it (a target breaking); a host that may take shots of its own sets it.
    explicit Screenshots(std::vector<std::pair<double, std::string>> due = {}, bool offscreenFromStart = false);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    // Takes every shot due at `now`, painting the frame with `painter` (null: offscreen); true when it
    // painted (the window then presents what it painted).
    bool afterFrame(double now, DesktopRenderer* painter);
    // One shot of the frame now; the reason when it could not be written. A shot is written through a
    // temporary file into an existing folder, never inside the asset folder or private storage.
    std::optional<std::string> take(const std::string& file, DesktopRenderer* painter);
    // Shots of the command line that failed or never came due (the run ended first), one line each.
    std::vector<std::string> problems() const;

private:
    // Why `file` may not be a shot: inside a folder of the game (whatever its spelling), else nothing.
    static std::optional<std::string> refusedTarget(const std::string& file);
    DesktopRenderer* offscreen(std::string& why);
    std::vector<std::pair<double, std::string>> due_;
    std::size_t next_ = 0;
    bool watch_ = false;
    std::vector<std::string> problems_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DesktopRenderer> painter_;
    // Watching from the first frame: its commands are recorded before the offscreen painter is made.
    std::optional<qel::Gui::Painter> watching_;
    int width_ = 0, height_ = 0;
};

}  // namespace app
