/*
 * Runs the strip as a small state machine driven by onGUI: one pass draws an entry, a later pass
 * resolves its package and starts loading the icon, and from then on onGUI only moves a running
 * slide. Switching needs two things, a loaded next icon (isNicon) and an elapsed timer
 * (isTransicon when the timer came first), and whichever arrives last starts the slide. The end of
 * a slide makes the next app the current one, then starts a new timer and a new load. Loads go
 * through the cache file before the network.
 */
#include "promo/MiniADdIcon_script.h"

#include <algorithm>

#include "platform/android/Platform.h"
#include "platform/android/UriOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/image/ImageCache.h"
#include "platform/image/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "sdk/HalvornAds.h"
#include "startup/IconDownload.h"

using QelAdSdk::HalvornAds;

namespace {

// Seconds of real time from a drawn app to the next app's draw, and to the first switch.
constexpr double kNextIconSeconds = 2;
// The first draw of a next app comes at 2 seconds and the first switch at 4, so that icon has
// about two seconds to load before the switch has to wait for it.
constexpr double kFirstSwitchSeconds = 4;
// Seconds between switches, per list entry naming the shown app.
constexpr double kSwitchSecondsPerEntry = 2;
constexpr float kPixelsPerUnit = 128;

// An empty arlist matters on Android alone, because drawEntry takes its entry from another source
// elsewhere.
bool listUsable() { return !qel::Platform::isAndroid() || !HalvornAds::arlist.empty(); }

}  // namespace

// An empty result means that nothing was drawn; onGUI sees it as an unset tempurl and draws again
// on a later pass.
std::string MiniADdIcon_script::drawEntry() {
    if (qel::Platform::isAndroid()) {
        const auto& list = HalvornAds::arlist;
        if (list.empty()) return {};
        return list[static_cast<std::size_t>(qel::Random::range(0, static_cast<int>(list.size())))];
    }
    return HalvornAds::getaddsurlpackage().value_or("");
}

std::string MiniADdIcon_script::packageOf(const std::string& entry) {
    return HalvornAds::GetProductName(entry).value_or("");
}

std::string MiniADdIcon_script::storeLink(const std::string& package) { return "market://details?id=" + package; }

// Without the empty check, all entries lacking a package name would share one cache file called
// ".png" and show each other's icons.
std::optional<std::string> MiniADdIcon_script::cacheFile(const std::string& package) {
    if (package.empty()) return std::nullopt;
    return qel::Files::privatePath(package + ".png");
}

std::optional<qel::Sprite> MiniADdIcon_script::spriteOf(std::shared_ptr<const qel::Texture> texture) {
    return qel::Sprite::create(std::move(texture), {0.5f, 0.5f}, kPixelsPerUnit);
}

qel::Image* MiniADdIcon_script::image() const { return gameObject().getComponent<qel::Image>(); }

qel::Vec3 MiniADdIcon_script::localPosition() const {
    const qel::Vec3 p = transform().localPosition();
    if (const auto* layout = gameObject().getComponent<qel::RectLayout>())
        return {layout->anchoredPosition.x, layout->anchoredPosition.y, p.z};
    return p;
}

// With a layout, x and y go to the anchored position and the transform receives only z; its own x
// and y are read back and written unchanged.
void MiniADdIcon_script::setLocalPosition(qel::Vec3 p) {
    if (auto* layout = gameObject().getComponent<qel::RectLayout>()) {
        layout->anchoredPosition = {p.x, p.y};
        const qel::Vec3 t = transform().localPosition();
        transform().setLocalPosition({t.x, t.y, p.z});
        return;
    }
    transform().setLocalPosition(p);
}

// Disables the image widget and not the object, so onGUI and the loading routines keep running
// while nothing is drawn.
void MiniADdIcon_script::hide() {
    if (auto* img = image()) img->setEnabled(false);
}

void MiniADdIcon_script::start() {
    checktransition = false;
    recursivecalls = 0;
    if (transform().childCount() == 0) {
        // Overrides the scene setting: without a child there is no place for a next icon, and
        // every switching step returns early on this flag.
        switchadicon = false;
    } else {
        child = &transform().child(0)->gameObject();
        startMarker = localPosition();
        const auto* layout = gameObject().getComponent<qel::RectLayout>();
        const float width = layout ? layout->referenceRect().width : 0;
        // The slide ends with x at minus the strip's width. A strip starting at x = 0 with a width
        // of 320 ends at -320; y and z stay as they are.
        endMarker = {-width, startMarker.y, startMarker.z};
    }
    checkurl = false;
    checkshowadd = true;
    url.clear();
    tempurl.clear();
    tempaddpackage.clear();
    switchurl.clear();
    switchtempaddpackage.clear();
    hide();
    // Only an image widget draws here (the engine has no mesh or sprite renderers): without one the
    // strip only pre-downloads.
    if (!image()) checkshowadd = false;
    if (!HalvornAds::isBackFilledEnabled || !listUsable()) gameObject().setActive(false);
}

void MiniADdIcon_script::startTimers() {
    if (!switchadicon || !HalvornAds::isBackFilledEnabled) return;
    startRoutine(afterRealSeconds(kNextIconSeconds, &MiniADdIcon_script::ManageswitchController));
    startRoutine(afterRealSeconds(kFirstSwitchSeconds, &MiniADdIcon_script::switchicontransitionmanager));
}

// The state is held in checkurl and tempurl. Both unset: draw an entry, or on Android keep polling
// until the list has one. tempurl set: resolve it and start one load. checkurl set: nothing more
// to draw until onEnable clears both.
void MiniADdIcon_script::onGUI() {
    if (!checkurl) {
        if (tempurl.empty()) {
            if (qel::Platform::isAndroid()) {
                qel::Log::write("Count-" + std::to_string(HalvornAds::arlist.size()));
                if (!HalvornAds::arlist.empty()) {
                    tempurl = drawEntry();
                    startTimers();
                }
            } else {
                tempurl = drawEntry();
                startTimers();
            }
        } else {
            url = tempurl;
            tempaddpackage = packageOf(tempurl);
            checkurl = true;
            miniicon_url = storeLink(tempaddpackage);
            // checkshowadd is false when the object has no image widget; the icon is then only
            // fetched into the cache.
            if (checkshowadd && HalvornAds::isBackFilledEnabled) {
                startRoutine(firstIconLoad());
            } else if (HalvornAds::isBackFilledEnabled) {
                qel::Log::write("this run2");
                startRoutine(preDownload());
            } else {
                qel::Log::write("this run");
                gameObject().setActive(false);
                return;
            }
        }
    }
    // The slide position comes from the clock and not from a step per call, so the number of onGUI
    // passes does not change its speed.
    if (checktransition) advanceSlide();
}

qel::Routine MiniADdIcon_script::afterRealSeconds(double seconds, void (MiniADdIcon_script::*step)()) {
    qel::WaitForSecondsRealtime wait{seconds};
    co_await wait;
    (this->*step)();
}

qel::Routine MiniADdIcon_script::firstIconLoad() {
    const std::optional<std::string> file = cacheFile(tempaddpackage);
    if (!file) {
        // An entry without a package name is not shown.
        qel::Log::write("icon skipped: no package name in " + url);
        co_return;
    }
    auto texture = std::make_shared<qel::Texture>();
    if (!qel::ImageCache::load(*file, *texture)) {
        std::shared_ptr<qel::HttpRequest> request = qel::Http::getRemote(url);
        // The shared pointer stays in the routine's frame and keeps the request alive during the
        // wait; the raw pointer is only for the wait condition.
        qel::HttpRequest* www = request.get();
        qel::WaitUntil finished{[www] { return www->isDone(); }};
        co_await finished;
        // The bytes must decode before they are written, so an error page or a broken download
        // never becomes the cached icon. A failed write costs only the caching: the icon is still
        // shown.
        if (!www->error().empty() || !texture->loadImage(www->bytes())) {
            qel::Log::write("this run");
            gameObject().setActive(false);
            co_return;
        }
        std::string error;
        if (!qel::Files::writeBytes(*file, www->bytes(), &error)) qel::Log::write("icon not cached: " + error);
    }
    if (auto* img = image()) {
        img->setEnabled(true);
        tempaddsprite = spriteOf(std::move(texture));
        img->sprite = tempaddsprite;
    }
}

qel::Routine MiniADdIcon_script::preDownload() {
    const std::optional<std::string> file = cacheFile(tempaddpackage);
    if (!file || qel::Files::exists(*file)) co_return;
    std::shared_ptr<qel::HttpRequest> request = qel::Http::getRemote(url);
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    IconDownload::keep(*www, *file);
}

// Leaves a loaded icon that still waits for its switch untouched. A list with a single app gives
// the same package on every draw, so the loop stops after 13 draws and accepts that app again.
void MiniADdIcon_script::ManageswitchController() {
    if (isNicon || !switchadicon) return;
    if (qel::Platform::isAndroid() && HalvornAds::arlist.empty()) return;
    do {
        switchurl = drawEntry();
        ++recursivecalls;
    } while (packageOf(switchurl) == tempaddpackage && recursivecalls < kMaxRedraws);
    // Cleared so that the next call again has its full number of draws.
    recursivecalls = 0;
    switchtempaddpackage = packageOf(switchurl);
    startRoutine(nextIconLoad());
}

// Loads the next app's icon into the child and leaves the strip's own image alone until the slide
// has ended. An entry without a package name has no cache file, so it is downloaded and not
// stored.
qel::Routine MiniADdIcon_script::nextIconLoad() {
    const std::optional<std::string> file = cacheFile(switchtempaddpackage);
    const std::int64_t startFrame = qel::engine().frameCount();
    auto texture = std::make_shared<qel::Texture>();
    bool loaded = file && qel::ImageCache::load(*file, *texture);
    if (!loaded) {
        std::shared_ptr<qel::HttpRequest> request = qel::Http::getRemote(switchurl);
        qel::HttpRequest* www = request.get();
        qel::WaitUntil finished{[www] { return www->isDone(); }};
        co_await finished;
        loaded = www->error().empty() && texture->loadImage(www->bytes());
        std::string error;
        if (loaded && file && !qel::Files::writeBytes(*file, www->bytes(), &error))
            qel::Log::write("icon not cached: " + error);
    }
    if (!loaded) {
        // Another app at once; the failed request itself is the only pause. A failure that took no
        // frame at all waits for one, so that the draws never call each other without end.
        if (qel::engine().frameCount() == startFrame) {
            qel::NextFrame next;
            co_await next;
        }
        ManageswitchController();
        co_return;
    }
    if (image()) {
        switchtempaddsprite = spriteOf(std::move(texture));
        if (auto* childImage = child ? child->getComponent<qel::Image>() : nullptr) {
            childImage->sprite = switchtempaddsprite;
            childImage->setEnabled(true);
        }
    }
    // Must be set before the call below, because switchicontransitionmanager would otherwise only
    // mark the switch as waiting again.
    isNicon = true;
    if (isTransicon) switchicontransitionmanager();
}

// Called by the timer and by a finished load. Icon at 3 seconds, timer at 4: the slide starts at
// 4. Timer at 4, icon at 5: the first call sets isTransicon and the load makes the second call at
// 5.
void MiniADdIcon_script::switchicontransitionmanager() {
    if (!switchadicon) return;
    if (!isNicon) {
        isTransicon = true;
        return;
    }
    checktransition = true;
    startTime = qel::engine().realTime();
    isTransicon = false;
    journeyLength = (endMarker - startMarker).length();
}

void MiniADdIcon_script::advanceSlide() {
    // A strip of no width has nowhere to slide: the switch completes at once.
    const double t = journeyLength > 0 ? (qel::engine().realTime() - startTime) * speed / journeyLength : 2.0;
    const float k = static_cast<float>(std::min(t, 1.0));
    setLocalPosition(startMarker + (endMarker - startMarker) * k);
    if (t <= 1) return;
    checktransition = false;
    // The jump back and the change of sprite happen in the same pass, so the strip seems to stay
    // where the child had arrived. The sprite is taken before rearrange, which starts the load
    // that will replace the child's.
    setLocalPosition(startMarker);
    if (auto* img = image()) {
        const auto* childImage = child ? child->getComponent<qel::Image>() : nullptr;
        if (childImage) img->sprite = childImage->sprite;
    }
    rearrange();
}

// Moves the tap target to the new app only now; a tap during the slide still opens the previous
// one.
void MiniADdIcon_script::rearrange() {
    tempaddpackage = switchtempaddpackage;
    miniicon_url = storeLink(tempaddpackage);
    // Has to be cleared before ManageswitchController is called, which returns at once while it is
    // set.
    isNicon = false;
    if (HalvornAds::isBackFilledEnabled) {
        int entries = 0;
        if (qel::Platform::isAndroid()) {
            for (const std::string& e : HalvornAds::arlist) entries += e.find(tempaddpackage) != std::string::npos;
        } else {
            for (const auto& e : HalvornAds::arrpackages) entries += e && e->find(tempaddpackage) != std::string::npos;
        }
        // An app named by three entries stays for 6 seconds before its switch is due. With no
        // match the delay is 0, and the switch then waits only for the next icon.
        startRoutine(afterRealSeconds(kSwitchSecondsPerEntry * entries, &MiniADdIcon_script::switchicontransitionmanager));
    }
    ManageswitchController();
}

// Deactivation ends waiting routines, so their work is started anew here. With the next icon
// loaded, the slide begins from the start marker with a fresh start time; otherwise the state goes
// back to an undrawn entry and onGUI draws another app. Before the first draw is resolved there is
// nothing to restore.
void MiniADdIcon_script::onEnable() {
    if (!HalvornAds::isBackFilledEnabled || !listUsable()) {
        gameObject().setActive(false);
        return;
    }
    if (!checkurl) return;
    if (isNicon && HalvornAds::isBackFilledEnabled) {
        switchicontransitionmanager();
        return;
    }
    hide();
    checkurl = false;
    tempurl.clear();
}

void MiniADdIcon_script::OnMiniaddicon() {
    if (!miniicon_url.empty()) qel::UriOpener::open(miniicon_url);
}

void MiniADdIcon_script::OnCrossbtn() {
    // A second tap on a strip that is already closed must not schedule another reactivation.
    if (!gameObject().activeSelf()) return;
    gameObject().setActive(false);
    invoke("reactivate", kClosedSeconds, [this] { gameObject().setActive(true); });
}
