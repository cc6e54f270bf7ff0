#pragma once
// The main menu's rate-prompt buttons: rating opens the store page, and either answer leads on to the
// daily reward while it is switched on.

#include "platform/engine/Component.h"

class RateMe : public qel::Component {
public:
    void RateNow();
    void RateLater();
};
