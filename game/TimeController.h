#pragma once
// The level countdown and its clock text; reports a failure once when time is up.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace qel {
struct AudioClip;
class Text;
}

class TimeController : public qel::Component {
public:
    qel::Text* timecounterText = nullptr;
    qel::Text* TimeUptext = nullptr;  // its parent object is the time's-up box
    std::vector<int> timeToCompleteLevels = std::vector<int>(10, 0);  // indexed by level index mod 10
    float timeToCompleteLevel = 0;
    static bool isTimeOver;
    static bool isGamePaused;
    bool checkIt = false;
    // Heard once a second through the last ten seconds of the countdown.
    const qel::AudioClip* tickSound = nullptr;

    void start() override;
    void update() override;

    void starton_failtime();
    qel::Routine Delay(float t);

    // "0" + minutes + ":" + seconds, seconds with a leading "0" below 10.
    static std::string clockText(float seconds);
    static void resetStatics();

private:
    const std::string& shownClockText();

    long tickedAt_ = -1;
    long shownWhole_ = 0;
    long shownMinutes_ = 0;
    std::string shownText_;
};
