/*
 * Turns a finished request into a sprite on a target's image widget. show, put and apply are
 * layered: apply decodes and assigns, put adds the request's own error and logs failures, and show
 * also demands a widget.
 */
#include "startup/AssetPicture.h"

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpRequest.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"
#include "platform/ui/Image.h"

bool AssetPicture::show(const qel::HttpRequest& request, qel::GameObject* target) {
    // put runs first, so a bad picture is logged even when there is no target to show it on.
    return put(request, target) && target && target->getComponent<qel::Image>();
}

bool AssetPicture::put(const qel::HttpRequest& request, qel::GameObject* target) {
    if (!request.error().empty()) {
        qel::Log::write("filenotfound" + request.error());
        return false;
    }
    std::string error;
    if (!apply(request, target, &error)) {
        qel::Log::write("filenotfound" + error);
        return false;
    }
    return true;
}

bool AssetPicture::apply(const qel::HttpRequest& request, qel::GameObject* target, std::string* error) {
    auto texture = std::make_shared<qel::Texture>();
    if (!texture->loadImage(std::span<const std::uint8_t>(request.bytes()), error)) return false;
    // Without a target, or with one that has no image widget, a picture that decodes still counts
    // as success here.
    if (!target) return true;
    if (auto* image = target->getComponent<qel::Image>()) {
        image->setEnabled(true);
        image->sprite = qel::Sprite::create(texture, {0.5f, 0.5f}, 128);
    }
    return true;
}
