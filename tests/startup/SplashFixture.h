#pragma once
// Fixture of the launch tests: a clean app run with the splash scene at build index 1, the in-house
// scenes, a stand-in main menu at index 4, an asset folder of its own holding the default variant's files encrypted (or
// replaced by a test), an emulated Android device, and the account and global documents served where
// the local document says.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "inhouse/FuLLInster_ImageSaver.h"
#include "inhouse/InhouseScenes.h"
#include "platform/ads/AdSandbox.h"
#include "platform/android/DialogPopup.h"
#include "platform/android/PackageManager.h"
#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/image/Texture.h"
#include "platform/net/Reachability.h"
#include "platform/settings/Settings.h"
#include "sdk/AGameUtils.h"
#include "sdk/GameIdentity.h"
#include "sdk/HalvornAds.h"
#include "sdk/StringCipher.h"
#include "startup/Merrowlocal.h"
#include "startup/SplashScene.h"
#include "tests/support/EngineHarness.h"

namespace launchtest {

using Attributes = std::map<std::string, std::string>;

inline const std::string kSources = std::string(QEL_SOURCE_DIR) + "/assets";
inline const std::string kPrefix = QEL_GAME_ID;

inline std::string readSource(const std::string& name) { return qel::Files::readText(kSources + "/" + name).value(); }

// The plain document `name` with attributes of its IDs element replaced, added or (empty value) removed.
inline std::string documentWith(const std::string& name, const Attributes& changes) {
    pugi::xml_document doc;
    const std::string text = readSource(name);
    doc.load_buffer(text.data(), text.size());
    pugi::xml_node ids = doc.document_element().child("IDs");
    for (const auto& [key, value] : changes) {
        if (value.empty()) {
            ids.remove_attribute(key.c_str());
        } else {
            pugi::xml_attribute a = ids.attribute(key.c_str());
            (a ? a : ids.append_attribute(key.c_str())).set_value(value.c_str());
        }
    }
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
    } writer;
    doc.save(writer);
    return writer.out;
}

inline std::string encrypted(const std::string& plain) {
    return EncryptStringSample::StringCipher::Encrypt(plain, AGameUtils::Cipher_Passwords);
}

inline std::string attributeOf(const std::string& name, const char* attribute) {
    pugi::xml_document doc;
    const std::string text = readSource(name);
    doc.load_buffer(text.data(), text.size());
    return doc.document_element().child("IDs").attribute(attribute).as_string();
}

// A small PNG, as the icon servers answer.
inline std::string iconPng() {
    qel::Texture icon(8, 8);
    icon.fill({40, 160, 220, 255});
    const auto png = icon.encodeToPNG();
    return std::string(png.begin(), png.end());
}

inline const std::string kAccountUrl = attributeOf("UserDetails.xml", "AUR");
inline const std::string kGlobalUrl = attributeOf("UserDetails.xml", "UR");

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = std::filesystem::path(harness.privateRoot()).parent_path() /
                  ("qel-assets-" + std::filesystem::path(harness.privateRoot()).filename().string());
        std::filesystem::create_directories(assets_);
        qel::Files::setAssetRoot(assets_.string());
        GameIdentity::setGameId(kPrefix);
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        qel::PackageManager::setInstalled({});
        qel::Reachability::setOverride(qel::NetworkReachability::ReachableViaLocalAreaNetwork);
        qel::DialogPopup::setAnswerProvider({});

        writeAsset("UserDetails.xml", encrypted(readSource("UserDetails.xml")));
        writeAsset("LoadText.txt", encrypted(readSource("LoadText.txt")));
        writeAsset("UserContent.txt", encrypted(readSource("UserContent.txt")));
        copyAsset("Disclaimer.png");
        copyAsset("UserSplash.jpg");

        qel::SceneManager& scenes = harness.engine().scenes();
        scenes::registerSplashScene(scenes);
        scenes::registerInhouseScenes(scenes);
        scenes.registerScene(4, "Main_Scene", [] { qel::engine().create("MainMenuStandIn"); });
    }

    void TearDown() override {
        qel::DialogPopup::setAnswerProvider({});
        qel::Reachability::clearOverride();
        qel::Platform::setKind(qel::PlatformKind::Android);
        qel::Settings::setStore(nullptr);
        qel::Files::setAssetRoot("assets");
        std::error_code ignored;
        std::filesystem::remove_all(assets_, ignored);
    }

    // The app may not write into its asset folder; the fixture lays it out directly.
    void writeAsset(const std::string& name, const std::string& content) {
        std::ofstream out(assets_ / (kPrefix + name), std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << name;
    }
    void copyAsset(const std::string& name) {
        std::filesystem::copy_file(kSources + "/" + name, assets_ / (kPrefix + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The splash's native ad never fills, so its panel leaves the hand-over timer alone.
    static void nativeAdsFail() {
        qel::AdPlan p;
        p.fillProbability = 0;
        qel::AdSandbox::setPlan("fb", "native", p);
    }

    // Both documents served, the probe page and the icons answering; `global` changes attributes of the global one.
    void serveNetwork(const Attributes& global = {}) {
        harness.http().addBody(kAccountUrl, encrypted(readSource("server/AccountDetails.xml")), 0.3);
        harness.http().addBody(kGlobalUrl, encrypted(documentWith("server/GlobalDetails.xml", global)), 0.3);
        harness.http().addBody(Merrowlocal::NetProbeURL, "ok", 0.1);
        for (char c = 'A'; c <= 'J'; ++c) {
            const std::string location = attributeOf("server/AccountDetails.xml", (std::string("Package") + c).c_str());
            harness.http().addBody(location, iconPng(), 0.1);
        }
    }

    // The full-screen image the documents name, as an earlier run of the install cached it.
    void cacheFullScreenImage() {
        const std::string location = attributeOf("server/GlobalDetails.xml", "FullInsterUR_A");
        const auto bytes = qel::Files::readBytes(kSources + "/server/" + location.substr(location.rfind('/') + 1));
        ASSERT_TRUE(bytes);
        const auto file = FuLLInster_ImageSaver::cachePath(*QelAdSdk::HalvornAds::GetProductName(location));
        ASSERT_TRUE(file && qel::Files::writeBytes(*file, *bytes));
    }
    std::size_t fullScreenOpenings() const {
        return timeline().count("scene", {{"op", "load_additive"}, {"index", "3"}});
    }

    void startSplash() { harness.engine().scenes().loadScene(scenes::kSplashScene); }

    const qel::Timeline& timeline() const { return harness.timeline(); }
    bool logged(const std::string& line) const {
        auto lines = timeline().logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Real time at which `line` was first logged.
    std::optional<double> loggedAt(const std::string& line) const {
        for (const auto* e : timeline().find("log", {{"text", line}})) return e->at.rt;
        return std::nullopt;
    }
    std::optional<double> mainMenuLoadedAt() const {
        for (const auto* e : timeline().find("scene", {{"op", "load"}, {"index", "4"}})) return e->at.rt;
        return std::nullopt;
    }
    std::size_t gets(const std::string& url) const { return timeline().count("http", {{"url", url}, {"op", "get"}}); }
    qel::GameObject* object(const char* name) const { return qel::Engine::instance().findIncludingInactive(name); }

    qeltest::EngineHarness harness;
    std::filesystem::path assets_;
};

}  // namespace launchtest
