#include "inhouse/FuLLInster_ImageSaver.h"

#include <memory>

#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/image/ImageCache.h"
#include "sdk/HalvornAds.h"

using QelAdSdk::HalvornAds;

FuLLInster_ImageSaver* FuLLInster_ImageSaver::instance = nullptr;
QEL_REGISTER_STATIC_RESET(FuLLInster_ImageSaver::resetStatics);

namespace {
constexpr const char* kSuffix = "%fullinster";
}

std::optional<std::string> FuLLInster_ImageSaver::cachePath(const std::string& package) {
    return qel::Files::privatePath(package + kSuffix + ".png");
}

void FuLLInster_ImageSaver::awake() {
    instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void FuLLInster_ImageSaver::start() {
    is_firstAvailable = false;
    is_iterationdone = false;
    load_fullinsterimage();
}

void FuLLInster_ImageSaver::onDestroy() {
    if (instance == this) instance = nullptr;
}

void FuLLInster_ImageSaver::load_fullinsterimage() {
    if (!qel::Platform::isAndroid()) return;
    const auto& list = HalvornAds::arlistfullinster;
    if (!HalvornAds::isBackFilledEnabled || list.empty() || fetching_) return;
    if (iterateicon < static_cast<int>(list.size())) {
        url = list[static_cast<std::size_t>(iterateicon)];
        tempaddpackage = HalvornAds::GetProductName(url);
        startRoutine(fetch());
    } else {
        is_iterationdone = true;
    }
}

qel::Routine FuLLInster_ImageSaver::fetch() {
    fetching_ = true;
    // A package name from the configuration may only name a file in private storage.
    const std::optional<std::string> file = cachePath(tempaddpackage.value_or(""));
    if (!file) {
        qel::Log::warning("full-screen image not cached: no file name for " + url);
        fetching_ = false;
        co_return;
    }
    if (!qel::Files::exists(*file)) {
        // The address comes from a document: only http and https go out.
        std::shared_ptr<qel::HttpRequest> request = qel::Http::getRemote(url);
        qel::HttpRequest* www = request.get();
        qel::WaitUntil finished{[www] { return www->isDone(); }};
        co_await finished;
        if (!www->error().empty()) {
            qel::Log::write("Internet not connected-- couldnot find icon");
            fetching_ = false;
            co_return;
        }
        // Bytes that are no picture, or a file that could not be written, are not in the cache (a cached
        // file is never fetched again): the chain ends as after a failed download.
        std::string error;
        if (!qel::ImageCache::store(*file, www->bytes(), &error)) {
            qel::Log::warning("full-screen image not cached: " + error);
            fetching_ = false;
            co_return;
        }
    }
    if (iterateicon == 0) is_firstAvailable = true;
    ++iterateicon;
    fetching_ = false;
    load_fullinsterimage();
}
