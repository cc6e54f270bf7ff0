#pragma once
// Fixture of the game tests: a clean app run with the game's build list, an in-memory settings store,
// and helpers to open screens, tap buttons, and read back ad requests and analytics from the timeline.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GlobalScripts.h"
#include "platform/android/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timeline.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "scenes/BuildList.h"
#include "tests/support/EngineHarness.h"

namespace gametest {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        qel::Settings::setStore(nullptr);
        qel::Platform::setKind(qel::PlatformKind::Android);
        scenes::registerBuildList(harness.engine().scenes());
    }

    void open(const char* scene) {
        harness.engine().scenes().loadScene(scene);
        harness.frame();
    }
    // Opens the play screen at `level` (stored "CurrentLevel") with level index `index`, and presses Play.
    void play(int level, int index) {
        qel::Settings::SetInt("CurrentLevel", level);
        GlobalScripts::CurrLevelIndex = index;
        open("Game_Scene");
        harness.runFor(0.6);
        ASSERT_TRUE(tap("PlayButton"));
    }
    bool tap(const char* name) {
        const bool ok = qel::Ui::tap(name);
        harness.frame();
        return ok;
    }
    bool active(const char* name) const { return qel::engine().find(name) != nullptr; }
    std::string activeScene() const {
        qel::Scene* s = qel::engine().scenes().activeScene();
        return s ? s->name() : "";
    }

    std::size_t mark() const { return qel::Timeline::global().events().size(); }
    // Interstitial requests the delayed ad call carried out since `from` ("SELECTION", "GP", "EXIT").
    std::vector<std::string> adRequests(std::size_t from = 0) const {
        static const std::string prefix = "*************Load_Instertitial from Helper  ";
        std::vector<std::string> out;
        const auto& ev = qel::Timeline::global().events();
        for (std::size_t i = from; i < ev.size(); ++i) {
            if (ev[i].kind != "log") continue;
            const std::string t = ev[i].str("text");
            if (t.rfind(prefix, 0) == 0) out.push_back(t.substr(prefix.size(), t.find(' ', prefix.size()) - prefix.size()));
        }
        return out;
    }
    std::size_t flurry(const std::string& name, std::size_t from = 0) const { return countKind("analytics", "name", name, from); }
    std::size_t logged(const std::string& text, std::size_t from = 0) const { return countKind("log", "text", text, from); }
    std::size_t sceneLoads(const std::string& name, std::size_t from = 0) const { return countKind("scene", "name", name, from); }

    qeltest::EngineHarness harness;

private:
    std::size_t countKind(const char* kind, const char* field, const std::string& value, std::size_t from) const {
        std::size_t n = 0;
        const auto& ev = qel::Timeline::global().events();
        for (std::size_t i = from; i < ev.size(); ++i) n += ev[i].kind == kind && ev[i].str(field) == value;
        return n;
    }
};

}  // namespace gametest
