#pragma once
// The menu (build index 4): the title, the best score, Play, a strip of the maker's other games, and the
// SDK's consent and privacy buttons; its banner is asked for when it starts and again after an in-house
// ad closes.

#include "platform/engine/Component.h"

namespace qel {
class Text;
}

namespace balloons {

class MenuScreen : public qel::Component {
public:
    // Scene data.
    qel::Text* bestText = nullptr;

    void start() override;
    void onDestroy() override;
};

void buildMenu();

}  // namespace balloons
