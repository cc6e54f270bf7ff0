// balloons: Balloon Pop in a window, or headless with --headless (the options of qel::host::run).

#include "Balloons.h"

int main(int argc, char** argv) {
    balloons::setIdentity();
    return qel::host::run(balloons::game(), argc, argv);
}
