// qel-game: a window when a display is there, otherwise (or with --headless) a run on the virtual clock.

#include "app/TargetShooter.h"
#include "qel/host/Host.h"
#include "scenes/Variant.h"

int main(int argc, char** argv) {
    scenes::installVariant();
    return qel::host::run(app::targetShooter(), argc, argv);
}
