/*
 * Holds the level index that analytics and result dialogs read.
 */
#include "game/GlobalScripts.h"

#include "platform/engine/StaticReset.h"

int GlobalScripts::CurrLevelIndex = 0;

void GlobalScripts::resetStatics() { CurrLevelIndex = 0; }
QEL_REGISTER_STATIC_RESET(GlobalScripts::resetStatics);
