/*
 * Defines and resets the shared identifier record by expanding the header's field lists, so a text
 * added to a list is defined and reset without any edit here.
 */
#include "sdk/AdIDs.h"

#include "platform/engine/StaticReset.h"

namespace QelAdSdk {

#define QEL_ADIDS_DEFINE(name) Text AdIDs::name;
QEL_ADIDS_TEXT_FIELDS(QEL_ADIDS_DEFINE)
QEL_ADIDS_POPUP_FIELDS(QEL_ADIDS_DEFINE)
#undef QEL_ADIDS_DEFINE
int AdIDs::NativePopupCount = 0;
int AdIDs::LocalNativePopupCount = 0;
std::string AdIDs::AdDelayValue = "1";

void AdIDs::resetStatics() {
#define QEL_ADIDS_RESET(name) name.reset();
    QEL_ADIDS_TEXT_FIELDS(QEL_ADIDS_RESET)
    QEL_ADIDS_POPUP_FIELDS(QEL_ADIDS_RESET)
#undef QEL_ADIDS_RESET
    NativePopupCount = 0;
    // The counts and the delay are outside the field lists and need their own reset lines.
    LocalNativePopupCount = 0;
    AdDelayValue = std::string("1");  // (assigning the literal trips a false -Wrestrict in GCC 12)
}

QEL_REGISTER_STATIC_RESET(AdIDs::resetStatics);

}  // namespace QelAdSdk
