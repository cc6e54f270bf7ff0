#pragma once
// Moves through the build order relative to the screen that is open: "Play" opens the next scene,
// "Back" the previous one.

class SceneOrder {
public:
    static void loadNext();
    static void loadPrevious();
};
