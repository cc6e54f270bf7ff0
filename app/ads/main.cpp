// qel-ads: inspect, lint and simulate configuration documents.

#include <iostream>
#include <string>
#include <vector>

#include "app/TargetShooter.h"
#include "app/ads/AdsTool.h"
#include "app/ads/TextOut.h"

int main(int argc, char** argv) {
    // Its sessions are the target shooter's.
    app::useTargetShooter();
    int status = 1;
    try {
        status = adstool::runAdsTool(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        // No input may abort the program: whatever escaped is one line and a failure.
        std::cerr << "qel-ads: " << adstool::validUtf8(e.what()) << "\n";
        return 1;
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "qel-ads: cannot write to standard output\n";
        return status == 0 ? 1 : status;
    }
    return status;
}
