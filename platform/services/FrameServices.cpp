/*
 * Registers the pump functions of five services as engine frame hooks, once per process.
 */
#include "platform/services/FrameServices.h"

#include "platform/ads/AdSandbox.h"
#include "platform/analytics/FacebookSdk.h"
#include "platform/android/DialogPopup.h"
#include "platform/engine/Engine.h"
#include "platform/http/Http.h"
#include "platform/ui/Ui.h"

namespace qel {

void installFrameServices() {
    // The initialiser runs on the first call only, even when threads race, so later calls add no
    // second set of hooks.
    static const bool installed = [] {
        Engine& e = Engine::instance();
        e.addFrameHook(&Http::pump);
        e.addFrameHook(&FacebookSdk::pump);
        e.addFrameHook(&DialogPopup::pump);
        e.addFrameHook(&AdSandbox::pump);
        e.addFrameHook(&Ui::deliverPending);
        return true;
    }();
    (void)installed;
}

}  // namespace qel
