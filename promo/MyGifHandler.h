#pragma once
// The long-lived entry point of the GIF cache: loads every GIF the configuration lists, from private
// storage when a copy is there, else by download and decoding, one storage load and one download at a
// time (the loader polls the two slots once per frame), and hands out random GIFs to display widgets.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "promo/MyGifs.h"

class MyGifImage;

class MyGifHandler : public qel::Component {
public:
    static MyGifHandler* instance;

    bool IsLoadingAnyFromPersistance = false;
    bool IsLoadingAnyFromOuterSpace = false;
    MyGifs Gifs;
    // A widget that asked while the collection was empty; served once a GIF is in memory.
    MyGifImage* LastGifCalledForDisplay = nullptr;

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    std::shared_ptr<MyGifManager> GetRandomGif();
    std::shared_ptr<MyGifManager> GetRandomGif(MyGifImage* widget);
    bool IsEmpty() const { return Gifs.allGifs.empty(); }
    bool ExistInArray(std::string_view name) const { return Gifs.find(name) != nullptr; }
    bool ExistInPersistantData(std::string_view name) const;
    bool Exist(std::string_view name) const { return ExistInArray(name) || ExistInPersistantData(name); }
    std::shared_ptr<MyGifManager> GetFromArray(std::string_view name) const { return Gifs.find(name); }

    // Waiting routines (started on this component).
    qel::Routine LoadNSaveAll(std::vector<std::string> listOfAll);
    qel::Routine GetFromOuterSpace(std::string url);
    qel::Routine SaveInListFromPersistantData(std::string name);

    // GIFs loaded into memory; 0 when no cache exists.
    static std::size_t loadedCount() { return instance ? instance->Gifs.allGifs.size() : 0; }

    static void resetStatics() { instance = nullptr; }

private:
    // Gives the waiting widget a random GIF when it is active and one is there.
    void serveWaitingWidget();
    // A stored set that cannot be loaded would fail the same way at every start: it is removed and the
    // GIF of that name is downloaded again (in the download slot, after the one running).
    void fetchAgain(const std::string& name, const std::string& why);
    qel::Routine downloadWhenFree(std::string url);
};
