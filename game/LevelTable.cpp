/*
 * Answers lookups into a fixed table of level settings by 1-based level number. find turns the
 * number into a row and rejects what lies outside the table, and targetCount builds on it to read
 * the number out of the objective text.
 */
#include "game/LevelTable.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr LevelSpec kTable[LevelTable::kLevels] = {
    {0, "Shoot 3 Fruits", false, 0, 0, 4},    {1, "Shoot 4 Fruits", false, 0, 0, 6},
    {2, "Shoot 6 Fruits", false, 0, 0, 8},    {3, "Shoot 6 Fruits", false, 0, 0, 8},
    {4, "Shoot 6 Fruits", false, 0, 0, 8},    {5, "Shoot 6 Fruits", false, 0, 1, 9},
    {6, "Shoot 8 Fruits", false, 0, 1, 12},   {7, "Shoot 5 Fruits", false, 0, 1, 8},
    {8, "Shoot 5 Fruits", true, 0, 1, 6},     {9, "Shoot 5 Fruits", true, 0, 1, 7},
    {10, "Shoot 4 Fruits", true, 0, 2, 6},    {11, "Shoot 4 Fruits", true, 1, 2, 6},
    {12, "Shoot 10 Fruits", true, 0, -1, 14}, {13, "Shoot 8 Fruits", true, 0, 0, 10},
    {14, "Shoot 8 Fruits", true, 0, 0, 10},   {15, "Shoot 8 Fruits", true, 0, 0, 12},
    {16, "Shoot 6 Fruits", true, 0, 0, 7},    {17, "Shoot 12 Fruits", true, 0, 0, 15},
    {18, "Shoot 8 Fruits", true, 0, 0, 10},   {19, "Shoot 8 Fruits", true, 0, 0, 10},
    {20, "Shoot 5 Fruits", true, 0, 4, -1},   {21, "Shoot 4 Fruits", true, 1, 4, -1},
    {22, "Shoot 10 bottles", true, 2, 4, -1}, {23, "Shoot 4 bottles", true, 3, 4, -1},
};

}  // namespace

std::optional<LevelSpec> LevelTable::find(int level) {
    if (level < 1 || level > kLevels) return std::nullopt;
    return kTable[level - 1];
}

int LevelTable::targetCount(int level) {
    auto spec = find(level);
    if (!spec) return 0;
    // Skips the six characters of "Shoot " and lets atoi stop at the first non-digit, so "Shoot 10
    // bottles" gives 10; an objective text must keep that prefix.
    return std::atoi(spec->objective + std::strlen("Shoot "));
}
