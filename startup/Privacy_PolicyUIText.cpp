/*
 * Puts the privacy text into the registered widgets, reading it once and sharing it through static
 * fields. The first start that needs the text requests it, and the arriving text is kept and
 * written to the widgets; later starts outside the consent scene copy the kept text.
 */
#include "startup/Privacy_PolicyUIText.h"

#include "mediation/AdsMainManagerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StaticReset.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"
#include "qel/ads/Scenes.h"
#include "startup/PrivacyText.h"

using qel::ads::kConsentScene;

std::string Privacy_PolicyUIText::result = "";
bool Privacy_PolicyUIText::check = false;

void Privacy_PolicyUIText::resetStatics() {
    result = "";
    check = false;
}

QEL_REGISTER_STATIC_RESET(Privacy_PolicyUIText::resetStatics);

void Privacy_PolicyUIText::start() {
    const qel::Scene* scene = qel::engine().scenes().activeScene();
    // Returning here with consent recorded leaves `check` false, so with "ConsentAd" at 1 the next
    // screen's start still loads the text.
    if (scene && scene->buildIndex() == kConsentScene) {
        // The consent dialog only needs the text while it is going to be shown.
        if (check || qel::Settings::GetInt("ConsentAd", 0) != 0) return;
        check = true;
        loadText();
    } else if (check) {
        fill();
    } else {
        check = true;
        loadText();
    }
}

void Privacy_PolicyUIText::loadText() {
    // The callback uses this component's widgets, and never runs if the read fails, leaving
    // `result` as it was.
    PrivacyText::load(*this, filePath, [this](std::string text) {
        result = std::move(text);
        fill();
    });
}

void Privacy_PolicyUIText::fill() {
    for (qel::Text* widget : privacyUI)
        if (widget) widget->text = result;
}

void Privacy_PolicyUIText::PrivacyEnd() {
    qel::Log::write("PrivacyEnd");
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->Load_Banner_Ad();
}

void Privacy_PolicyUIText::OnPrivacyClick() {
    qel::Log::write("cliked");
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->hide_Banner();
}
