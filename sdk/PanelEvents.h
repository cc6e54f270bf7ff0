#pragma once
// Shows and hides the screens' panels and dialogs, recording each change as a "panel" timeline event
// {name, op: "show" | "hide"}, so that a run's timeline tells which panel the player saw when.

namespace qel {
class GameObject;
}

class PanelEvents {
public:
    // A missing panel is skipped; setting the state it already has records nothing.
    static void show(qel::GameObject* panel, bool on);
};
