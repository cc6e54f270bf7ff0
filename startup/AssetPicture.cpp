#include "startup/AssetPicture.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/http/Http.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"
#include "platform/ui/Image.h"

void AssetPicture::load(qel::Component& owner, std::string location, qel::GameObject* target,
                        std::function<void()> onShown) {
    owner.startRoutine(run(qel::Http::get(std::move(location)), target, std::move(onShown)));
}

qel::Routine AssetPicture::run(std::shared_ptr<qel::HttpRequest> request, qel::GameObject* target,
                               std::function<void()> onShown) {
    // A named awaitable: GCC 12 mis-destroys temporaries with captures inside co_await.
    qel::HttpRequest* www = request.get();
    qel::WaitUntil finished{[www] { return www->isDone(); }};
    co_await finished;
    if (!www->error().empty()) {
        qel::Log::write("filenotfound" + www->error());
        co_return;
    }
    std::string error;
    if (!apply(*www, target, &error)) {
        qel::Log::write("filenotfound" + error);
        co_return;
    }
    if (onShown && target && target->getComponent<qel::Image>()) onShown();
}

bool AssetPicture::apply(const qel::HttpRequest& request, qel::GameObject* target, std::string* error) {
    auto texture = std::make_shared<qel::Texture>(512, 512);
    if (!texture->loadImage(std::span<const std::uint8_t>(request.bytes()), error)) return false;
    if (!target) return true;
    if (auto* image = target->getComponent<qel::Image>()) {
        image->setEnabled(true);
        image->sprite = qel::Sprite::create(texture, {0.5f, 0.5f}, 128);
    }
    return true;
}
