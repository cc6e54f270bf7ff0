#pragma once
// Fixture of the cross-promotion tests: a clean app run on the emulated phone with back-fill on, the
// reference GIFs of the test data served at web addresses, and read-backs of what was stored and shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/image/Texture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectLayout.h"
#include "promo/MyGifHandler.h"
#include "promo/MyGifImage.h"
#include "sdk/HalvornAds.h"
#include "tests/platform/gif/GifTestImages.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TimelineQueries.h"

namespace promotest {

using QelAdSdk::HalvornAds;
using qeltest::countOf;
using qeltest::logLines;
using Events = std::vector<qel::TimelineEvent>;

inline const std::string kGifHost = "https://cdn.example/gif/";

class PromoTest : public ::testing::Test {
protected:
    qeltest::EngineHarness harness{60, 7};

    void SetUp() override { startRun(); }

    void startRun() {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        HalvornAds::isBackFilledEnabled = true;
    }

    // A new app run over the same private storage, with a network that answers nothing.
    void newRunKeepingStorage() {
        harness.engine().newRun(8);
        qel::Files::setPrivateRoot(harness.privateRoot());
        // This transport has had no body added, so a GIF shown after this point has to come from
        // private storage. The clock is passed as a function, so it is read at each call.
        qel::Http::setTransport(std::make_unique<qel::SimulatedTransport>([] { return qel::engine().realTime(); }));
        startRun();
    }

    // A new app run over the same private storage whose network answers what the test serves again.
    void newRunServing() {
        harness.newRun(8);
        qel::Files::setPrivateRoot(harness.privateRoot());
        startRun();
    }

    // The reference GIF `name` of the test data at kGifHost + package + ".gif".
    std::string serveGif(const std::string& name, const std::string& package, double latency = 0.3) {
        const std::string url = kGifHost + package + ".gif";
        harness.http().addBody(url, qel::test::readGifData(name + "/" + name + ".gif"), latency);
        return url;
    }

    MyGifHandler& makeHandler(std::vector<std::string> list) {
        // The list is set before the component exists, so the handler finds it from its first call
        // on. The return statement needs the instance to be set by the time addComponent returns.
        HalvornAds::arlistgif = std::move(list);
        harness.engine().create("GifHandler").addComponent<MyGifHandler>();
        return *MyGifHandler::instance;
    }

    bool runUntilLoaded(std::size_t count, double maxSeconds = 10) {
        return harness.runUntil([count] { return MyGifHandler::loadedCount() >= count; }, maxSeconds);
    }

    // A GIF display widget in a 600 x 500 rectangle.
    MyGifImage& makeWidget(const std::string& name = "GifWidget") {
        auto& o = harness.engine().create(name);
        o.addComponent<qel::RectLayout>().place(qel::Anchor::TopLeft, {0, 0, 600, 500});
        // Added before MyGifImage, so the layout and the image are already there when it is
        // attached.
        o.addComponent<qel::RawImage>();
        return o.addComponent<MyGifImage>();
    }

    std::string privateFile(const std::string& name) const { return harness.privateRoot() + "/" + name; }

    static qel::Texture decodeFile(const std::string& path) {
        qel::Texture t;
        auto bytes = qel::Files::readBytes(path);
        // A missing file is reported without touching the empty bytes. ADD_FAILURE does not stop
        // the test, so the caller gets an unloaded texture.
        if (!bytes || !t.loadImage(*bytes)) ADD_FAILURE() << "cannot decode " << path;
        return t;
    }
    static qel::Texture referenceFrame(const std::string& name, std::size_t i) {
        qel::Texture t;
        if (!t.loadImage(qel::test::readGifData(name + "/frame_" + std::to_string(i) + ".png"))) ADD_FAILURE();
        return t;
    }

    // The mark is an event count used as an index, so it holds only while the timeline is not
    // cleared.
    std::size_t mark() const { return harness.timeline().events().size(); }
    Events since(std::size_t from) const {
        const auto& all = harness.timeline().events();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
    static std::vector<std::string> httpGets(const Events& events) {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == "http" && e.str("op") == "get") out.push_back(e.str("url"));
        return out;
    }
};

}  // namespace promotest
