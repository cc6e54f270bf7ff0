#include "app/web/WebHost.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/AppRun.h"
#include "app/AudioOutput.h"
#include "app/DataDir.h"
#include "app/DesktopRenderer.h"
#include "app/web/FetchTransport.h"
#include "app/web/PersistentFolder.h"
#include "app/web/WebProbe.h"
#include "platform/android/DialogPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Timeline.h"
#include "platform/http/Http.h"
#include "platform/input/Input.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

// Tells the host when the page is hidden or shown, at once: a hidden page gets no animation frames, so
// the pause cannot wait for the next one.
EM_JS(void, qel_web_watch_visibility, (), {
    document.addEventListener("visibilitychange", () => _qel_web_visibility(document.hidden ? 1 : 0));
});

// The browser's view of the network: 0 offline, 1 on a mobile network (where the browser tells), 2 else.
EM_JS(int, qel_web_network, (), {
    if (!navigator.onLine) return 0;
    const c = navigator.connection;
    return c && c.type === "cellular" ? 1 : 2;
});

namespace app {

namespace {
// A frame that took longer than this (a tab in the background, a debugger stop) counts as this long.
constexpr double kMaxFrameSeconds = 0.1;
constexpr std::size_t kKeptFrames = 600;
// Events the page has not taken are dropped past this size.
constexpr std::size_t kMaxEventBytes = 8u << 20;

// The platform's reachability is the browser's (a page cannot list the network interfaces).
void followBrowserNetwork() {
    static constexpr qel::NetworkReachability kStates[] = {qel::NetworkReachability::NotReachable,
                                                           qel::NetworkReachability::ReachableViaCarrierDataNetwork,
                                                           qel::NetworkReachability::ReachableViaLocalAreaNetwork};
    qel::Reachability::setOverride(kStates[qel_web_network()]);
}

void keep(std::vector<float>& v, double value) {
    if (v.size() == kKeptFrames) v.erase(v.begin());
    v.push_back(static_cast<float>(value));
}
}  // namespace

WebHost::WebHost(Options options) : options_(std::move(options)) {}

WebHost::~WebHost() {
    audio_.reset();
    if (sink_) qel::Timeline::global().removeSink(sink_);
}

void WebHost::startAudio() {
    if (audio_ || !painter_) return;
    audio_ = std::make_unique<AudioOutput>();
    if (hidden_) audio_->setPaused(true);
}

bool WebHost::begin() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        qel::Log::error(std::string("no canvas: ") + SDL_GetError());
        return false;
    }
    // The canvas takes the page's size (its style); ALLOW_HIGHDPI paints in device pixels.
    window_ = SDL_CreateWindow("QEL Target Shooter", 0, 0, 1280, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
    if (!renderer_) {
        qel::Log::error(std::string("no canvas: ") + SDL_GetError());
        return false;
    }
    qel::Timeline::global().setRetain(false);
    sink_ = qel::Timeline::global().addSink([this](const qel::TimelineEvent& e) {
        if (events_.size() > kMaxEventBytes) {
            events_.clear();
            droppedEvents_ = true;
        }
        events_ += e.toJson();
        events_ += '\n';
    });
    data_ = std::make_unique<DataDir>("/data", std::nullopt);
    AppRun::start(options_.seed, [this] {
        followBrowserNetwork();
        data_->install();
        qel::Http::setTransport(std::make_unique<FetchTransport>(OriginMap(options_.hostsBase)));
    });
    input_.updateMapping(window_, renderer_);
    painter_ = std::make_unique<DesktopRenderer>(renderer_);
    if (!painter_->trueType()) qel::Log::warning("no TrueType font in the page's files; texts use the bitmap font");
    qel::DialogPopup::setHostAnswers(true);
    input_.overlay = [this](qel::Vec2 p) { return painter_->ads().press(p); };
    last_ = emscripten_get_now();
    qel_web_watch_visibility();
    return true;
}

void WebHost::setHidden(bool hidden) {
    if (hidden == hidden_ || !painter_) return;
    hidden_ = hidden;
    qel::Engine::instance().pause(hidden);
    if (audio_) audio_->setPaused(hidden);
    if (!hidden) painter_->invalidate();
}

void WebHost::handleEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F2) {
            if (!ev.key.repeat) painter_->inspector().toggle();
            continue;
        }
        if (ev.type == SDL_WINDOWEVENT) {
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    input_.updateMapping(window_, renderer_);
                    painter_->invalidate();
                    break;
                default: break;
            }
        }
        input_.feed(ev);
    }
}

void WebHost::frame() {
    const double now = emscripten_get_now();
    // The engine's frame rate holds on screens that refresh faster.
    const int fps = qel::Engine::instance().targetFrameRate() > 0 ? qel::Engine::instance().targetFrameRate() : 60;
    if (frames_ > 0 && now - last_ < 1000.0 / fps - 2.0) return;
    handleEvents();
    // A phone runs no frame while the app is paused; the first one after counts from the resume.
    if (hidden_) {
        last_ = now;
        return;
    }
    followBrowserNetwork();
    if (backDown_) qel::Input::setKey(qel::KeyCode::Escape, false);
    backDown_ = std::exchange(backPending_, false);
    if (backDown_) qel::Input::setKey(qel::KeyCode::Escape, true);
    const double dt = std::min(kMaxFrameSeconds, (now - last_) / 1000.0);
    if (frames_ > 0) keep(intervals_, now - last_);
    last_ = now;
    qel::Engine& engine = qel::Engine::instance();
    // The readouts for testing are made only in frames that show them (the inspector).
    qel::Gui::showTestingAids(painter_->showTestingAids());
    engine.frame(dt);
    if (painter_->drawIfChanged()) {
        SDL_RenderPresent(renderer_);
        ++painted_;
        if (firstPaint_ < 0) firstPaint_ = emscripten_get_now();
    }
    PersistentFolder::flush();
    ++frames_;
    keep(work_, emscripten_get_now() - now);
}

std::string WebHost::stats() const {
    const qel::Scene* scene = qel::Engine::instance().scenes().activeScene();
    const nlohmann::json j = {
        {"frames", frames_},
        {"painted", painted_},
        {"first_paint_ms", firstPaint_},
        {"intervals_ms", intervals_},
        {"work_ms", work_},
        {"screen", {qel::Screen::width(), qel::Screen::height()}},
        {"scene", scene ? scene->name() : ""},
        {"paused", hidden_},
        {"stored", PersistentFolder::stored()},
        {"dropped_events", droppedEvents_},
        {"audio", {{"open", audio_ && audio_->open()}, {"frames", audio_ ? audio_->framesRendered() : 0}}},
    };
    return j.dump();
}

std::string WebHost::locate(const std::string& name) const {
    return painter_ ? WebProbe::locate(name, painter_->ads()) : R"({"found": false})";
}

std::string WebHost::takeEvents() {
    std::string out;
    out.swap(events_);
    return out;
}

}  // namespace app
