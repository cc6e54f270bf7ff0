/*
 * Checks the URL before any request is made, then waits for the request in a routine of the owner.
 */
#include "startup/PictureFetch.h"

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/http/Http.h"
#include "startup/AssetPicture.h"

void PictureFetch::start(qel::Component& owner, const std::optional<std::string>& url, qel::GameObject* target,
                         std::function<void()> shown) {
    if (!url) {
        qel::Log::write("filenotfound");
        return;
    }
    owner.startRoutine(load(qel::Http::get(*url), target, std::move(shown)));
}

qel::Routine PictureFetch::load(std::shared_ptr<qel::HttpRequest> request, qel::GameObject* target,
                                std::function<void()> shown) {
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    // put is true for any decodable picture, so shown runs even if the target has no image widget.
    // An empty shown is allowed and skipped.
    if (AssetPicture::put(*www, target) && shown) shown();
}
