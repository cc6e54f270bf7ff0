// qel-web: the game as a page. The page's address may name where the maker's servers are fetched
// (?hosts=URL, default the page's own hosts/ folder) and the run's random seed (?seed=N).

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/TargetShooter.h"
#include "app/web/OriginMap.h"
#include "app/web/PersistentFolder.h"
#include "app/web/WebHost.h"
#include "platform/engine/Log.h"

namespace {

std::unique_ptr<app::WebHost>& host() {
    static std::unique_ptr<app::WebHost> h;
    return h;
}

void frame() { host()->frame(); }

}  // namespace

// A parameter of the page's address ("" when absent).
EM_JS(char*, qel_web_parameter, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
    return allocateUTF8(value);
});

namespace {

std::string parameter(const char* name) {
    char* v = qel_web_parameter(name);
    std::string s(v);
    std::free(v);
    return s;
}

}  // namespace

// JSON of WebHost::stats(), and the timeline's events since the last call: for the page and its test.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qel_web_stats() {
    static std::string s;
    s = host() ? host()->stats() : "{}";
    return s.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* qel_web_events() {
    static std::string s;
    s = host() ? host()->takeEvents() : "";
    return s.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void qel_web_visibility(int hidden) {
    if (host()) host()->setHidden(hidden != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void qel_web_back() {
    if (host()) host()->back();
}

extern "C" EMSCRIPTEN_KEEPALIVE void qel_web_start_audio() {
    if (host()) host()->startAudio();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* qel_web_locate(const char* name) {
    static std::string s;
    s = host() ? host()->locate(name) : R"({"found": false})";
    return s.c_str();
}

int main() {
    // The game the host runs: this repository's target shooter, its variant and its asset folder.
    app::useTargetShooter();
    app::WebHost::Options options;
    if (const std::string hosts = parameter("hosts"); !hosts.empty()) {
        if (app::OriginMap::allowedBase(hosts))
            options.hostsBase = hosts;
        else
            qel::Log::warning("?hosts=" + hosts + " ignored: it must name a folder beside the page or a server on this device "
                              "(localhost, 127.0.0.1)");
    }
    if (const std::string seed = parameter("seed"); !seed.empty()) options.seed = std::strtoull(seed.c_str(), nullptr, 10);
    host() = std::make_unique<app::WebHost>(options);
    // The run starts once the stored data folder is back from IndexedDB.
    app::PersistentFolder::open("/data", [] {
        if (host()->begin()) emscripten_set_main_loop(frame, 0, 0);
    });
    return 0;
}
