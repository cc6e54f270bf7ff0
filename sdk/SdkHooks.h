#pragma once
// Seams through which the SDK core reaches components that are built on top of it. Each hook is set
// once per process by the component that owns the behaviour; an unset hook does nothing.

#include <functional>

namespace QelAdSdk {

class SdkHooks {
public:
    // Hides the running splash controller's home-ad panel (`panelhomead`) when setConfig halts the SDK.
    static inline std::function<void()> hideSplashHomeAdPanel;
};

}  // namespace QelAdSdk
