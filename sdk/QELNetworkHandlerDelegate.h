#pragma once
// Base of a scene component that receives the outcome of a configuration fetch (the splash controller).
// The fetch's waiting routine runs on this component, so it ends when the component goes away.

#include <string>

#include "platform/engine/Component.h"

namespace QelAdSdk {

class QELNetworkHandlerDelegate : public qel::Component {
public:
    virtual void NetworkCallFailure(const std::string& errorMsg) { (void)errorMsg; }
    virtual void NetworkCallSuccess(const std::string& data) { (void)data; }
};

}  // namespace QelAdSdk
