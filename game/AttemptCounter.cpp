/*
 * Counts starts of the stored level in file-scope variables, which outlive the component, so a
 * scene reload continues the count while a different CurrentLevel begins again at 1.
 */
#include "game/AttemptCounter.h"

#include <string>

#include "platform/engine/StaticReset.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"

namespace {
int level_ = 0, attempts_ = 0;
}  // namespace

void AttemptCounter::start() {
    const int level = qel::Settings::GetInt("CurrentLevel", 0);
    if (level != level_) {
        level_ = level;
        attempts_ = 0;
    }
    ++attempts_;
    if (text) text->text = "Attempt " + std::to_string(attempts_);
}

void AttemptCounter::resetStatics() {
    level_ = 0;
    attempts_ = 0;
}

QEL_REGISTER_STATIC_RESET(AttemptCounter::resetStatics);
