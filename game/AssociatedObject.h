#pragma once
// An object that belongs to an objective: shown when the objective comes into view, hidden when the
// run moves past it if DisableOnNext is set.

namespace qel {
class GameObject;
}

struct AssociatedObject {
    bool DisableOnNext = false;
    qel::GameObject* AObject = nullptr;
};
