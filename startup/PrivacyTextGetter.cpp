/*
 * Starts two independent loads on one component: the privacy text into a run-wide store and the
 * splash picture onto its widget.
 */
#include "startup/PrivacyTextGetter.h"

#include "platform/engine/StaticReset.h"
#include "startup/PictureFetch.h"
#include "startup/PrivacyText.h"
#include "startup/StreamingAssets.h"

DeferredDecrypt PrivacyTextGetter::privacy_Content;

void PrivacyTextGetter::resetStatics() { privacy_Content.clear(); }

QEL_REGISTER_STATIC_RESET(PrivacyTextGetter::resetStatics);

void PrivacyTextGetter::onloadprivacycontent() {
    const auto picture = StreamingAssets::url("UserSplash.jpg");
    imagePath = picture.value_or("");
    // The store is static, so it outlasts the fetch that writes to it.
    PrivacyText::loadStored(*this, filePath, privacy_Content);
    // The user splash object keeps its activation state.
    PictureFetch::start(*this, picture, G_loadingsplash, nullptr);
}
