#pragma once
// The loading screen's caption: which level is coming and its objective, written when the screen opens.

#include "platform/engine/Component.h"

namespace qel {
class Text;
}

class LoadingCaption : public qel::Component {
public:
    qel::Text* text = nullptr;
    void onEnable() override;
};
