#include "app/HeadlessHost.h"

#include <cmath>
#include <iostream>
#include <stdexcept>

#include "app/GameRuntime.h"
#include "app/TimelineWriter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Timeline.h"
#include "platform/http/Http.h"
#include "platform/http/SimulatedTransport.h"

namespace app {

int runHeadless(const GameOptions& options) {
    std::unique_ptr<TimelineWriter> writer;
    try {
        writer = std::make_unique<TimelineWriter>(options.timelinePath);
    } catch (const std::exception& e) {
        std::cerr << "qel-game: " << e.what() << "\n";
        return 2;
    }
    // A long run streams to the file; keeping every event in memory is for tests.
    qel::Timeline::global().setRetain(false);
    qel::Engine& engine = qel::Engine::instance();
    startAppRun(options.seed, [&engine] {
        // Nothing of a headless run leaves the machine: every request is answered by the simulation.
        qel::Http::setTransport(std::make_unique<qel::SimulatedTransport>([&engine] { return engine.realTime(); }));
    });

    const double step = 1.0 / options.fps;
    const auto frames = static_cast<long long>(std::llround(options.seconds * options.fps));
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(step);
    engine.quit();

    if (options.summary) std::cout << writer->summary();
    writer.reset();
    engine.newRun(options.seed);
    qel::Timeline::global().setRetain(true);
    return 0;
}

}  // namespace app
