#pragma once
// On the splash controller's object: pre-loads the variant's privacy text and shows the user splash
// picture, when the splash controller reaches its account stage.

#include <string>

#include "platform/engine/Component.h"
#include "startup/DeferredDecrypt.h"

namespace qel {
class GameObject;
}  // namespace qel

class PrivacyTextGetter : public qel::Component {
public:
    // The privacy text of this run, decrypted when first read (privacy_Content.text()).
    static DeferredDecrypt privacy_Content;

    std::string filePath;
    std::string imagePath;
    // Scene object with an image widget for the user splash picture.
    qel::GameObject* G_loadingsplash = nullptr;

    void onloadprivacycontent();

    static void resetStatics();
};
