#include "platform/ui/Ui.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/input/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Toggle.h"

namespace qel {

namespace {

struct Pending {
    Selectable* target;
    Vec2 at;
};

// Never destroyed: widgets freed by the engine's own static destructor still call Ui::forget.
std::vector<Pending>& pending() {
    static auto* list = new std::vector<Pending>;
    return *list;
}
// The presses being delivered now, so forget() reaches them too.
std::vector<Pending>& delivering() {
    static auto* list = new std::vector<Pending>;
    return *list;
}

// `o` and its descendants in hierarchy order, but the modal panels under it, which go to `lifted`.
void appendTree(GameObject& o, bool top, std::vector<GameObject*>& out, std::vector<GameObject*>& lifted,
                const std::unordered_set<const GameObject*>& laidOut) {
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    if (!top && o.getComponent<Modal>()) {
        lifted.push_back(&o);
        return;
    }
    if (laidOut.contains(&o)) out.push_back(&o);
    for (Transform* child : o.transform().children()) appendTree(child->gameObject(), false, out, lifted, laidOut);
}

// A tree, then its open modal panels over it, earliest opened first, each with its own panels over it.
void appendLayer(GameObject& top, std::vector<GameObject*>& out, const std::unordered_set<const GameObject*>& laidOut) {
    std::vector<GameObject*> lifted;
    appendTree(top, true, out, lifted, laidOut);
    std::stable_sort(lifted.begin(), lifted.end(), [](const GameObject* a, const GameObject* b) {
        const Modal* ma = a->getComponent<Modal>();
        const Modal* mb = b->getComponent<Modal>();
        if (ma->layer != mb->layer) return ma->layer < mb->layer;
        return ma->openedAt() < mb->openedAt();
    });
    for (GameObject* panel : lifted) appendLayer(*panel, out, laidOut);
}

bool catchesClicks(const GameObject& o) {
    for (const Graphic* g : o.getComponents<Graphic>()) {
        if (g->raycastTarget && g->enabled()) return true;
    }
    return o.getComponent<Selectable>() != nullptr;
}

}  // namespace

std::vector<GameObject*> Ui::drawOrder() {
    std::unordered_set<const GameObject*> laidOut;
    std::vector<GameObject*> roots;
    std::unordered_set<const GameObject*> seenRoots;
    for (RectLayout* l : engine().findObjectsOfType<RectLayout>()) {
        GameObject& o = l->gameObject();
        if (!laidOut.insert(&o).second) continue;
        GameObject* root = &o.transform().root().gameObject();
        if (seenRoots.insert(root).second) roots.push_back(root);
    }
    std::vector<GameObject*> out;
    out.reserve(laidOut.size());
    for (GameObject* r : roots) appendLayer(*r, out, laidOut);
    return out;
}

GameObject* Ui::topModal() {
    const std::vector<GameObject*> order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (GameObject* o = *it; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
            if (o->getComponent<Modal>()) return o;
        }
    }
    return nullptr;
}

bool Ui::backKey() {
    GameObject* panel = topModal();
    if (!panel) return false;
    Selectable* back = panel->getComponent<Modal>()->back;
    if (!back || !back->isPressable()) return false;
    deliver(*back, {0.5f, 0.5f});
    return true;
}

// Asleep while Input is at rest: the host's next feed wakes it (installFramePumps), so Input's frame is
// still opened at the start of every frame in which it has something to take in.
void Ui::pumpBackKey() {
    if (!Input::still() && Input::GetKeyDown(KeyCode::Escape)) backKey();
    if (Input::atRest()) engine().idleFramePump(&Ui::pumpBackKey);
}

Selectable* Ui::hitTest(Vec2 p) {
    const std::vector<GameObject*> order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject& o = **it;
        if (!catchesClicks(o)) continue;
        const RectLayout* layout = o.getComponent<RectLayout>();
        if (!layout->enabled() || !layout->paintRect().contains(p)) continue;
        Selectable* s = o.getComponentInParent<Selectable>();
        return s && s->isPressable() ? s : nullptr;
    }
    return nullptr;
}

void Ui::deliver(Selectable& target, Vec2 at) {
    // Runs again when a queued press is delivered, as the target may have become unpressable
    // since.
    if (!target.isPressable()) return;
    if (!engine().inFrame()) {
        engine().addFramePump(kPumpSlot, &Ui::deliverPending);  // delivers them at the next frame's start
        pending().push_back({&target, at});
        return;
    }
    record("ui", {{"op", "tap"}, {"name", target.gameObject().name()}});
    target.press(at);
}

// Off the frame's list while no press waits; deliver() puts it back.
void Ui::deliverPending() {
    if (pending().empty()) {
        engine().idleFramePump(&Ui::deliverPending);
        return;
    }
    std::vector<Pending>& due = delivering();
    due.swap(pending());
    for (std::size_t i = 0; i < due.size(); ++i) {
        // A handler of an earlier press may have destroyed a later target; forget() nulled it then.
        if (Selectable* s = due[i].target) deliver(*s, due[i].at);
    }
    due.clear();
}

bool Ui::tap(std::string_view objectName) {
    for (Selectable* s : engine().findObjectsOfType<Selectable>()) {
        if (s->gameObject().name() != objectName || !s->isPressable()) continue;
        // Other Selectables of that name are passed over and the search goes on.
        if (!dynamic_cast<Button*>(s) && !dynamic_cast<Toggle*>(s)) continue;
        deliver(*s, {0.5f, 0.5f});
        return true;
    }
    return false;
}

bool Ui::clickAt(Vec2 screenPoint) {
    Selectable* s = hitTest(screenPoint);
    if (!s) return false;
    const Rect r = s->gameObject().getComponent<RectLayout>() ? s->gameObject().getComponent<RectLayout>()->screenRect() : Rect{};
    // The point as a fraction of the widget: x 150 on one starting at 100 and 200 wide gives 0.25.
    // A hit on a child graphic that sticks out can give values outside 0 to 1.
    const Vec2 at = r.width > 0 && r.height > 0 ? Vec2{(screenPoint.x - r.x) / r.width, (screenPoint.y - r.y) / r.height}
                                                : Vec2{0.5f, 0.5f};
    deliver(*s, at);
    return true;
}

std::size_t Ui::pendingCount() { return pending().size(); }

// Nulls entries instead of erasing them, since deliverPending may be walking the list by index.
void Ui::forget(const Selectable* target) {
    for (auto* list : {&pending(), &delivering()}) {
        for (Pending& p : *list) {
            if (p.target == target) p.target = nullptr;
        }
    }
}

void Ui::resetStatics() {
    pending().clear();
    delivering().clear();
}

QEL_REGISTER_STATIC_RESET(Ui::resetStatics);

}  // namespace qel
