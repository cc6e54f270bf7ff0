#include "game/SceneOrder.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {
void loadRelative(int step) {
    qel::SceneManager& scenes = qel::engine().scenes();
    qel::Scene* active = scenes.activeScene();
    const int target = active ? active->buildIndex() + step : -1;
    // Past either end of the build list there is nothing to open; the screen stays.
    if (target < 0 || scenes.nameOf(target).empty()) {
        qel::Log::write("no scene at build index " + std::to_string(target));
        return;
    }
    scenes.loadScene(target);
}
}  // namespace

void SceneOrder::loadNext() { loadRelative(1); }
void SceneOrder::loadPrevious() { loadRelative(-1); }
