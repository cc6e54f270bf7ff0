#include "game/TimeController.h"

#include <cmath>
#include <cstdlib>

#include "game/Game_Script.h"
#include "game/GlobalScripts.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

bool TimeController::isTimeOver = false;
bool TimeController::isGamePaused = false;

void TimeController::resetStatics() {
    isTimeOver = false;
    isGamePaused = false;
}
QEL_REGISTER_STATIC_RESET(TimeController::resetStatics);

void TimeController::start() {
    // A level index is never negative in play, but the remainder must still index the table.
    const int n = static_cast<int>(timeToCompleteLevels.size());
    int remainder = GlobalScripts::CurrLevelIndex % 10;
    // In C++ the remainder keeps the sign: -3 % 10 is -3, and adding 10 gives slot 7. Index 13
    // gives slot 3.
    if (remainder < 0) remainder += 10;
    timeToCompleteLevel = remainder < n ? static_cast<float>(timeToCompleteLevels[static_cast<std::size_t>(remainder)]) : 0;
    checkIt = false;
    isTimeOver = false;
    isGamePaused = false;
}

std::string TimeController::clockText(float value) {
    // Past the time-out the value sits a fraction of a frame below 0; the clock shows 00:00 then.
    if (value < 0) value = 0;
    // 75.4 becomes 75, so seconds 15 and minutes 1, shown as "01:15".
    const long whole = static_cast<long>(value);  // toward zero
    const long seconds = whole % 60;
    const long minutes = static_cast<long>(std::fabs(value / 60.0f));
    return "0" + std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

const std::string& TimeController::shownClockText() {
    // The same whole seconds and minutes clockText shows; the text is built again only when they change.
    const float value = timeToCompleteLevel < 0 ? 0 : timeToCompleteLevel;
    const long whole = static_cast<long>(value);
    const long minutes = static_cast<long>(std::fabs(value / 60.0f));
    // The empty check forces the first build, since a countdown starting at 0 would match the
    // initial zeros.
    if (shownText_.empty() || whole != shownWhole_ || minutes != shownMinutes_) {
        shownWhole_ = whole;
        shownMinutes_ = minutes;
        shownText_ = clockText(value);
    }
    return shownText_;
}

void TimeController::update() {
    const std::string& text = shownClockText();
    if (timeToCompleteLevel >= 0 && !isGamePaused) timeToCompleteLevel -= qel::Time::deltaTime();
    // The last ten seconds tick, each once, as the clock reaches it (ceil in 1..10: the clock in (0, 10]).
    if (tickSound && !isTimeOver && timeToCompleteLevel > 0 && timeToCompleteLevel <= 10) {
        const long left = static_cast<long>(std::ceil(timeToCompleteLevel));
        if (left != tickedAt_ && qel::Time::deltaTime() > 0) {
            tickedAt_ = left;
            if (const qel::GameObject* cam = qel::engine().findWithTag("MainCamera"))
                qel::AudioSource::PlayClipAtPoint(tickSound, cam->transform().position(), 0.7f);
        }
    }
    if (timeToCompleteLevel < 0 && !isTimeOver) {
        if (TimeUptext) {
            if (qel::Transform* box = TimeUptext->transform().parent()) box->gameObject().setActive(true);
            TimeUptext->text = "Time's Up You Are Late ";
        }
        if (Game_Script::instance) Game_Script::instance->OnFailAfter(0);
        isTimeOver = true;
    }
    if (timecounterText && timecounterText->text != text) timecounterText->text = text;
}

void TimeController::starton_failtime() {
    // Grants ten more seconds; clearing isTimeOver below arms the time-out again.
    timeToCompleteLevel = 10;
    checkIt = false;
    isTimeOver = false;
    isGamePaused = false;
}

qel::Routine TimeController::Delay(float t) {
    co_await qel::WaitForSeconds{t};
    if (Game_Script::instance) Game_Script::instance->OnFail();
}
