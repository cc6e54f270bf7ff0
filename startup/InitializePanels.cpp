#include "startup/InitializePanels.h"

#include "game/PanelEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/http/Http.h"
#include "startup/AssetPicture.h"
#include "startup/StreamingAssets.h"

void InitializePanels::awake() {
    startPicture("PrivacyPanel.jpg", imagePath1, PrivacyPanel, true);
    startPicture("WithDrawpanel.jpg", imagePath2, WithdrawPanel, false);
}

void InitializePanels::startPicture(const char* fileName, std::string& location, qel::GameObject* panel, bool activate) {
    const auto url = StreamingAssets::url(fileName);
    location = url.value_or("");
    qel::Log::write(location);
    if (!url) {
        qel::Log::write("filenotfound");
        return;
    }
    startRoutine(loadPicture(qel::Http::get(location), panel, activate));
}

qel::Routine InitializePanels::loadPicture(std::shared_ptr<qel::HttpRequest> request, qel::GameObject* panel,
                                           bool activate) {
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    if (!www->error().empty()) {
        qel::Log::write("filenotfound" + www->error());
        co_return;
    }
    std::string error;
    if (!AssetPicture::apply(*www, panel, &error)) {
        qel::Log::write("filenotfound" + error);
        co_return;
    }
    if (activate) PanelEvents::show(panel, true);
}
