/*
 * Fills the in-memory GIF collection from the configured list and hands random entries to widgets.
 * LoadNSaveAll walks the list and starts a routine for a GIF not yet in memory, either a storage
 * load or a download. Each of the two kinds has a slot flag, which the starter sets and the
 * started routine clears when it ends. A damaged stored set is removed and goes through the
 * download slot. A widget that asked too early is remembered and served as soon as a load has
 * finished.
 */
#include "promo/MyGifHandler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"
#include "platform/files/Files.h"
#include "platform/gif/GifDecoder.h"
#include "platform/http/Http.h"
#include "promo/MyGifImage.h"
#include "sdk/HalvornAds.h"
#include "startup/StreamingAssets.h"

using QelAdSdk::HalvornAds;

MyGifHandler* MyGifHandler::instance = nullptr;
QEL_REGISTER_STATIC_RESET(MyGifHandler::resetStatics);

namespace {

bool isWebAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

void MyGifHandler::awake() {
    instance = this;
    LastGifCalledForDisplay = nullptr;
    // Keeps the object across scene changes, so loaded GIFs and running loads outlive the scene
    // that created them.
    qel::engine().dontDestroyOnLoad(gameObject());
}

// The list is passed by value: the loader walks its own copy over many frames and is not disturbed
// if arlistgif changes meanwhile.
void MyGifHandler::start() { startRoutine(LoadNSaveAll(HalvornAds::arlistgif)); }

// Deactivation ends the loads in progress: their slots must not stay taken.
void MyGifHandler::onDisable() {
    IsLoadingAnyFromPersistance = false;
    IsLoadingAnyFromOuterSpace = false;
}

void MyGifHandler::onDestroy() {
    // A handler that awoke later has taken over instance, and destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

std::shared_ptr<MyGifManager> MyGifHandler::GetRandomGif() {
    if (Gifs.allGifs.empty()) return nullptr;
    const int i = qel::Random::range(0, static_cast<int>(Gifs.allGifs.size()));
    return Gifs.allGifs[static_cast<std::size_t>(i)];
}

// Remembers one widget only: a later request made while the collection is empty replaces the
// earlier one. A widget that gets a GIF at once is not remembered.
std::shared_ptr<MyGifManager> MyGifHandler::GetRandomGif(MyGifImage* widget) {
    if (Gifs.allGifs.empty()) {
        LastGifCalledForDisplay = widget;
        return nullptr;
    }
    return GetRandomGif();
}

bool MyGifHandler::ExistInPersistantData(std::string_view name) const { return MyGifs::isStored(name); }

void MyGifHandler::serveWaitingWidget() {
    MyGifImage* widget = LastGifCalledForDisplay;
    // An inactive widget stays remembered and is tried again at the next call.
    if (!widget || !widget->gameObject().activeInHierarchy() || Gifs.allGifs.empty()) return;
    // Served once: asking again every step would restart and reshuffle what the player is watching.
    LastGifCalledForDisplay = nullptr;
    widget->DisplayMyGif(GetRandomGif());
}

// The index moves on only when an entry is skipped or handed to a routine; a busy slot means one
// frame of waiting and another look at the same entry. With A and B stored and C not, B waits
// until A has been read, while C can start downloading as B is still being read.
qel::Routine MyGifHandler::LoadNSaveAll(std::vector<std::string> listOfAll) {
    std::size_t index = 0;
    while (index < listOfAll.size()) {
        const std::string url = listOfAll[index];
        const auto name = HalvornAds::GetProductName(url);
        serveWaitingWidget();
        if (!name) {
            // No package name: nothing to key the GIF by, in memory or in storage.
            qel::Log::write("Gif skipped: no package name in " + url);
            ++index;
            continue;
        }
        if (ExistInArray(*name)) {
            ++index;
            qel::NextFrame next;
            co_await next;
            continue;
        }
        if (ExistInPersistantData(*name)) {
            if (IsLoadingAnyFromPersistance) {
                qel::NextFrame next;
                co_await next;
                continue;
            }
            // Taken before the routine starts, because the loop goes on without waiting for it and
            // the next stored entry must find the slot busy.
            IsLoadingAnyFromPersistance = true;
            startRoutine(SaveInListFromPersistantData(*name));
            ++index;
            continue;
        }
        if (IsLoadingAnyFromOuterSpace) {
            qel::NextFrame next;
            co_await next;
            continue;
        }
        qel::Log::write("get call from outer space");
        IsLoadingAnyFromOuterSpace = true;
        startRoutine(GetFromOuterSpace(url));
        ++index;
    }
}

// Expects the caller to have set the download slot and clears it on every way out. An exit that
// left it set would keep LoadNSaveAll and downloadWhenFree waiting without end.
qel::Routine MyGifHandler::GetFromOuterSpace(std::string url) {
    if (url.empty()) {
        qel::Log::write("URL is nothing.");
        IsLoadingAnyFromOuterSpace = false;
        co_return;
    }
    std::string location = url;
    if (!isWebAddress(url)) {
        // Any other text names a file of the app's own read-only data folder.
        const auto path = qel::Files::assetPath(url);
        if (!path) {
            qel::Log::write("File load error.\nnot a file of the asset folder: " + url);
            IsLoadingAnyFromOuterSpace = false;
            co_return;
        }
        location = StreamingAssets::fileUrl(*path);
    }
    std::shared_ptr<qel::HttpRequest> request = qel::Http::get(location);
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    if (!www->error().empty()) {
        qel::Log::write("File load error.\n" + www->error());
        IsLoadingAnyFromOuterSpace = false;
        co_return;
    }
    std::string error;
    qel::GifDecoder::Options options;
    options.filterMode = qel::FilterMode::Point;
    options.wrapMode = qel::WrapMode::Clamp;
    auto animation = qel::GifDecoder::decode(std::span<const std::uint8_t>(www->bytes()), error, options);
    const auto name = HalvornAds::GetProductName(url);
    // The name is looked up again because this routine can be started directly with an address
    // that LoadNSaveAll would have skipped.
    if (!animation || !name) {
        qel::Log::write("Gif texture get error.");
    } else {
        std::vector<MyGifFrame> frames;
        frames.reserve(animation->frames.size());
        for (qel::GifFrame& f : animation->frames) {
            f.texture.filterMode = options.filterMode;
            f.texture.wrapMode = options.wrapMode;
            frames.push_back({std::make_shared<qel::Texture>(std::move(f.texture)), f.delay});
        }
        // Read before the call below, which moves the frames away.
        const int count = static_cast<int>(frames.size());
        // The number of frames is passed as the loop count. The stored metadata writes that value
        // on its third line, and parseMetadata reads the line as the frame count, so the two must
        // agree.
        Gifs.AddGif(*name, 0, std::move(frames), count, animation->width, animation->height);
        qel::Log::write("Gif stored: " + *name);
        serveWaitingWidget();
    }
    IsLoadingAnyFromOuterSpace = false;
}

// Reads one frame per display frame, so a stored GIF of 40 frames takes about 40 display frames
// and does not stall a single one. The GIF joins the collection only when complete; one unreadable
// frame discards the frames read so far.
qel::Routine MyGifHandler::SaveInListFromPersistantData(std::string name) {
    const auto meta = MyGifs::readMetadata(name);
    if (!meta) {
        // Metadata that has disappeared since the loader's check is not treated as damage; only a
        // set still present is removed and fetched again.
        if (ExistInPersistantData(name)) fetchAgain(name, "damaged metadata");
        IsLoadingAnyFromPersistance = false;
        co_return;
    }
    std::vector<MyGifFrame> frames;
    for (std::size_t i = 0; i < static_cast<std::size_t>(meta->frameCount); ++i) {
        auto frame = MyGifs::readFrame(name, i, *meta);
        if (!frame) {
            fetchAgain(name, "damaged frame " + std::to_string(i));
            IsLoadingAnyFromPersistance = false;
            co_return;
        }
        frames.push_back(std::move(*frame));
        qel::NextFrame next;
        co_await next;
    }
    // Read back from storage: appended as it is, not stored again.
    auto gif = std::make_shared<MyGifManager>();
    gif->Name = meta->name;
    gif->ID = meta->id;
    gif->MyGif = std::move(frames);
    gif->LoopCount = meta->frameCount;
    gif->Width = meta->width;
    gif->Height = meta->height;
    qel::Log::write("Gif loaded from storage: " + gif->Name);
    Gifs.allGifs.push_back(std::move(gif));
    IsLoadingAnyFromPersistance = false;
    serveWaitingWidget();
}

void MyGifHandler::fetchAgain(const std::string& name, const std::string& why) {
    qel::Log::warning("Gif not loaded: " + why + " of " + name + "; its stored files are removed and it is fetched again");
    // Removal comes first because MyGifManager::save leaves a set alone while its metadata file
    // exists; the new download would otherwise not be stored.
    MyGifs::removeStored(name);
    for (const std::string& url : HalvornAds::arlistgif) {
        // The first listed address with this package name is used. If the list has none, the GIF
        // is not fetched.
        if (HalvornAds::GetProductName(url) != name) continue;
        startRoutine(downloadWhenFree(url));
        return;
    }
}

qel::Routine MyGifHandler::downloadWhenFree(std::string url) {
    qel::WaitWhile busy{[this] { return IsLoadingAnyFromOuterSpace; }};
    co_await busy;
    // Nothing waits between the end of the wait above and this line, so LoadNSaveAll cannot take
    // the slot in between.
    IsLoadingAnyFromOuterSpace = true;
    startRoutine(GetFromOuterSpace(std::move(url)));
}
