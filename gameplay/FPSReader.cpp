/*
 * Smooths the unscaled frame time in update and lets a routine sample the resulting `fps` into a
 * ten-slot window. Each full window is averaged and turned into a band name, which goes out as an
 * analytics event. `_Instance` marks the one monitor that is kept: awake claims it and onDestroy
 * gives it up.
 */
#include "gameplay/FPSReader.h"

#include <cfenv>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "sdk/HalvornAds.h"

FPSReader* FPSReader::_Instance = nullptr;

void FPSReader::resetStatics() { _Instance = nullptr; }
QEL_REGISTER_STATIC_RESET(FPSReader::resetStatics);

namespace {
// Nearest integer, halves to the even neighbour, whatever rounding mode the process was left in.
float roundHalfEven(float v) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(v);
    // The rounding mode is shared by all floating-point work of the thread, so it is put back.
    std::fesetround(mode);
    return r;
}
}  // namespace

void FPSReader::awake() {
    if (_Instance && _Instance != this) {
        qel::Log::write(gameObject().name());
        qel::engine().destroy(gameObject());
        return;
    }
    _Instance = this;
    qel::engine().dontDestroyOnLoad(gameObject());
}

void FPSReader::onDestroy() {
    // A duplicate destroyed by awake also ends up here and must not clear the pointer to the
    // surviving monitor.
    if (_Instance == this) _Instance = nullptr;
}

void FPSReader::start() {
    FPSec.fill(0);
    startRoutine(sampling());
}

void FPSReader::update() {
    // Each frame closes a tenth of the gap: from 0.02, a frame of 0.03 s gives 0.021, so `fps`
    // drops from 50 to about 47.6.
    deltaTime += (qel::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    fps = 1.0f / deltaTime;
}

qel::Routine FPSReader::sampling() {
    for (;;) {
        // `SecCount` is the 1-based slot to fill next, so 11 means that all ten are filled.
        if (SecCount > 10) {
            for (float s : FPSec) TotFps += s;
            AvgFPS = averageOf(FPSec);
            SecCount = 1;
            GetRange(static_cast<float>(AvgFPS));
            TotFps = 0;
        }
        co_await qel::WaitForSeconds{1};
        FPSec[static_cast<std::size_t>(SecCount - 1)] = roundHalfEven(fps);
        ++SecCount;
    }
}

int FPSReader::averageOf(const std::array<float, 10>& samples) {
    float total = 0;
    for (float s : samples) total += s;
    return static_cast<int>(roundHalfEven(total / 10));
}

std::string FPSReader::bandOf(float a) {
    // Written as a negation so that NaN is caught together with the values below 1.
    if (!(a >= 1)) return "";
    if (a > 100) return "FPS (100>>)";
    // Bands of five whole numbers: 1-5, 6-10, ... 96-100; a value between two bands goes up to the next.
    const int top = static_cast<int>(std::ceil(a / 5)) * 5;
    // An average of 58 has top 60 and gives "FPS (56-60)"; 60 itself stays in that band.
    return "FPS (" + std::to_string(top - 4) + "-" + std::to_string(top) + ")";
}

void FPSReader::GetRange(float value) {
    const std::string band = bandOf(value);
    if (band.empty()) {
        qel::Log::write("Garbage Values");
        return;
    }
    QelAdSdk::HalvornAds::SendAnalyticsEvent(band);
    qel::Log::write(band);
}
