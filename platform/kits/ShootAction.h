#pragma once
// The headless "shoot" action: aim the active gun's rig at a named object and fire one bullet.

#include <string>
#include <string_view>

namespace qel {

class ShootAction {
public:
    struct Result {
        bool fired = false;          // a bullet left the gun
        bool hitTarget = false;      // it struck the named object (or one of its children)
        std::string error;           // why nothing was fired; empty otherwise
    };
    static Result shoot(std::string_view objectName);
};

}  // namespace qel
