/*
 * Paints the game's current frame and writes it as a PNG, through the host's own painter or, when
 * there is none, through a software renderer over an SDL surface built on first need. afterFrame()
 * walks the shots in order of due time with next_ as its cursor; take() paints, encodes, checks
 * the target and writes, and hands back the reason when it fails. Call afterFrame() between frames
 * and problems() after the last one, since whatever the cursor has not passed by then is reported
 * as missed.
 */
#include "app/Screenshots.h"

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/DesktopRenderer.h"
#include "platform/files/Files.h"
#include "platform/ui/Screen.h"

namespace app {

Screenshots::Screenshots(std::vector<std::pair<double, std::string>> due, bool offscreenFromStart)
    : due_(std::move(due)), watch_(offscreenFromStart || !due_.empty()) {
    // afterFrame() stops at the first shot not yet due, so the list must be in time order; shots
    // with equal times keep the order they were given in.
    std::stable_sort(due_.begin(), due_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (watch_) watching_.emplace();
}

Screenshots::~Screenshots() {
    painter_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

DesktopRenderer* Screenshots::offscreen(std::string& why) {
    const int w = qel::Screen::width(), h = qel::Screen::height();
    // After a failed build painter_ is null, so the next call tries again whatever the stored size
    // says.
    if (painter_ && w == width_ && h == height_) return painter_.get();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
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
    painter->draw();
    const qel::Texture shot = painter->capture();
    const std::vector<std::uint8_t> png = shot.encodeToPNG();
    if (png.empty()) return std::string("the frame could not be read");
    if (auto refused = refusedTarget(file)) return refused;
    // Into an existing folder only (a mistyped one is an error, not a new folder), whole or not at all.
    struct stat folder{};
    const std::string parent = std::filesystem::path(file).parent_path().string();
    int err = 0;
    if (::stat(parent.empty() ? "." : parent.c_str(), &folder) != 0)
        err = errno;
    else if (!S_ISDIR(folder.st_mode))
        err = ENOTDIR;
    if (err) return "cannot write " + file + ": " + std::strerror(err);
    std::string error;
    if (!qel::Files::writeBytes(file, png, &error)) return error;
    return std::nullopt;
}

std::optional<std::string> Screenshots::refusedTarget(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolves links and dots even when the file does not exist yet, so another spelling of a game
    // folder still matches.
    const fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) return std::nullopt;  // said by the write
    const std::pair<const std::string&, const char*> folders[] = {
        {qel::Files::assetRoot(), "the game's asset folder"},
        {qel::Files::privateRoot(), "the game's data folder"},
    };
    for (const auto& [root, what] : folders) {
        if (root.empty()) continue;
        std::error_code rootEc;
        const fs::path r = fs::weakly_canonical(fs::absolute(root, rootEc), rootEc);
        if (rootEc) continue;
        // With a root of /g/data, /g/data/a.png gives a.png and is refused, while /g/data2/a.png
        // gives ../data2/a.png and passes; a plain prefix test would confuse the two.
        const fs::path rel = target.lexically_relative(r);
        if (!rel.empty() && *rel.begin() != "..") return std::string("refused: inside ") + what;
    }
    return std::nullopt;
}

bool Screenshots::afterFrame(double now, DesktopRenderer* painter) {
    bool taken = false;
    if (!painter && watch_) {
        std::string why;
        if (DesktopRenderer* p = offscreen(why)) p->observe();
        else watch_ = false;  // said when a shot is due
    }
    // The small margin lets a shot due at 2 s fire on a clock that has summed to just under 2.
    while (next_ < due_.size() && due_[next_].first <= now + 1e-9) {
        // The cursor moves on before the shot is tried, so a failure is recorded once and not
        // repeated next frame.
        const auto& [at, file] = due_[next_++];
        if (auto error = take(file, painter)) problems_.push_back("screenshot " + file + ": " + *error);
        taken = true;
    }
    return taken;
}

std::vector<std::string> Screenshots::problems() const {
    std::vector<std::string> out = problems_;
    for (std::size_t i = next_; i < due_.size(); ++i)
        out.push_back("screenshot " + due_[i].second + ": the run ended before " + std::to_string(due_[i].first) + " s");
    return out;
}

}  // namespace app
