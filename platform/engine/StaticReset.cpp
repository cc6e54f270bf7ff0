/*
 * Keeps one process-wide list of reset functions, which add fills and resetAll calls in turn.
 */
#include "platform/engine/StaticReset.h"

#include <vector>

namespace qel::StaticReset {

namespace {
// A function-local static exists from its first use, so static initialisers in other source files
// can register in whatever order they run.
std::vector<std::function<void()>>& registry() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool add(std::function<void()> reset) {
    registry().push_back(std::move(reset));
    return true;
}

void resetAll() {
    for (auto& reset : registry()) reset();
}

}  // namespace qel::StaticReset
