/*
 * Starts both picture fetches from awake() and lets a flag decide whether the finished picture
 * also activates its panel. The panel pointers are passed on by value, so both must be set before
 * awake() runs.
 */
#include "startup/InitializePanels.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/PanelEvents.h"
#include "startup/PictureFetch.h"
#include "startup/StreamingAssets.h"

void InitializePanels::awake() {
    startPicture("PrivacyPanel.jpg", imagePath1, PrivacyPanel, true);
    startPicture("WithDrawpanel.jpg", imagePath2, WithdrawPanel, false);
}

void InitializePanels::startPicture(const char* fileName, std::string& location, qel::GameObject* panel, bool activate) {
    const auto url = StreamingAssets::url(fileName);
    location = url.value_or("");
    qel::Log::write(location);
    PictureFetch::start(*this, url, panel, [panel, activate] {
        if (activate) PanelEvents::show(panel, true);
    });
}
