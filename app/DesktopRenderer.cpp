#include "app/DesktopRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Ui.h"

namespace app {

namespace {

SDL_FRect toSdl(qel::Rect r) { return {r.x, r.y, r.width, r.height}; }

Uint8 byte(float v) { return qel::Color::toByte(v); }

// A glyph stroke on whole pixels, each edge rounded on its own: strokes that meet in the layout meet on
// screen (rounding position and size apart leaves gaps at sizes that are no whole number of pixels per
// font unit), and none is thinner than a pixel.
SDL_Rect snapped(qel::Rect r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = std::max(x0 + 1, static_cast<int>(std::lround(r.x + r.width)));
    const int y1 = std::max(y0 + 1, static_cast<int>(std::lround(r.y + r.height)));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

DesktopRenderer::DesktopRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

DesktopRenderer::~DesktopRenderer() {
    for (auto& [key, c] : cache_) SDL_DestroyTexture(c.texture);
}

SDL_Texture* DesktopRenderer::upload(const std::shared_ptr<const qel::Texture>& tex) {
    if (!tex || tex->empty()) return nullptr;
    auto it = cache_.find(tex.get());
    if (it != cache_.end()) {
        // The address may have been reused by a new texture after the old one died.
        if (it->second.source.lock() == tex) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        cache_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->width(), tex->height());
    if (!t) return nullptr;  // larger than the renderer allows: not drawn
    SDL_UpdateTexture(t, nullptr, tex->pixels().data(), tex->width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, tex->filterMode == qel::FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    cache_[tex.get()] = Cached{tex, t};
    return t;
}

void DesktopRenderer::evictDead() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void DesktopRenderer::fill(qel::Rect r, qel::Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    const SDL_FRect f = toSdl(r);
    SDL_RenderFillRectF(renderer_, &f);
}

void DesktopRenderer::blit(const std::shared_ptr<const qel::Texture>& tex, qel::Rect source, qel::Rect dest, qel::Color tint) {
    if (dest.width <= 0 || dest.height <= 0 || source.width <= 0 || source.height <= 0) return;
    SDL_Texture* t = upload(tex);
    if (!t) return;
    SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
    SDL_SetTextureAlphaMod(t, byte(tint.a));
    const SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y), std::max(1, static_cast<int>(source.width)),
                       std::max(1, static_cast<int>(source.height))};
    const SDL_FRect dst = toSdl(dest);
    SDL_RenderCopyF(renderer_, t, &src, &dst);
}

void DesktopRenderer::text(std::string_view s, float fontSize, qel::Rect area, qel::TextAnchor alignment, qel::Color c) {
    if (c.a <= 0) return;
    text({qel::TextRun{std::string(s), fontSize, c}}, area, alignment);
}

void DesktopRenderer::text(const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment) {
    // One fill call per stretch of quads of one colour.
    std::vector<SDL_Rect> rects;
    qel::Color current;
    auto flush = [&] {
        if (rects.empty()) return;
        SDL_SetRenderDrawColor(renderer_, byte(current.r), byte(current.g), byte(current.b), byte(current.a));
        SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
        rects.clear();
    };
    for (const qel::TextLayout::GlyphQuad& q : qel::TextLayout::layout(runs, area, alignment)) {
        if (q.color.a <= 0) continue;
        if (!rects.empty() && !(q.color == current)) flush();
        current = q.color;
        rects.push_back(snapped(q.rect));
    }
    flush();
}

void DesktopRenderer::drawWidgets() {
    const qel::Vec2 screen{static_cast<float>(qel::Screen::width()), static_cast<float>(qel::Screen::height())};
    const float scale = qel::RectLayout::scaleFactor(screen);
    for (qel::GameObject* o : qel::Ui::drawOrder()) {
        const qel::RectLayout* layout = o->getComponent<qel::RectLayout>();
        if (!layout->enabled()) continue;
        const qel::Rect r = layout->screenRect(screen);
        // A widget that cannot be pressed is dimmed, children included, as its selectable says.
        qel::Color tint = qel::Color::white();
        if (const auto* sel = o->getComponentInParent<qel::Selectable>(); sel && !sel->isPressable()) tint = sel->disabledTint;

        if (const auto* img = o->getComponent<qel::Image>(); img && img->enabled()) {
            const qel::Image::Quad q = img->geometry(r);
            const qel::Color c = img->color * tint;
            if (img->sprite && img->sprite->texture()) {
                const auto s = q.source;
                blit(img->sprite->texture(), {s.x, s.y, s.width, s.height}, q.dest, c);
            } else {
                fill(q.dest, c);
            }
        }
        if (const auto* raw = o->getComponent<qel::RawImage>(); raw && raw->enabled() && raw->texture) {
            const float w = static_cast<float>(raw->texture->width()), h = static_cast<float>(raw->texture->height());
            const qel::Rect uv = raw->uvRect;
            blit(raw->texture, {uv.x * w, uv.y * h, uv.width * w, uv.height * h}, r, raw->color * tint);
        }
        if (const auto* slider = o->getComponent<qel::Slider>(); slider && slider->enabled()) {
            const float t = slider->normalizedValue();
            const qel::Rect track{r.x, r.y + r.height * 0.3f, r.width, r.height * 0.4f};
            fill(track, slider->fillColor.withAlpha(slider->fillColor.a * 0.3f) * tint);
            fill({track.x, track.y, track.width * t, track.height}, slider->fillColor * tint);
            const float knob = r.height;
            fill({r.x + r.width * t - knob * 0.25f, r.y, knob * 0.5f, knob}, slider->handleColor * tint);
        }
        if (const auto* toggle = o->getComponent<qel::Toggle>(); toggle && toggle->enabled() && toggle->isOn()) {
            const float inset = std::min(r.width, r.height) * 0.25f;
            fill({r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset}, toggle->checkColor * tint);
        }
        if (const auto* txt = o->getComponent<qel::Text>(); txt && txt->enabled()) {
            // The widget's text may carry rich-text tags: sizes are reference units like its own.
            std::vector<qel::TextRun> runs = qel::RichText::parse(txt->text, static_cast<float>(txt->fontSize), txt->color);
            for (qel::TextRun& run : runs) {
                run.size *= scale;
                run.color = run.color * tint;
            }
            text(runs, r, txt->alignment);
        }
    }
}

void DesktopRenderer::drawGui() {
    for (const qel::GuiCommand& c : qel::Gui::commands()) {
        const float size = static_cast<float>(c.style.fontSize);
        switch (c.kind) {
            case qel::GuiCommand::Kind::Label:
                text(c.text, size, c.rect, c.style.alignment, c.style.textColor * c.tint);
                break;
            case qel::GuiCommand::Kind::Box:
                fill(c.rect, c.style.background * c.tint);
                text(c.text, size, c.rect, qel::TextAnchor::UpperCenter, c.style.textColor * c.tint);
                break;
            case qel::GuiCommand::Kind::Button:
                fill(c.rect, c.style.background * c.tint);
                text(c.text, size, c.rect, qel::TextAnchor::MiddleCenter, c.style.textColor * c.tint);
                break;
            case qel::GuiCommand::Kind::Texture: {
                const float w = static_cast<float>(c.texture->width()), h = static_cast<float>(c.texture->height());
                blit(c.texture, {0, 0, w, h}, c.rect, c.tint);
                break;
            }
        }
    }
}

void DesktopRenderer::draw() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 24, 28, 36, 255);
    SDL_RenderClear(renderer_);
    drawWidgets();
    drawGui();
    evictDead();
}

qel::Texture DesktopRenderer::capture() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    qel::Texture shot(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot.pixels().data(), w * 4) != 0) return {};
    return shot;
}

}  // namespace app
