#pragma once
// Runs a game built on the engine and the ad SDK as qel-game runs the target shooter: a window when a
// display is there (or a scenario played in it on the wall clock), otherwise, or with --headless, a
// session on the virtual clock from a scenario file that writes the timeline (--help lists the options).
//
//     int main(int argc, char** argv) {
//         qel::ads::setIdentity({.gameId = "BLN1", .packageName = "com.example.balloons"});
//         return qel::host::run({.program = "balloons", .registerScenes = registerScenes,
//                                .assetDir = BALLOONS_ASSET_DIR}, argc, argv);
//     }

#include <functional>
#include <string>

namespace qel {
class SceneManager;
}

namespace qel::host {

struct Game {
    // Names the program in its messages and --help, and the window's data folder
    // ($XDG_DATA_HOME/<program>, by default ~/.local/share/<program>).
    std::string program = "qel-game";
    // The first lines of --help.
    std::string description;
    // Printed by --version after the program's name; empty: the SDK's version (qel/Version.h).
    std::string version;
    std::string windowTitle = "QEL";
    // Fills the build list at the start of every app run: the SDK's scenes at 0 to 3
    // (qel::ads::registerScenes) and the game's own from 4, its main menu, on.
    std::function<void(qel::SceneManager&)> registerScenes;
    // The game's built asset folder: its encrypted local document, texts and pictures, each file named
    // with the game's prefix (qel::ads::Identity::gameId).
    std::string assetDir = "assets";
    // The folder holding DefaultLaunch.json, the scenario a headless run without --scenario plays
    // (the consent taps of a first launch are added to it); empty: such a run plays an empty scenario.
    std::string launchDir;
};

// Registers `game` for the process (every app run takes its scenes and folders from it), reads the
// command line and runs; returns the exit status: 0 the run went as asked, 1 the timeline or standard
// output could not be written in full, 2 a bad command line or scenario file, 3 a headless run ended
// with scenario actions that could not be carried out.
int run(const Game& game, int argc, char** argv);

}  // namespace qel::host
