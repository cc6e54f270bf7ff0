#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FirstUse.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace qel {

namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
constexpr int kMouseButtons = 3;
// Keys and mouse buttons share one edge table: mouse button i is entry kKeys + i.
constexpr std::size_t kSwitches = kKeys + kMouseButtons;
// A mouse movement of 20 reads as 2 on its axis; scroll is scaled the same way.
constexpr float kMouseAxisScale = 0.1f;

struct Fed {
    enum Kind { Switch, Begin, Move, End, Cancel } kind;
    int id;  // switch index or finger id
    bool down = false;
    Vec2 at;
};

// The host's feed is queued and taken into a frame the first time Input is used in that frame, so what
// the frame sees does not depend on who looked first; see the header.
struct State {
    std::int64_t frame = -1;
    std::array<bool, kSwitches> held{}, down{}, up{};
    bool edged = false;  // some entry of down or up is set
    int heldCount = 0;   // entries of held that are set
    std::vector<Touch> touches;
    Vec2 mouse, mouseDelta, scroll;
    Vec2 fedMouse, fedScroll;
    std::vector<Fed> queue;
    std::set<std::string, std::less<>> warned;
};

State& state() { return onFirstUse<State>(); }

Touch* finger(std::vector<Touch>& touches, int id) {
    for (Touch& t : touches) {
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

void feed(State& s);

void commit(State& s) {
    if (s.edged) {
        s.down.fill(false);
        s.up.fill(false);
        s.edged = false;
    }
    if (!s.touches.empty()) {
        std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (Touch& t : s.touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
    }

    if (!s.queue.empty()) feed(s);

    s.mouseDelta = s.fedMouse - s.mouse;
    s.mouse = s.fedMouse;
    s.scroll = s.fedScroll;
    s.fedScroll = {};
}

// One edge per switch and per finger and frame; whatever follows an edge waits for the next frame,
// in order, so no press or tap is lost.
void feed(State& s) {
    std::set<int> edgedSwitch, edgedFinger;
    std::vector<Fed> later;
    for (const Fed& f : s.queue) {
        if (f.kind == Fed::Switch) {
            if (edgedSwitch.contains(f.id)) {
                later.push_back(f);
                continue;
            }
            const auto i = static_cast<std::size_t>(f.id);
            if (s.held[i] == f.down) continue;  // a repeat changes nothing
            s.held[i] = f.down;
            s.heldCount += f.down ? 1 : -1;
            (f.down ? s.down : s.up)[i] = true;
            s.edged = true;
            edgedSwitch.insert(f.id);
            continue;
        }
        // Moves gather into the frame's Moved phase; a begin or an end is the finger's one edge.
        if (edgedFinger.contains(f.id)) {
            later.push_back(f);
            continue;
        }
        Touch* t = finger(s.touches, f.id);
        if (f.kind == Fed::Begin) {
            if (t) continue;
            s.touches.push_back(Touch{f.id, TouchPhase::Began, f.at, {}, 1});
            edgedFinger.insert(f.id);
            continue;
        }
        if (!t) continue;
        if (f.kind == Fed::Move) {
            t->deltaPosition = t->deltaPosition + (f.at - t->position);
            t->position = f.at;
            t->phase = TouchPhase::Moved;
        } else {
            t->phase = f.kind == Fed::End ? TouchPhase::Ended : TouchPhase::Canceled;
            edgedFinger.insert(f.id);
        }
    }
    s.queue = std::move(later);
}

// Out of line, so that the per-call path below stays a compare.
[[gnu::noinline]] void advance(State& s, std::int64_t frame) {
    s.frame = frame;
    commit(s);
}

// The state of the current frame.
inline State& now() {
    State& s = state();
    const std::int64_t frame = Time::frameCount();
    if (s.frame != frame) [[unlikely]]
        advance(s, frame);
    return s;
}

bool inRange(KeyCode key) { return static_cast<std::size_t>(key) < kKeys; }
bool inRange(int mouseButton) { return mouseButton >= 0 && mouseButton < kMouseButtons; }
std::size_t mouseSwitch(int button) { return kKeys + static_cast<std::size_t>(button); }

struct NamedButton {
    std::string_view name;
    std::array<KeyCode, 2> keys;
    int mouse;  // -1: none
};
constexpr std::array<NamedButton, 6> kButtons = {{
    {"Fire1", {KeyCode::LeftControl, KeyCode::None}, 0},
    {"Fire2", {KeyCode::LeftAlt, KeyCode::None}, 1},
    {"Fire3", {KeyCode::LeftShift, KeyCode::None}, 2},
    {"Jump", {KeyCode::Space, KeyCode::None}, -1},
    {"Submit", {KeyCode::Return, KeyCode::None}, -1},
    {"Cancel", {KeyCode::Escape, KeyCode::None}, -1},
}};
static_assert(kButtons[0].name == "Fire1" && kButtons[2].name == "Fire3" && kButtons[3].name == "Jump" &&
              kButtons[4].name == "Submit" && kButtons[5].name == "Cancel", "namedButton() knows this order");

void warnOnce(std::string_view what, std::string_view name) {
    State& s = state();
    if (s.warned.contains(name)) return;
    s.warned.emplace(name);
    Log::warning("Input " + std::string(what) + " " + std::string(name) + " is not set up");
}

// The named button, or null: by length first, as the names differ in it but for the three Fire buttons.
const NamedButton* namedButton(std::string_view name) {
    std::size_t i = kButtons.size();
    switch (name.size()) {
        case 5:
            if (name.starts_with("Fire") && name[4] >= '1' && name[4] <= '3') i = static_cast<std::size_t>(name[4] - '1');
            break;
        case 4:
            if (name == "Jump") i = 3;
            break;
        case 6:
            if (name == "Submit") i = 4;
            else if (name == "Cancel") i = 5;
            break;
        default:
            break;
    }
    return i < kButtons.size() ? &kButtons[i] : nullptr;
}

// Any of the button's switches in the given table.
bool buttonIn(std::string_view name, const std::array<bool, kSwitches>& table) {
    const NamedButton* b = namedButton(name);
    if (!b) {
        warnOnce("button", name);
        return false;
    }
    for (KeyCode k : b->keys) {
        if (k != KeyCode::None && table[static_cast<std::size_t>(k)]) return true;
    }
    return b->mouse >= 0 && table[mouseSwitch(b->mouse)];
}

void feed(Fed f) {
    now();  // what was fed before belongs to this frame; this goes to the next
    state().queue.push_back(f);
}

}  // namespace

int Input::touchCount() { return static_cast<int>(now().touches.size()); }
// The span views the stored vector, so it holds only until the next commit removes or adds
// touches. Removal shifts indexes; fingerId is what identifies a touch across frames.
std::span<const Touch> Input::touches() { return now().touches; }
Touch Input::GetTouch(int index) {
    const auto& t = now().touches;
    return index >= 0 && static_cast<std::size_t>(index) < t.size() ? t[static_cast<std::size_t>(index)] : Touch{};
}

Vec2 Input::mousePosition() { return now().mouse; }
// The range check comes first: button 3 would index one past the table. A refused button reads as
// not pressed.
bool Input::GetMouseButton(int b) { return inRange(b) && now().held[mouseSwitch(b)]; }
bool Input::GetMouseButtonDown(int b) { return inRange(b) && now().down[mouseSwitch(b)]; }
bool Input::GetMouseButtonUp(int b) { return inRange(b) && now().up[mouseSwitch(b)]; }
Vec2 Input::mouseScrollDelta() { return now().scroll; }

bool Input::GetKey(KeyCode k) { return inRange(k) && now().held[static_cast<std::size_t>(k)]; }
// No key is down in a frame without edges unless fed ones wait for it: then the answer needs no step
// of the frame (which the next use takes as it would have here).
bool Input::GetKeyDown(KeyCode k) {
    const State& s = state();
    if (!s.edged && s.queue.empty()) return false;
    return inRange(k) && now().down[static_cast<std::size_t>(k)];
}
bool Input::GetKeyUp(KeyCode k) { return inRange(k) && now().up[static_cast<std::size_t>(k)]; }
bool Input::anyKey() {
    const auto& h = now().held;
    return std::any_of(h.begin(), h.end(), [](bool b) { return b; });
}
bool Input::still() {
    const State& s = now();
    return !s.edged && s.heldCount == 0 && s.touches.empty();
}
bool Input::anyKeyDown() {
    const auto& d = now().down;
    return std::any_of(d.begin(), d.end(), [](bool b) { return b; });
}

float Input::GetAxisRaw(Axis axis) {
    auto pair = [](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
        const float p = (GetKey(pos1) || GetKey(pos2)) ? 1.0f : 0.0f;
        const float n = (GetKey(neg1) || GetKey(neg2)) ? 1.0f : 0.0f;
        return p - n;
    };
    switch (axis) {
        case Axis::Horizontal: return pair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
        case Axis::Vertical: return pair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
        case Axis::MouseX: return now().mouseDelta.x * kMouseAxisScale;
        case Axis::MouseY: return now().mouseDelta.y * kMouseAxisScale;
        case Axis::MouseScrollWheel: return now().scroll.y * kMouseAxisScale;
    }
    return 0;
}

float Input::GetAxisRaw(std::string_view name) {
    // By length first: the names differ in it but for the two mouse axes.
    switch (name.size()) {
        case 10:
            if (name == "Horizontal") return GetAxisRaw(Axis::Horizontal);
            break;
        case 8:
            if (name == "Vertical") return GetAxisRaw(Axis::Vertical);
            break;
        case 7:
            if (name == "Mouse X") return GetAxisRaw(Axis::MouseX);
            if (name == "Mouse Y") return GetAxisRaw(Axis::MouseY);
            break;
        case 17:
            if (name == "Mouse ScrollWheel") return GetAxisRaw(Axis::MouseScrollWheel);
            break;
        default:
            break;
    }
    warnOnce("axis", name);
    return 0;
}
float Input::GetAxis(std::string_view name) { return GetAxisRaw(name); }

bool Input::GetButton(std::string_view name) { return buttonIn(name, now().held); }
bool Input::GetButtonDown(std::string_view name) { return buttonIn(name, now().down); }
bool Input::GetButtonUp(std::string_view name) { return buttonIn(name, now().up); }

void Input::setKey(KeyCode key, bool down) {
    // None marks an empty key slot in kButtons, so it is refused here and its entry stays false.
    if (!inRange(key) || key == KeyCode::None) return;
    feed({Fed::Switch, static_cast<int>(key), down, {}});
}
void Input::setMouseButton(int button, bool down) {
    if (!inRange(button)) return;
    feed({Fed::Switch, static_cast<int>(mouseSwitch(button)), down, {}});
}
void Input::setMousePosition(Vec2 position) {
    now();
    state().fedMouse = position;
}
void Input::addScroll(Vec2 delta) {
    now();
    state().fedScroll = state().fedScroll + delta;
}
void Input::beginTouch(int id, Vec2 position) { feed({Fed::Begin, id, false, position}); }
void Input::moveTouch(int id, Vec2 position) { feed({Fed::Move, id, false, position}); }
void Input::endTouch(int id) { feed({Fed::End, id, false, {}}); }
void Input::cancelTouch(int id) { feed({Fed::Cancel, id, false, {}}); }

// Forgets held keys, touches, queued events and the names already warned about; frame returns to
// -1, so the next use commits again.
void Input::resetStatics() { state() = State{}; }

QEL_REGISTER_STATIC_RESET(Input::resetStatics);

}  // namespace qel
