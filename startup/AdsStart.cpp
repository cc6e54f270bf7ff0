/*
 * Puts SDK values into one text widget at the press of a button, and for some of them opens the
 * matching store page as well. The value buttons go through show, which does nothing without a
 * widget, so logging and page opening work even when none is assigned. Starting the panel also
 * reports two analytics events and hides the main menu's banner if its manager exists.
 */
#include "startup/AdsStart.h"

#include "mediation/AdsManagerMainMenu.h"
#include "platform/analytics/FacebookSdk.h"
#include "platform/analytics/Flurry.h"
#include "platform/android/Platform.h"
#include "platform/android/UriOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/FullScreenMovie.h"
#include "platform/ui/Text.h"
#include "sdk/AGameUtils.h"
#include "sdk/HalvornAds.h"
#include "startup/StoreWebPages.h"

using QelAdSdk::HalvornAds;

void AdsStart::start() {
    if (qel::FacebookSdk::IsInitialized()) qel::FacebookSdk::LogAppEvent("Level-1", 1.0);
    qel::Flurry::LogEvent("Level Fail");
    if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->hidebanner();
    show(AGameUtils::PRODUCT_NAME);
}

void AdsStart::show(std::string_view text) {
    if (maintext) maintext->text = std::string(text);
}

void AdsStart::showproductname() { show(AGameUtils::PRODUCT_NAME); }

void AdsStart::showbundleid() { show(qel::Platform::applicationIdentifier()); }

void AdsStart::showpublisher() {
    show(AGameUtils::MORE_APPS_DN);
    qel::UriOpener::open(StoreWebPages::developerPage(AGameUtils::MORE_APPS_DN));
}

void AdsStart::showglobalurl() { show(HalvornAds::UR); }

void AdsStart::printpackages() {
    // On Android the package array is never filled: nothing to show and no page to open.
    const std::string value = HalvornAds::getaddsurlpackage().value_or("");
    qel::Log::write("print" + value);
    show(value);
    if (!value.empty()) qel::UriOpener::open(StoreWebPages::appPage(packageOf(value)));
}

// "ads/com.some.game.png" gives "com.some.game": the text after the last slash, cut at its last
// dot. "ads/game" has no dot and comes back whole, while "a.b/game" has one only before the slash
// and gives "game".
std::string AdsStart::packageOf(std::string_view location) {
    const auto slash = location.rfind('/');
    if (slash == std::string_view::npos || location.find('.') == std::string_view::npos) return std::string(location);
    const std::string_view part = location.substr(slash + 1);
    const auto dot = part.rfind('.');
    qel::Log::write("lastpart-" + std::to_string(dot == std::string_view::npos ? 0 : dot + 1) + "getstringlenth" +
                    std::to_string(part.size()));
    // A last segment without an extension is the package name as it stands.
    return std::string(dot == std::string_view::npos ? part : part.substr(0, dot));
}

void AdsStart::showmovie() { qel::FullScreenMovie::play(kMovie, qel::Color::black(), true); }

void AdsStart::levelload() {
    const qel::Scene* scene = qel::engine().scenes().activeScene();
    // Scenes are stepped through by build index, so the order in the build decides which one comes
    // next.
    if (scene) qel::engine().scenes().loadScene(scene->buildIndex() + 1);
}
