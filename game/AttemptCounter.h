#pragma once
// The intro's "Attempt N": how many times this level has been started in this app run, the run that
// opens it counted; another level starts its own count.

#include "platform/engine/Component.h"

namespace qel {
class Text;
}

class AttemptCounter : public qel::Component {
public:
    qel::Text* text = nullptr;
    void start() override;
    static void resetStatics();
};
