/*
 * Builds the caption from the stored level, adding the objective on a second line only when the
 * table knows that level.
 */
#include "game/LoadingCaption.h"

#include <string>

#include "game/LevelTable.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"

void LoadingCaption::onEnable() {
    if (!text) return;
    const int level = qel::Settings::GetInt("CurrentLevel", 1);
    const auto spec = LevelTable::find(level);
    text->text = "Level " + std::to_string(level) + (spec ? std::string("\n<size=26>") + spec->objective + "</size>" : std::string());
}
