#include "platform/ui/Gui.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/FirstUse.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace qel {

namespace {

struct State {
    // The first `used` are this frame's; the rest are last frame's, kept so that the same calls frame
    // after frame write into storage (texts' buffers) they already have.
    std::vector<GuiCommand> commands;
    std::size_t used = 0;
    std::int64_t frame = -1;  // the frame the commands belong to
    struct Click {
        Vec2 at;
        std::int64_t frame;  // the frame whose buttons may take it
        bool taken = false;
    };
    std::vector<Click> clicks;
    GuiStyle style;
};

State& state() { return onFirstUse<State>(); }

[[gnu::noinline]] void startFrame(State& s, std::int64_t now) {
    // Slots beyond last frame's count would otherwise hold older textures alive for good.
    if (s.commands.size() > s.used) s.commands.resize(s.used);
    s.used = 0;
    s.frame = now;
}

// The buffer belongs to one frame; the first use in a later frame starts it afresh.
inline State& current() {
    State& s = state();
    const std::int64_t now = Time::frameCount();
    if (s.frame != now) [[unlikely]]
        startFrame(s, now);
    return s;
}

const std::shared_ptr<const Texture> kNoTexture;

[[gnu::noinline]] void addAfresh(State& s, GuiCommand::Kind kind, Rect r, std::string_view text, const GuiStyle& style,
                                 const std::shared_ptr<const Texture>& tex) {
    if (s.used == s.commands.size()) {
        s.commands.push_back(GuiCommand{kind, r, std::string(text), style, tex, Gui::color});
    } else {
        GuiCommand& c = s.commands[s.used];
        c.kind = kind;
        c.rect = r;
        c.text.assign(text);
        c.style = style;
        c.texture = tex;
        c.tint = Gui::color;
    }
    ++s.used;
}

// A label's text is mostly short: compared a word at a time without a call.
inline bool sameText(const std::string& kept, std::string_view text) {
    const std::size_t n = text.size();
    if (kept.size() != n) return false;
    if (n > 16) return std::memcmp(kept.data(), text.data(), n) == 0;
    const auto word = [](const char* p, std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, p + at, sizeof w);
        return w;
    };
    if (n >= 8) return word(kept.data(), 0) == word(text.data(), 0) && word(kept.data(), n - 8) == word(text.data(), n - 8);
    for (std::size_t i = 0; i < n; ++i) {
        if (kept[i] != text[i]) return false;
    }
    return true;
}

// Mostly the same calls frame after frame: last frame's slot already holds the text and the texture,
// and only the plain fields are written.
[[gnu::always_inline]] inline void addTo(State& s, GuiCommand::Kind kind, Rect r, std::string_view text, const GuiStyle& style,
                                         const std::shared_ptr<const Texture>& tex = kNoTexture) {
    if (s.used < s.commands.size()) {
        GuiCommand& c = s.commands[s.used];
        if (c.texture == tex && sameText(c.text, text)) {
            c.kind = kind;
            c.rect = r;
            c.style = style;
            c.tint = Gui::color;
            ++s.used;
            return;
        }
    }
    addAfresh(s, kind, r, text, style, tex);
}

[[gnu::always_inline]] inline void add(GuiCommand::Kind kind, Rect r, std::string_view text, const GuiStyle& style) {
    if (Gui::recording()) addTo(current(), kind, r, text, style);
}

}  // namespace

Color Gui::color = Color::white();

GuiStyle& Gui::style() { return state().style; }

void Gui::label(Rect r, std::string_view text) { label(r, text, style()); }
void Gui::label(Rect r, std::string_view text, const GuiStyle& s) { add(GuiCommand::Kind::Label, r, text, s); }
void Gui::box(Rect r, std::string_view text) { box(r, text, style()); }
void Gui::box(Rect r, std::string_view text, const GuiStyle& s) { add(GuiCommand::Kind::Box, r, text, s); }

void Gui::drawTexture(Rect r, const std::shared_ptr<const Texture>& texture) {
    if (!texture || !recording()) return;
    State& s = current();
    addTo(s, GuiCommand::Kind::Texture, r, {}, s.style, texture);
}

void Gui::drawTexture(Rect r, const Texture& texture) {
    if (recording()) drawTexture(r, std::make_shared<const Texture>(texture));
}

bool Gui::button(Rect r, std::string_view text) { return button(r, text, style()); }

bool Gui::button(Rect r, std::string_view text, const GuiStyle& s) {
    add(GuiCommand::Kind::Button, r, text, s);
    const std::int64_t now = engine().frameCount();
    auto& clicks = state().clicks;
    std::erase_if(clicks, [now](const State::Click& c) { return c.frame < now; });
    for (State::Click& c : clicks) {
        if (c.frame == now && !c.taken && r.contains(c.at)) {
            c.taken = true;
            return true;
        }
    }
    return false;
}

void Gui::click(Vec2 screenPoint) {
    auto& clicks = state().clicks;
    const std::int64_t next = engine().frameCount() + 1;
    std::erase_if(clicks, [next](const State::Click& c) { return c.frame < next - 1; });
    clicks.push_back({screenPoint, next});
}

const std::vector<GuiCommand>& Gui::commands() {
    State& s = current();
    s.commands.resize(s.used);
    return s.commands;
}

void Gui::resetStatics() {
    state() = State{};
    color = Color::white();
    testingAidsShown_ = false;
}

QEL_REGISTER_STATIC_RESET(Gui::resetStatics);

}  // namespace qel
