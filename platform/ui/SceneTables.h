#pragma once
// Screens laid out from tables: each row names one widget, its place in the 1280 x 720 reference layout
// and, for a button, the operation of the screen's controller it calls, so what a button does is read
// off one line. Rows are created in table order, which is the order the screen's objects wake in.

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/SceneWidgets.h"

namespace qel {

struct TextRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    const char* content;
    int fontSize;
};

// A button calling `op` on the controller `C` it is bound to: a member function such as
// `&Game_Script::OnTapPause`, or a small lambda where the operation takes arguments. Without one the
// button calls nothing; without a label it is an invisible hit area over what lies beneath.
template <class C>
struct ButtonRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    const char* label;
    std::function<void(C&)> op;
};

// A full-size modal panel with its tint, hidden at first unless `active`, and an optional title.
struct PanelRow {
    const char* name;
    qel::Color tint;
    bool active = false;
    TextRow title = {};
    bool modal = true;  // false: a plain backdrop of its screen
};

// A widget that only shows a tint (a box, a backdrop, a place holder).
struct BoxRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    qel::Color tint;
    bool active = true;
};

// A tinted box with one line of text filling it (a banner, a notice), hidden at first unless `active`.
struct BannerRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    qel::Color tint;
    const char* textName;
    const char* content;
    int fontSize;
    bool active = false;
};

// What a table made, by object name.
template <class T>
class ByName {
  public:
    void add(const char* name, T& made) { made_.emplace_back(name, &made); }
    T& operator[](const std::string& name) const {
        for (const auto& [n, m] : made_) {
            if (n == name) return *m;
        }
        throw std::out_of_range("no " + name + " in this table");
    }

  private:
    std::vector<std::pair<std::string, T*>> made_;
};
using Buttons = ByName<qel::Button>;
using Texts = ByName<qel::Text>;

inline qel::Text& makeText(qel::GameObject& parent, const TextRow& row) {
    return SceneWidgets::text(row.name, parent, row.anchor, row.rect, row.content, row.fontSize);
}

inline Texts makeTexts(qel::GameObject& parent, std::span<const TextRow> rows) {
    Texts out;
    for (const TextRow& row : rows) out.add(row.name, makeText(parent, row));
    return out;
}

template <class C>
Buttons makeButtons(qel::GameObject& parent, C& controller, std::span<const ButtonRow<C>> rows) {
    Buttons out;
    for (const ButtonRow<C>& row : rows) {
        std::function<void()> call;
        if (row.op) call = [&controller, op = row.op] { op(controller); };
        if (!row.label) {
            // No label: an invisible hit area over a control that a picture beneath draws.
            qel::GameObject& area = SceneWidgets::box(row.name, parent, row.anchor, row.rect, qel::Color::clear());
            auto& b = area.addComponent<qel::Button>();
            if (call) b.onClick.add(std::move(call));
            out.add(row.name, b);
            continue;
        }
        out.add(row.name,
                SceneWidgets::button(row.name, parent, row.anchor, row.rect, row.label, std::move(call)));
    }
    return out;
}

inline qel::GameObject& makePanel(qel::GameObject& parent, const PanelRow& row) {
    qel::GameObject& p = row.modal ? SceneWidgets::modalPanel(row.name, parent, row.active, row.tint)
                                   : SceneWidgets::panel(row.name, parent, row.active, row.tint);
    if (row.title.name) makeText(p, row.title);
    return p;
}

inline qel::GameObject& makeBox(qel::GameObject& parent, const BoxRow& row) {
    qel::GameObject& b = SceneWidgets::box(row.name, parent, row.anchor, row.rect, row.tint);
    if (!row.active) b.setActive(false);
    return b;
}

inline qel::GameObject& makeBanner(qel::GameObject& parent, const BannerRow& row,
                                   qel::Text** text = nullptr) {
    qel::GameObject& b = SceneWidgets::box(row.name, parent, row.anchor, row.rect, row.tint);
    qel::Text& t = SceneWidgets::text(row.textName, b, qel::Anchor::Stretch,
                                      {0, 0, row.rect.width, row.rect.height}, row.content, row.fontSize);
    if (text) *text = &t;
    if (!row.active) b.setActive(false);
    return b;
}

}  // namespace qel
