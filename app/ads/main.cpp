// qel-ads: inspect, lint and simulate configuration documents.

#include <iostream>
#include <string>
#include <vector>

#include "app/TargetShooter.h"
#include "app/ads/AdsTool.h"

int main(int argc, char** argv) {
    // Its sessions are the target shooter's.
    app::useTargetShooter();
    const int status = adstool::runAdsTool(std::vector<std::string>(argv + 1, argv + argc));
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "qel-ads: cannot write to standard output\n";
        return status == 0 ? 1 : status;
    }
    return status;
}
