/*
 * Each frame is first built as a list of draw batches and then sent to SDL, either whole or only
 * where it differs from the last one. build fills list_ from the bottom up: world, popups, widgets
 * with the immediate-mode drawing among them, ads, inspector. submit and paintChanges pass the
 * batches to submitBatch, which gets its SDL textures from a cache filled on demand. remember then
 * records hashes, bounds and screen size, and the next drawIfChanged or changedAreas compares
 * against these, so it has to come after both the comparison and the painting.
 */
#include "app/DesktopRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/BannerAreas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/LayoutArea.h"
#include "platform/ui/Modal.h"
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

// A glyph stroke on whole pixels, each edge rounded on its own: strokes that meet in the layout meet on
// screen (rounding position and size apart leaves gaps at sizes that are no whole number of pixels per
// font unit), and none is thinner than a pixel.
SDL_Rect snapped(qel::Rect r) {
    // A stroke at x 10.4 and 0.3 wide runs from 10 to 11, and one that starts at 10.7 begins at
    // 11, so they meet. At x 10.1 and 0.2 wide both edges round to 10, and the max pushes the
    // right one to 11.
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = std::max(x0 + 1, static_cast<int>(std::lround(r.x + r.width)));
    const int y1 = std::max(y0 + 1, static_cast<int>(std::lround(r.y + r.height)));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

DesktopRenderer::DesktopRenderer(SDL_Renderer* renderer) : DesktopRenderer(renderer, TrueTypeFont::loadDefault()) {}

// The font may be null; text then falls back on the stroke glyphs of TextLayout.
DesktopRenderer::DesktopRenderer(SDL_Renderer* renderer, std::unique_ptr<TrueTypeFont> font)
    : renderer_(renderer), font_(std::move(font)) {}

// Has to run while the SDL renderer still exists: SDL_DestroyRenderer frees the textures made from
// it, and the cached pointers would dangle.
DesktopRenderer::~DesktopRenderer() {
    for (auto& [key, c] : cache_) SDL_DestroyTexture(c.texture);
}

// Returns the SDL copy of a texture, made on first use and kept under the texture's address. Null
// means there is nothing to draw, and callers skip the batch. The pointer belongs to the cache and
// must not be destroyed by the caller.
SDL_Texture* DesktopRenderer::upload(const std::shared_ptr<const qel::Texture>& tex) {
    if (!tex || tex->empty()) return nullptr;
    auto it = cache_.find(tex.get());
    if (it != cache_.end()) {
        // The address may have been reused by a new texture after the old one died, and a texture's
        // pixels may have changed since they were uploaded.
        if (it->second.source.lock() == tex && it->second.version == tex->version()) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        cache_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->width(), tex->height());
    if (!t) return nullptr;  // larger than the renderer allows: not drawn
    // The row length is in bytes, four to an RGBA pixel: 400 for a texture 100 pixels wide.
    SDL_UpdateTexture(t, nullptr, tex->pixels().data(), tex->width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, tex->filterMode == qel::FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The entry refers to its source weakly, so the cache does not keep a texture alive; evictDead
    // clears the entry once the source is gone.
    cache_[tex.get()] = Cached{tex, t, tex->version()};
    return t;
}

void DesktopRenderer::evictDead() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // erase already returns the next entry, so the iterator advances by itself only when
        // nothing was removed.
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

qel::Rect DesktopRenderer::text(DrawList& out, std::string_view s, float fontSize, qel::Rect area, qel::TextAnchor alignment,
                                qel::Color c) {
    if (c.a <= 0 || s.empty()) return {};
    return text(out, {qel::TextRun{std::string(s), fontSize, c}}, area, alignment);
}

qel::Rect DesktopRenderer::text(DrawList& out, const std::vector<qel::TextRun>& runs, qel::Rect area, qel::TextAnchor alignment) {
    if (font_) return font_->layout(runs, area, alignment, out);
    // The bounds start inside out so that the first glyph sets all four. If the layout yields no
    // glyphs, x1 stays below x0 and the result is an empty rectangle. They are measured on the
    // unrounded glyphs, not on the snapped ones.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const qel::TextLayout::GlyphQuad& q : qel::TextLayout::layout(runs, area, alignment)) {
        out.rect(snapped(q.rect), q.color);
        x0 = std::min(x0, q.rect.x), y0 = std::min(y0, q.rect.y);
        x1 = std::max(x1, q.rect.x + q.rect.width), y1 = std::max(y1, q.rect.y + q.rect.height);
    }
    return x1 >= x0 ? qel::Rect{x0, y0, x1 - x0, y1 - y0} : qel::Rect{};
}

std::vector<qel::TextRun> DesktopRenderer::runsOf(const qel::Text& txt, float scale, qel::Color tint) {
    // The widget's text may carry rich-text tags: sizes are reference units like its own.
    std::vector<qel::TextRun> runs = qel::RichText::parse(txt.reflow ? qel::TextLayout::reflow(txt.text) : txt.text,
                                                          static_cast<float>(txt.fontSize), txt.color);
    for (qel::TextRun& run : runs) {
        // Scaling after the parse covers sizes set by tags as well as the widget's own: 20 units
        // at scale 1.5 become 30 pixels.
        run.size *= scale;
        run.color = run.color * tint;
    }
    return runs;
}

// Index of the first widget that is a modal or lies in another scene than the first widget.
// Without one it is the size of the list, which places the immediate-mode drawing after all
// widgets; an empty list gives 0 without touching front().
std::size_t DesktopRenderer::overlayStart(const std::vector<qel::GameObject*>& order) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i]->getComponent<qel::Modal>() || order[i]->scene() != order.front()->scene()) return i;
    }
    return order.size();
}

void DesktopRenderer::drawWidgets(float scale) {
    const qel::Vec2 screen{static_cast<float>(qel::Screen::width()), static_cast<float>(qel::Screen::height())};
    // The screen's immediate-mode drawing (touch regions, readouts) lies over its own widgets and under
    // its open panels and the scenes opened over it.
    const std::vector<qel::GameObject*> order = qel::Ui::drawOrder();
    const std::size_t overlay = overlayStart(order);
    // A held button's countdown goes over it and its label, before whatever follows them.
    struct Held {
        const qel::GameObject* button;
        qel::Rect rect;
        const qel::Selectable* sel;
    };
    std::vector<Held> held;
    // The held buttons form a stack. The parents of the next widget are walked: as long as the
    // topmost button is among them, its contents are still being drawn and the countdown waits.
    // Otherwise the countdown is drawn and the button below it is tested the same way. A null next
    // has no parents and so empties the stack.
    auto flushHeld = [&](const qel::GameObject* next) {
        while (!held.empty()) {
            const Held& h = held.back();
            bool inside = false;
            for (const qel::Transform* t = next ? next->transform().parent() : nullptr; t && !inside; t = t->parent())
                inside = &t->gameObject() == h.button;
            if (inside) return;
            drawHold(h.rect, *h.sel, scale);
            held.pop_back();
        }
    };
    // The loop takes one turn past the last widget, to draw the countdowns still waiting and, when
    // no overlay was found, the immediate-mode drawing.
    for (std::size_t i = 0; i <= order.size(); ++i) {
        flushHeld(i < order.size() ? order[i] : nullptr);
        // Comes after flushHeld, so the countdowns of the screen's own buttons lie under the
        // immediate-mode drawing, not over it.
        if (i == overlay) drawGui();
        if (i == order.size()) break;
        qel::GameObject* o = order[i];
        const qel::RectLayout* layout = o->getComponent<qel::RectLayout>();
        if (!layout->enabled()) continue;
        // Each widget in batches of its own: what one widget changes repaints only where it is.
        list_.separate();
        const qel::Rect r = layout->screenRect(screen);
        // Only where the player can press: a held button beneath an open panel shows no countdown.
        if (const auto* sel = o->getComponent<qel::Selectable>(); sel && sel->heldUntil >= 0 && !sel->interactable && sel->enabled() &&
                                                                  (!qel::Modal::anyOpen() || o->getComponentInParent<qel::Modal>()))
            held.push_back({o, r, sel});
        // A widget that cannot be pressed is dimmed, children included, by its selectable's tint, but kept
        // opaque: the tint's transparency darkens it instead of letting the world show through.
        qel::Color tint = qel::Color::white();
        if (const auto* sel = o->getComponentInParent<qel::Selectable>(); sel && !sel->isPressable()) {
            const qel::Color d = sel->disabledTint;
            // A tint with alpha 0.5 gives k = 0.75, so a channel of 0.8 ends at 0.6. Alpha 1
            // leaves the tint as it is, alpha 0 halves it.
            const float k = 0.5f + 0.5f * d.a;
            tint = {d.r * k, d.g * k, d.b * k, 1};
        }

        // A widget turned about its z axis (the menu's props, the loading circles) is drawn turned about
        // its centre; the layout itself knows no rotation.
        // Drawn at whole degrees: a slow turn changes the picture a few times a second, not every frame.
        const float turn = std::round(o->transform().rotation().eulerAngles().z);
        if (const auto* img = o->getComponent<qel::Image>(); img && img->enabled() && std::abs(turn) > 0.01f && img->type == qel::Image::Type::Simple) {
            const qel::Image::Quad q = img->geometry(r);
            // With y pointing down, a positive angle in the formula below turns clockwise. The
            // minus sign makes a positive rotation turn counterclockwise on screen: at 90 degrees
            // the right edge's middle moves to the top.
            const float a = -turn * 3.14159265f / 180, ca = std::cos(a), sa = std::sin(a);
            const qel::Vec2 mid{q.dest.x + q.dest.width * 0.5f, q.dest.y + q.dest.height * 0.5f};
            const float hw = q.dest.width * 0.5f, hh = q.dest.height * 0.5f;
            qel::Vec2 pts[4];
            // Corners relative to the centre, clockwise from the upper left. The texture
            // coordinates below must follow the same order, or the picture comes out twisted.
            const qel::Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
            for (int k = 0; k < 4; ++k) pts[k] = {mid.x + corners[k].x * ca - corners[k].y * sa, mid.y + corners[k].x * sa + corners[k].y * ca};
            const qel::Color c = img->color * tint;
            if (img->sprite && img->sprite->texture()) {
                const auto& t = *img->sprite->texture();
                const auto src = q.source;
                const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
                // The sprite's source is in texels and the polygon wants fractions of the texture:
                // x 64 in a texture 256 wide becomes 0.25.
                const qel::Vec2 uv[4] = {{src.x / tw, src.y / th}, {(src.x + src.width) / tw, src.y / th},
                                         {(src.x + src.width) / tw, (src.y + src.height) / th}, {src.x / tw, (src.y + src.height) / th}};
                list_.texturedPolygon(img->sprite->texture(), pts, uv, 4, c);
            } else {
                list_.polygon(pts, 4, c);
            }
        } else if (const auto* img = o->getComponent<qel::Image>(); img && img->enabled()) {
            const qel::Image::Quad q = img->geometry(r);
            const qel::Color c = img->color * tint;
            if (img->sprite && img->sprite->texture()) {
                const auto s = q.source;
                // Casting to int drops the fraction, so a source 0.6 texels wide would become
                // empty; the max keeps at least one texel.
                list_.copy(img->sprite->texture(),
                           {static_cast<int>(s.x), static_cast<int>(s.y), std::max(1, static_cast<int>(s.width)),
                            std::max(1, static_cast<int>(s.height))},
                           {q.dest.x, q.dest.y, q.dest.width, q.dest.height}, c);
            } else {
                // Bleed applies only to plain fills: an image with a sprite keeps to the rectangle
                // from geometry.
                list_.fill(layout->bleed ? layout->paintRect(screen) : q.dest, c);
            }
        }
        if (const auto* raw = o->getComponent<qel::RawImage>(); raw && raw->enabled() && raw->texture) {
            const float w = static_cast<float>(raw->texture->width()), h = static_cast<float>(raw->texture->height());
            const qel::Rect uv = raw->uvRect;
            // uvRect is in fractions of the texture: x 0.5 of a texture 200 wide starts at texel
            // 100.
            list_.copy(raw->texture,
                       {static_cast<int>(uv.x * w), static_cast<int>(uv.y * h), std::max(1, static_cast<int>(uv.width * w)),
                        std::max(1, static_cast<int>(uv.height * h))},
                       {r.x, r.y, r.width, r.height}, raw->color * tint);
        }
        if (const auto* slider = o->getComponent<qel::Slider>(); slider && slider->enabled()) {
            const float t = slider->normalizedValue();
            // The track takes the middle 40 percent of the height, drawn faint over its full
            // length and then in full colour up to the value.
            const qel::Rect track{r.x, r.y + r.height * 0.3f, r.width, r.height * 0.4f};
            list_.fill(track, slider->fillColor.withAlpha(slider->fillColor.a * 0.3f) * tint);
            list_.fill({track.x, track.y, track.width * t, track.height}, slider->fillColor * tint);
            const float knob = r.height;
            // The knob is half as wide as it is high and centred on the value. In a slider 200
            // wide and 40 high at 0.5 it spans 90 to 110; at either end it sticks out by 10.
            list_.fill({r.x + r.width * t - knob * 0.25f, r.y, knob * 0.5f, knob}, slider->handleColor * tint);
        }
        if (const auto* toggle = o->getComponent<qel::Toggle>(); toggle && toggle->enabled() && toggle->isOn()) {
            // A quarter of the shorter side is left free all round: a 40 by 40 toggle gets a 20 by
            // 20 check.
            const float inset = std::min(r.width, r.height) * 0.25f;
            list_.fill({r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset}, toggle->checkColor * tint);
        }
        if (const auto* txt = o->getComponent<qel::Text>(); txt && txt->enabled() && !txt->text.empty())
            text(list_, runsOf(*txt, scale, tint), r, txt->alignment);
    }
}

// Draws over a button that is already painted. heldFrom and heldUntil are compared with the
// engine's real time, and once heldUntil is reached nothing is drawn, even if the field is still
// set.
void DesktopRenderer::drawHold(qel::Rect r, const qel::Selectable& sel, float scale) {
    const double now = qel::Engine::instance().realTime();
    if (now >= sel.heldUntil || r.width <= 0 || r.height <= 0) return;
    // The seconds left in a badge at the button's corner, and a bar along its foot that runs out.
    const int seconds = static_cast<int>(std::ceil(sel.heldUntil - now));
    // The lower limit avoids dividing by zero when a hold starts and ends at the same moment. Of a
    // 10 second hold with 4 left, the bar covers 0.4 of the width.
    const float span = static_cast<float>(std::max(1e-3, sel.heldUntil - sel.heldFrom));
    const float left = std::clamp(static_cast<float>(sel.heldUntil - now) / span, 0.0f, 1.0f);
    const float bar = std::max(2.0f, 6 * scale);
    list_.fill({r.x, r.y + r.height - bar, r.width * left, bar}, {1, 0.8f, 0.2f, 0.9f});
    const float d = std::min(r.height * 0.55f, 44 * scale);
    // The badge overhangs the upper right corner by a fifth of its side: 8 pixels to the right and
    // above at a side of 40.
    const qel::Rect badge{r.x + r.width - d * 0.8f, r.y - d * 0.2f, d, d};
    list_.fill(badge, {0.1f, 0.1f, 0.12f, 0.92f});
    list_.fill({badge.x, badge.y + badge.height - 2 * scale, badge.width, 2 * scale}, {1, 0.8f, 0.2f, 1});
    text(list_, std::to_string(seconds), d * 0.6f, badge, qel::TextAnchor::MiddleCenter, {1, 0.85f, 0.3f, 1});
}

// Commands are drawn in the order they were recorded, later ones on top. Their rectangles and font
// sizes are taken as screen pixels, without the scale factor that widget text gets.
void DesktopRenderer::drawGui() {
    for (const qel::GuiCommand& c : qel::Gui::commands()) {
        list_.separate();
        const float size = static_cast<float>(c.style.fontSize);
        switch (c.kind) {
            case qel::GuiCommand::Kind::Label:
                text(list_, c.text, size, c.rect, c.style.alignment, c.style.textColor * c.tint);
                break;
            case qel::GuiCommand::Kind::Box:
                list_.fill(c.rect, c.style.background * c.tint);
                text(list_, c.text, size, c.rect, qel::TextAnchor::UpperCenter, c.style.textColor * c.tint);
                break;
            case qel::GuiCommand::Kind::Button:
                list_.fill(c.rect, c.style.background * c.tint);
                text(list_, c.text, size, c.rect, qel::TextAnchor::MiddleCenter, c.style.textColor * c.tint);
                break;
            case qel::GuiCommand::Kind::Texture: {
                list_.copy(c.texture, {0, 0, c.texture->width(), c.texture->height()}, {c.rect.x, c.rect.y, c.rect.width, c.rect.height},
                           c.tint);
                break;
            }
        }
    }
}

// Only fills the list; nothing reaches SDL until submit or paintChanges. The returned reference is
// to list_ itself, which the next build clears.
const DrawList& DesktopRenderer::build() {
    list_.clear();
    // Where the banners are now: the widgets keep clear of them.
    qel::BannerAreas::refresh();
    const float w = static_cast<float>(qel::Screen::width()), h = static_cast<float>(qel::Screen::height());
    const float scale = qel::RectLayout::scaleFactor({w, h});
    world_.paint(list_, w, h, qel::LayoutArea::root({w, h}));
    for (const WorldPainter::Popup& p : world_.popups()) {
        // A box centred on the popup's point, for the text to be centred in: size 20 gives 80 by
        // 24 pixels.
        const qel::Rect box{p.at.x - p.size * 2, p.at.y - p.size * 0.6f, p.size * 4, p.size * 1.2f};
        text(list_, {qel::TextRun{"+" + std::to_string(p.points), p.size, {1, 0.88f, 0.25f, p.alpha}, true}}, box,
             qel::TextAnchor::MiddleCenter);
    }
    drawWidgets(scale);
    list_.separate();
    // Ads and inspector get their text drawn through this callback, so they use the same font or
    // stroke fallback as the widgets. They are painted last and therefore lie on top.
    auto painter = [this](DrawList& out, std::string_view s, float size, qel::Rect area, qel::TextAnchor a, qel::Color c) {
        text(out, s, size, area, a, c);
    };
    ads_.paint(list_, w, h, painter);
    list_.separate();
    inspector_.paint(list_, w, h, painter);
    // Comes after the painters above, since they lay out text with the font too.
    if (font_) font_->endFrame();
    return list_;
}

void DesktopRenderer::submitBatch(const DrawBatch& b) {
    switch (b.kind) {
        case DrawBatch::Kind::Triangles: {
            SDL_Texture* t = b.texture ? upload(b.texture) : nullptr;
            // Without this, a texture that could not be uploaded would reach SDL as null, and the
            // triangles would be drawn in plain vertex colours.
            if (b.texture && !t) break;
            if (t) {
                // The cached texture is shared with Copy batches, which leave their colour and
                // alpha set on it. Here the tint comes from the vertices, so both are put back to
                // neutral.
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
            }
            SDL_RenderGeometry(renderer_, t, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                               static_cast<int>(b.indices.size()));
            break;
        }
        case DrawBatch::Kind::Rects:
            // Opaque fills need no blending: the rasteriser's plain fill is the fastest path there is.
            if (b.color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, b.color.r, b.color.g, b.color.b, b.color.a);
            SDL_RenderFillRects(renderer_, b.rects.data(), static_cast<int>(b.rects.size()));
            // Blending is switched back on because the callers set it only once before their
            // loops; a translucent fill later in the list would otherwise be drawn solid.
            if (b.color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            break;
        case DrawBatch::Kind::Copy: {
            SDL_Texture* t = upload(b.texture);
            if (!t) break;
            // Set for every copy, as two sprites drawn from one texture may differ in colour.
            SDL_SetTextureColorMod(t, b.color.r, b.color.g, b.color.b);
            SDL_SetTextureAlphaMod(t, b.color.a);
            SDL_RenderCopyF(renderer_, t, &b.source, &b.dest);
            break;
        }
    }
}

// Paints the whole list over a cleared target. The clip is lifted first so that no batch is cut
// off, and nothing is presented here.
void DesktopRenderer::submit() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 24, 28, 36, 255);
    SDL_RenderClear(renderer_);
    for (const DrawBatch& b : list_.batches()) submitBatch(b);
    evictDead();
}

// Keeps only a hash and the bounds of each batch, enough to tell what changed and where. Calling
// it without having painted list_ would make the next comparison take unseen changes for shown
// ones.
void DesktopRenderer::remember() {
    shown_.clear();
    shown_.reserve(list_.batches().size());
    for (const DrawBatch& b : list_.batches()) shown_.push_back({b.hash(), b.bounds});
    lastHash_ = list_.hash();
    lastWidth_ = qel::Screen::width();
    lastHeight_ = qel::Screen::height();
    painted_ = true;
}

void DesktopRenderer::draw() {
    build();
    submit();
    remember();
}

// The list is built on every call; only the drawing is saved when nothing changed. Returns false
// when the target was left alone. The size is compared along with the hash, and painted_ is false
// until a first paint and after setRenderer, which forces a full one.
bool DesktopRenderer::drawIfChanged() {
    build();
    const std::uint64_t h = list_.hash();
    if (painted_ && h == lastHash_ && lastWidth_ == qel::Screen::width() && lastHeight_ == qel::Screen::height()) return false;
    submit();
    remember();
    return true;
}

// Needs list_ freshly built and shown_ still describing the frame before it. Returns the whole
// screen when there is no earlier frame of the same size to compare with, and an empty list when
// nothing visible changed.
std::vector<SDL_Rect> DesktopRenderer::changedAreas() const {
    const int w = qel::Screen::width(), h = qel::Screen::height();
    const SDL_Rect whole{0, 0, w, h};
    if (!painted_ || w != lastWidth_ || h != lastHeight_) return {whole};
    std::vector<Shown> now;
    now.reserve(list_.batches().size());
    for (const DrawBatch& b : list_.batches()) now.push_back({b.hash(), b.bounds});
    // The frames' batches alike from the start and from the end; what lies between changed. Where the
    // two middles are as long, they are compared batch by batch (a widget that moved); otherwise all
    // of both counts (batches came or went).
    std::size_t head = 0;
    while (head < now.size() && head < shown_.size() && now[head] == shown_[head]) ++head;
    std::size_t tail = 0;
    // Subtracting head keeps the tail from claiming batches that the head already has. Going from
    // A to A A, the single old A would otherwise match at both ends and the added one would go
    // unnoticed.
    while (tail < now.size() - head && tail < shown_.size() - head &&
           now[now.size() - 1 - tail] == shown_[shown_.size() - 1 - tail])
        ++tail;
    std::vector<qel::Rect> areas;
    const std::size_t oldEnd = shown_.size() - tail, newEnd = now.size() - tail;
    const bool paired = oldEnd - head == newEnd - head;
    for (std::size_t i = head; i < std::max(oldEnd, newEnd); ++i) {
        if (paired && now[i] == shown_[i]) continue;
        // The old bounds count as well as the new ones: what was there must be wiped, and what is
        // there now must be painted.
        if (i < oldEnd) areas.push_back(shown_[i].bounds);
        if (i < newEnd) areas.push_back(now[i].bounds);
    }
    // In whole pixels (a pixel more round each, for smoothed edges), on screen, merged where they touch.
    std::vector<SDL_Rect> rects;
    for (const qel::Rect& a : areas) {
        // A negative width marks a batch without bounds; paintChanges skips these too.
        if (a.width < 0) continue;
        // For now w and h hold the right and bottom edges. From x 10.3 and width 5 come edges 9
        // and 17, which end as a width of 8.
        SDL_Rect r{static_cast<int>(std::floor(a.x)) - 1, static_cast<int>(std::floor(a.y)) - 1,
                   static_cast<int>(std::ceil(a.x + a.width)) + 1, static_cast<int>(std::ceil(a.y + a.height)) + 1};
        r = {std::max(0, r.x), std::max(0, r.y), std::min(w, r.w), std::min(h, r.h)};  // as corners for now
        // Clamping to the screen turns an area that lies wholly outside into an empty or inverted
        // one, which is dropped here.
        if (r.w <= r.x || r.h <= r.y) continue;
        rects.push_back({r.x, r.y, r.w - r.x, r.h - r.y});
    }
    constexpr int kNear = 8;
    // The scan starts over after each merge, because the grown rectangle may now reach ones
    // already passed. It ends because each merge removes a rectangle.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                const SDL_Rect& a = rects[i];
                const SDL_Rect& b = rects[j];
                // Rectangles up to 8 pixels apart are joined too: spans 0 to 10 and 15 to 20
                // become 0 to 20.
                if (a.x > b.x + b.w + kNear || b.x > a.x + a.w + kNear || a.y > b.y + b.h + kNear || b.y > a.y + a.h + kNear) continue;
                // a and b refer into rects, so all four edges are worked out before rects[i] is
                // overwritten.
                const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
                const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
                rects[i] = {x0, y0, x1 - x0, y1 - y0};
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    long long area = 0;
    for (const SDL_Rect& r : rects) area += static_cast<long long>(r.w) * r.h;
    // Past half the screen a single full repaint replaces the pieces: at 800 by 600 that is above
    // 240000 pixels.
    if (area * 2 > static_cast<long long>(w) * h) return {whole};
    return rects;
}

// Repaints only the changed rectangles and returns them; an empty result means the target was not
// touched. Pixels outside them are left as they are, so the target must still hold the previous
// frame.
std::vector<SDL_Rect> DesktopRenderer::paintChanges() {
    build();
    const std::vector<SDL_Rect> rects = changedAreas();
    if (rects.empty()) return rects;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& r : rects) {
        // What the area shows, from the bottom: everything that reaches into it, in order, clipped to it.
        SDL_RenderSetClipRect(renderer_, &r);
        // The same colour that submit clears with, so a partly repainted frame matches a full one.
        SDL_SetRenderDrawColor(renderer_, 24, 28, 36, 255);
        SDL_RenderFillRect(renderer_, &r);
        const qel::Rect area{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
        for (const DrawBatch& b : list_.batches()) {
            const qel::Rect& bb = b.bounds;
            // Spares SDL the batches that cannot reach the area; the clip would cut them away
            // anyway. Edges that merely touch still count as reaching it.
            if (bb.width < 0 || bb.x > area.x + area.width || bb.y > area.y + area.height || bb.x + bb.width < area.x ||
                bb.y + bb.height < area.y)
                continue;
            submitBatch(b);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    evictDead();
    remember();
    return rects;
}

// Call it while the old renderer still exists, since its textures are destroyed here; they cannot
// be used with another renderer. Clearing painted_ makes the next paint cover the whole screen, as
// the new target has none of the last frame.
void DesktopRenderer::setRenderer(SDL_Renderer* renderer) {
    for (auto& [key, c] : cache_) SDL_DestroyTexture(c.texture);
    cache_.clear();
    renderer_ = renderer;
    painted_ = false;
}

// Reads back the whole output as RGBA, four bytes to a pixel, and returns an empty texture if the
// size or the pixels cannot be read. It belongs before SDL_RenderPresent, after which the back
// buffer's contents are not guaranteed.
qel::Texture DesktopRenderer::capture() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    qel::Texture shot(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot.pixels().data(), w * 4) != 0) return {};
    return shot;
}

}  // namespace app
