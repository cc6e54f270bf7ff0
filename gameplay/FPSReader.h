#pragma once
// The process's frame-rate monitor: the smoothed frame rate sampled once per second of game time, ten
// samples averaged, and one analytics event per ten seconds naming the 5-fps band of the average. The
// first monitor survives scene loads; any later one destroys itself when it wakes.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class FPSReader : public qel::Component {
public:
    float deltaTime = 0;
    static FPSReader* _Instance;
    std::array<float, 10> FPSec{};
    float fps = 0;
    int SecCount = 1;
    int AvgFPS = 0;
    float TotFps = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Sends the band event of `fps`; below 1 only logs "Garbage Values".
    void GetRange(float fps);
    // The event name of a value's band; "" below 1.
    static std::string bandOf(float fps);
    // The rounded mean of a window's samples (halves to the even neighbour).
    static int averageOf(const std::array<float, 10>& samples);

    static void resetStatics();

private:
    qel::Routine sampling();
};
