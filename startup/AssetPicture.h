#pragma once
// The picture load of the splash and privacy screens: a fetched image put on an object's image widget
// as one sprite covering the whole picture, pivot at the centre, 128 pixels per unit.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"

namespace qel {
class Component;
class GameObject;
class HttpRequest;
}  // namespace qel

class AssetPicture {
public:
    // Fetches `location` on `owner` (so the load ends with it) and shows it on `target`. A fetch error,
    // or bytes that are no picture, write "filenotfound" + the reason to the log. `onShown` runs once an
    // image widget on the target got the picture.
    static void load(qel::Component& owner, std::string location, qel::GameObject* target,
                     std::function<void()> onShown = {});
    // Puts decoded bytes on the target's image widget; false (with *error) when they are no picture.
    static bool apply(const qel::HttpRequest& request, qel::GameObject* target, std::string* error);

private:
    static qel::Routine run(std::shared_ptr<qel::HttpRequest> request, qel::GameObject* target,
                            std::function<void()> onShown);
};
