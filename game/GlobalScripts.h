#pragma once
// Values shared by the menus and the play screen for the whole app run.

class GlobalScripts {
public:
    // Zero-based index of the level being played.
    static int CurrLevelIndex;
    static void resetStatics();
};
