#pragma once
// Receiver of the reward for a completed rewarded video (HalvornAds::callbackObj).

namespace QelAdSdk {

class IuserInIcentivizedCallback {
public:
    virtual ~IuserInIcentivizedCallback() = default;
    virtual void incentivizeUsers() = 0;
};

}  // namespace QelAdSdk
