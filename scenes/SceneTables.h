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
#include "scenes/SceneWidgets.h"

namespace scenes {

struct TextRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    const char* content;
    int fontSize;
};

// A button calling `op` on the controller `C` it is bound to (none: a button that does nothing yet).
template <class C>
struct ButtonRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    const char* label;
    void (C::*op)();
};

// A full-size panel with its tint, hidden at first unless `active`, and an optional title.
struct PanelRow {
    const char* name;
    qel::Color tint;
    bool active = false;
    TextRow title = {};
};

// A widget that only shows a tint (a box, a backdrop, a place holder).
struct BoxRow {
    const char* name;
    qel::Anchor anchor;
    qel::Rect rect;
    qel::Color tint;
    bool active = true;
};

// The buttons a table made, by object name.
class Buttons {
public:
    void add(const char* name, qel::Button& b) { made_.emplace_back(name, &b); }
    qel::Button& operator[](const std::string& name) const {
        for (const auto& [n, b] : made_) {
            if (n == name) return *b;
        }
        throw std::out_of_range("no button " + name + " in this table");
    }

private:
    std::vector<std::pair<std::string, qel::Button*>> made_;
};

inline qel::Text& makeText(qel::GameObject& parent, const TextRow& row) {
    return SceneWidgets::text(row.name, parent, row.anchor, row.rect, row.content, row.fontSize);
}

inline void makeTexts(qel::GameObject& parent, std::span<const TextRow> rows) {
    for (const TextRow& row : rows) makeText(parent, row);
}

template <class C>
Buttons makeButtons(qel::GameObject& parent, C& controller, std::span<const ButtonRow<C>> rows) {
    Buttons out;
    for (const ButtonRow<C>& row : rows) {
        std::function<void()> call;
        if (const auto op = row.op) call = [&controller, op] { (controller.*op)(); };
        out.add(row.name, SceneWidgets::button(row.name, parent, row.anchor, row.rect, row.label, std::move(call)));
    }
    return out;
}

inline qel::GameObject& makePanel(qel::GameObject& parent, const PanelRow& row) {
    qel::GameObject& p = SceneWidgets::panel(row.name, parent, row.active, row.tint);
    if (row.title.name) makeText(p, row.title);
    return p;
}

inline qel::GameObject& makeBox(qel::GameObject& parent, const BoxRow& row) {
    qel::GameObject& b = SceneWidgets::box(row.name, parent, row.anchor, row.rect, row.tint);
    if (!row.active) b.setActive(false);
    return b;
}

}  // namespace scenes
