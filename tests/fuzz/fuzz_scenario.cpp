// Fuzzes the scenario parser over arbitrary documents: every input is either a scenario or a
// ScenarioError naming what is wrong; nothing else may escape, crash or hang.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        app::Scenario s = app::parseScenario(std::string_view(reinterpret_cast<const char*>(data), size));
        (void)s;
    } catch (const app::ScenarioError&) {
    }
    return 0;
}
