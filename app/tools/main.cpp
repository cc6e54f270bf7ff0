// qel-launch-scenario LOCAL.xml ACCOUNT.xml GLOBAL.xml PROBE_URL OUT_DIR: the build step that prepares the
// built-in headless launch (see LaunchScenario.h).

#include <iostream>

#include "app/tools/LaunchScenario.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: qel-launch-scenario LOCAL.xml ACCOUNT.xml GLOBAL.xml PROBE_URL OUT_DIR\n";
        return 2;
    }
    const std::string error = app::LaunchScenario::write(argv[1], argv[2], argv[3], argv[4], argv[5]);
    if (error.empty()) return 0;
    std::cerr << "qel-launch-scenario: " << error << "\n";
    return 1;
}
