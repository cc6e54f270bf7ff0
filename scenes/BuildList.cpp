#include "scenes/BuildList.h"

namespace scenes {

void registerBuildList(qel::SceneManager&) {}

}  // namespace scenes
