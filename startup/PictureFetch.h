#pragma once
// The fetch of one of the variant's pictures from the asset folder onto a screen's image widget, run as a
// routine of the component that owns the screen.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Routine.h"

namespace qel {
class Component;
class GameObject;
class HttpRequest;
}  // namespace qel

class PictureFetch {
public:
    // Fetches `url` (the picture's file URL; none writes "filenotfound" to the log) as a routine of
    // `owner` and puts it on `target` as AssetPicture does, logging its failures; `shown` runs once the
    // picture is there.
    static void start(qel::Component& owner, const std::optional<std::string>& url, qel::GameObject* target,
                      std::function<void()> shown);

private:
    static qel::Routine load(std::shared_ptr<qel::HttpRequest> request, qel::GameObject* target,
                             std::function<void()> shown);
};
