#pragma once
// What each level number (the stored "CurrentLevel", 1 to 24) builds: its content slot, objective text,
// whether the slot's own object is shown too, its sky and environment slots, and the bullets loaded.

#include <optional>
#include <string>

struct LevelSpec {
    int content;             // level-content slot
    const char* objective;   // objective text
    bool alsoShown;          // the slot's own object is activated as well as copied
    int sky;                 // sky slot
    int environment;         // environment slot, -1 for none
    int bullets;             // loaded bullets at start, -1: the gun keeps its configured count
};

class LevelTable {
public:
    static constexpr int kLevels = 24;
    // Nothing for a number outside 1..24.
    static std::optional<LevelSpec> find(int level);
    // The number in the objective text ("Shoot 10 Fruits" -> 10).
    static int targetCount(int level);
};
