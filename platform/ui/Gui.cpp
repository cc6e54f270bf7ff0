#include "platform/ui/Gui.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/FirstUse.h"
#include "platform/engine/StaticReset.h"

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
    s.commands.resize(s.used);
    s.used = 0;
    s.frame = now;
}

// The buffer belongs to one frame; the first use in a later frame starts it afresh.
inline std::vector<GuiCommand>& current() {
    State& s = state();
    const std::int64_t now = engine().frameCount();
    if (s.frame != now) [[unlikely]]
        startFrame(s, now);
    return s.commands;
}

const std::shared_ptr<const Texture> kNoTexture;

void add(GuiCommand::Kind kind, Rect r, std::string_view text, const GuiStyle& style,
         const std::shared_ptr<const Texture>& tex = kNoTexture) {
    std::vector<GuiCommand>& commands = current();
    std::size_t& used = state().used;
    if (used == commands.size()) {
        commands.push_back(GuiCommand{kind, r, std::string(text), style, tex, Gui::color});
    } else {
        GuiCommand& c = commands[used];
        c.kind = kind;
        c.rect = r;
        c.text.assign(text);
        c.style = style;
        // Mostly last frame's texture in the same slot: no count to change then.
        if (c.texture != tex) c.texture = tex;
        c.tint = Gui::color;
    }
    ++used;
}

}  // namespace

Color Gui::color = Color::white();

GuiStyle& Gui::style() { return state().style; }

void Gui::label(Rect r, std::string_view text) { label(r, text, style()); }
void Gui::label(Rect r, std::string_view text, const GuiStyle& s) { add(GuiCommand::Kind::Label, r, text, s); }
void Gui::box(Rect r, std::string_view text) { box(r, text, style()); }
void Gui::box(Rect r, std::string_view text, const GuiStyle& s) { add(GuiCommand::Kind::Box, r, text, s); }

void Gui::drawTexture(Rect r, const std::shared_ptr<const Texture>& texture) {
    if (!texture) return;
    add(GuiCommand::Kind::Texture, r, {}, style(), texture);
}

void Gui::drawTexture(Rect r, const Texture& texture) { drawTexture(r, std::make_shared<const Texture>(texture)); }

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
    std::vector<GuiCommand>& commands = current();
    commands.resize(state().used);
    return commands;
}

void Gui::resetStatics() {
    state() = State{};
    color = Color::white();
}

QEL_REGISTER_STATIC_RESET(Gui::resetStatics);

}  // namespace qel
