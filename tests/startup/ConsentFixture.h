#pragma once
// Fixture of the consent and privacy tests: a clean app run with the consent scene at build index 0, a
// stand-in splash at 1, a main menu at 4 holding the SDK's menu panels and a stand-in level selection at 5, an asset folder of its own holding the default variant's
// pictures and its encrypted privacy text, an emulated Android device and an in-memory settings store
// that outlives app runs, as the device's store does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneWidgets.h"
#include "platform/ui/Ui.h"
#include "sdk/AGameUtils.h"
#include "sdk/GameIdentity.h"
#include "sdk/StringCipher.h"
#include "startup/ConsentScene.h"
#include "startup/MainMenuPanels.h"
#include "startup/StreamingAssets.h"
#include "tests/support/EngineHarness.h"

namespace consenttest {

inline const std::string kPrefix = QEL_GAME_ID;
inline const std::string kSources = std::string(QEL_SOURCE_DIR) + "/assets";
// The pictures as the build renders them, already prefixed.
inline const std::string kBuiltAssets = std::string(QEL_BINARY_DIR) + "/assets";

class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = std::filesystem::path(harness.privateRoot()).parent_path() /
                  ("qel-consent-assets-" + std::filesystem::path(harness.privateRoot()).filename().string());
        std::filesystem::create_directories(assets_);
        qel::Files::setAssetRoot(assets_.string());
        GameIdentity::setGameId(kPrefix);
        qel::Settings::setStore(nullptr);
        // What the first scene of every run stores; menus opened directly find it too.
        qel::Settings::SetString("GameId", kPrefix);
        qel::Platform::setKind(qel::PlatformKind::Android);
        for (const char* name : {"ConsentS1.jpg", "ConsentS2.jpg", "PrivacyPanel.jpg", "WithDrawpanel.jpg"})
            std::filesystem::copy_file(kBuiltAssets + "/" + kPrefix + name, assets_ / (kPrefix + name));
        const std::string privacy = qel::Files::readText(kSources + "/UserContent.txt").value();
        writeAsset("UserContent.txt", EncryptStringSample::StringCipher::Encrypt(privacy, AGameUtils::Cipher_Passwords));
        registerScenes();
    }

    void TearDown() override {
        qel::Platform::setKind(qel::PlatformKind::Android);
        qel::Settings::setStore(nullptr);
        qel::Files::setAssetRoot("assets");
        std::error_code ignored;
        std::filesystem::remove_all(assets_, ignored);
    }

    void registerScenes() {
        qel::SceneManager& scenes = harness.engine().scenes();
        scenes.clearBuildList();
        scenes::registerConsentScene(scenes);
        scenes.registerScene(1, "Splash", [] { qel::engine().create("SplashStandIn"); });
        scenes.registerScene(4, "Main_Scene", [] { scenes::buildMainMenuPanels(qel::SceneWidgets::canvas("Canvas")); });
        scenes.registerScene(5, "LevelSelection", [] { qel::engine().create("LevelSelectionStandIn"); });
    }

    // A later launch of the app: statics and the timeline start afresh, stored settings stay.
    void newAppRun() {
        harness.engine().newRun();
        qel::Http::setTransport(
            std::make_unique<qel::SimulatedTransport>([] { return qel::Engine::instance().realTime(); }));
        registerScenes();
    }

    void writeAsset(const std::string& name, const std::string& content) {
        std::ofstream out(assets_ / (kPrefix + name), std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << name;
    }
    void removeAsset(const std::string& name) { std::filesystem::remove(assets_ / (kPrefix + name)); }

    // Loads a scene and runs long enough for its asset fetches to finish.
    void open(int buildIndex) {
        harness.engine().scenes().loadScene(buildIndex);
        harness.runFor(0.5);
    }
    void open(const char* name) {
        harness.engine().scenes().loadScene(name);
        harness.runFor(0.5);
    }
    bool tap(const char* name) {
        const bool ok = qel::Ui::tap(name);
        harness.frame();
        return ok;
    }

    qel::GameObject* object(const char* name) const { return qel::engine().findIncludingInactive(name); }
    bool shown(const char* name) const {
        const qel::GameObject* o = object(name);
        return o && o->activeInHierarchy();
    }
    bool hasPicture(const char* name) const {
        const qel::GameObject* o = object(name);
        const auto* image = o ? o->getComponent<qel::Image>() : nullptr;
        return image && image->enabled() && image->sprite.has_value();
    }
    std::string activeScene() const {
        const qel::Scene* s = qel::engine().scenes().activeScene();
        return s ? s->name() : "";
    }
    const qel::Timeline& timeline() const { return harness.timeline(); }
    std::size_t loads(int index) const {
        const std::string i = std::to_string(index);
        return timeline().count("scene", {{"op", "load"}, {"index", i}});
    }
    bool logged(const std::string& line) const { return timeline().count("log", {{"text", line}}) > 0; }
    std::size_t gets(const std::string& url) const { return timeline().count("http", {{"url", url}, {"op", "get"}}); }
    std::string assetUrl(const char* name) const { return StreamingAssets::url(name).value(); }

    qeltest::EngineHarness harness;
    std::filesystem::path assets_;
};

}  // namespace consenttest
