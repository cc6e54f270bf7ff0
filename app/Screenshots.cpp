/*
 * Paints frames and writes them as PNG files, either through a painter the host passes in or
 * through an offscreen one built on demand. afterFrame() walks the time-sorted list with a cursor
 * and hands each due shot to take(), keeping failures for problems(). The offscreen surface,
 * renderer and painter depend on each other in that order and are torn down in reverse.
 */
#include "app/Screenshots.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>

#include "app/DesktopRenderer.h"
#include "platform/ui/Screen.h"

namespace app {

// watch_ reads due_ after the move, which relies on due_ being declared first. Shots with equal
// times keep the order given.
Screenshots::Screenshots(std::vector<std::pair<double, std::string>> due, bool offscreenFromStart)
    : due_(std::move(due)), watch_(offscreenFromStart || !due_.empty()) {
    std::stable_sort(due_.begin(), due_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

Screenshots::~Screenshots() {
    painter_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Reuses the painter until the screen size changes, then rebuilds all three objects. On failure
// painter_ stays null, so the next call tries again.
DesktopRenderer* Screenshots::offscreen(std::string& why) {
    const int w = qel::Screen::width(), h = qel::Screen::height();
    if (painter_ && w == width_ && h == height_) return painter_.get();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared because surface creation may fail, and the destructor must not destroy the old
    // renderer twice.
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
        why = std::string("no offscreen renderer (") + SDL_GetError() + ")";
        return nullptr;
    }
    width_ = w;
    height_ = h;
    painter_ = std::make_unique<DesktopRenderer>(renderer_);
    return painter_.get();
}

std::optional<std::string> Screenshots::take(const std::string& file, DesktopRenderer* painter) {
    std::string why;
    if (!painter) painter = offscreen(why);
    if (!painter) return why;
    // The frame is painted first, since capture() reads back what the renderer holds.
    painter->draw();
    const qel::Texture shot = painter->capture();
    const std::vector<std::uint8_t> png = shot.encodeToPNG();
    if (png.empty()) return std::string("the frame could not be read");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only at the
    // end, such as on a full disk.
    out.close();
    if (!out) return "cannot write " + file;
    return std::nullopt;
}

// Without a host painter, the offscreen one observes each frame while watch_ holds. If it cannot
// be built, watching stops, but take() tries again and reports the reason.
bool Screenshots::afterFrame(double now, DesktopRenderer* painter) {
    bool taken = false;
    if (!painter && watch_) {
        std::string why;
        if (DesktopRenderer* p = offscreen(why)) p->observe();
        else watch_ = false;  // said when a shot is due
    }
    while (next_ < due_.size() && due_[next_].first <= now + 1e-9) {
        const auto& [at, file] = due_[next_++];
        if (auto error = take(file, painter)) problems_.push_back("screenshot " + file + ": " + *error);
        taken = true;
    }
    return taken;
}

std::vector<std::string> Screenshots::problems() const {
    std::vector<std::string> out = problems_;
    // Entries from the cursor on never came due.
    for (std::size_t i = next_; i < due_.size(); ++i)
        out.push_back("screenshot " + due_[i].second + ": the run ended before " + std::to_string(due_[i].first) + " s");
    return out;
}

}  // namespace app
