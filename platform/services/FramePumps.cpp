/*
 * Connects the platform services to the engine's frame through plain function pointers, and ties
 * input and layout to the services they depend on.
 */
#include "platform/services/FramePumps.h"

#include "platform/ads/AdSandbox.h"
#include "platform/analytics/FacebookSdk.h"
#include "platform/android/DialogPopup.h"
#include "platform/engine/Engine.h"
#include "platform/http/Http.h"
#include "platform/input/Input.h"
#include "platform/services/BannerAreas.h"
#include "platform/ui/Ui.h"

namespace qel {

void installFramePumps() {
    Engine& e = Engine::instance();
    e.addFramePump(Http::kPumpSlot, &Http::pump);
    e.addFramePump(FacebookSdk::kPumpSlot, &FacebookSdk::pump);
    e.addFramePump(DialogPopup::kPumpSlot, &DialogPopup::pump);
    e.addFramePump(AdSandbox::kPumpSlot, &AdSandbox::pump);
    e.addFramePump(Ui::kPumpSlot, &Ui::deliverPending);
    e.addFramePump(Ui::kBackKeyPumpSlot, &Ui::pumpBackKey);
    // Fed input queues nothing with Ui itself, so the listener has to wake the back key's pump;
    // asleep, it would not see Escape.
    Input::setFeedListener([] { Engine::instance().wakeFramePump(&Ui::pumpBackKey); });
    LayoutArea::setSource(&BannerAreas::refresh);
}

}  // namespace qel
