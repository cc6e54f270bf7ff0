#pragma once
// The main menu's "watch video" button: a rewarded video through the configured networks, and 100 coins
// added to the stored "TotalEarning" for every one watched to its end.

#include "platform/engine/Component.h"

namespace qel {
class Text;
}

class WatchVideoCaller : public qel::Component {
public:
    int rewardamount = 0;
    qel::Text* cointext = nullptr;

    void showvideo();
    void increasetext();
    void onDestroy() override;
};
