// qel-game run as a process: what it says on stderr and the exit status a script sees.

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/image/Texture.h"
#include "platform/ui/Screen.h"
#include "qel/Version.h"

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// What is left of a finished run: the exit status, or -1 when the shell did not exit normally, and
// the whole of stderr. Standard output is not in here; a test that wants it reads dir_/stdout.
struct GameRun {
    int status;
    std::string err;
};

// Gives each test a folder of its own, named after the test and the process id, so that tests
// running side by side in separate processes do not share files. run() puts stdout and stderr
// there, and the next run() of the same test overwrites both, so they must be read in between.
class GameProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qel-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // A process that never reached TearDown may have left a folder of this name once its id is
        // used again, and old settings in it would change the run.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Deleting the entries of a folder needs write permission on it, so the read-only test's
        // folder gets that back first. In the other tests it does not exist, and the error goes to
        // ignored instead of being thrown.
        fs::permissions(dir_ / "readonly", fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }

    fs::path write(const std::string& name, const std::string& content) {
        // The unnamed stream closes at the end of this statement, so the content has left its
        // buffer before a run opens the file. A subfolder in name must exist already.
        std::ofstream(dir_ / name) << content;
        return dir_ / name;
    }
    static std::string read(const fs::path& path) {
        // Binary keeps the bytes of pictures as they are. A file that cannot be opened reads as an
        // empty string, so a test that compares contents has to rule out empty ones itself.
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // Runs qel-game with `args` (already quoted) from the build folder; `prefix` goes before the program.
    GameRun run(const std::string& args, const std::string& stdoutTo = "", const std::string& prefix = "") {
        const std::string out = stdoutTo.empty() ? (dir_ / "stdout").string() : stdoutTo;
        // The prefix may be variable settings (LD_DEBUG=libs) or a wrapping command (setpriv ...);
        // the shell takes either before a program name. The shell opens the redirected files
        // itself, with the test's own rights, so output arrives even when setpriv has dropped
        // them. Paths stand in single quotes and therefore must not contain one.
        const std::string command = "cd '" QEL_BINARY_DIR "' && " + prefix + " ./bin/qel-game " + args + " < /dev/null > '" +
                                    out + "' 2> '" + (dir_ / "stderr").string() + "'";
        // system() returns a wait status, not the exit status: on Linux an exit with 3 arrives as
        // 768, and WEXITSTATUS turns it back into 3.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(dir_ / "stderr")};
    }

    fs::path dir_;
};

TEST_F(GameProgram, OutputThatCannotBeWrittenAndBadRunsGiveOneLineAndAStatus) {
    // The Escape key in the middle can be carried out and the two actions around it cannot, so the
    // report has to say 2 of 3 and leave out actions[1].
    const fs::path failing = write("failing.json", R"({"seconds": 2, "actions": [
        {"at": 0.5, "tap": "NoSuchBtn"}, {"at": 1, "key": "Escape"}, {"at": 1.5, "shoot": "Ghost"}]})");
    // A plain string given for err must equal the whole of stderr; HasSubstr asks only for a part
    // of it.
    struct Case {
        const char* what;
        std::string args;
        std::string stdoutTo;
        int status;
        ::testing::Matcher<std::string> err;
    };
    // /dev/full can be opened but fails every write with "No space left on device", so these cases
    // catch errors that appear only when buffered output is flushed. Status 1 stands for output
    // that could not be written, 2 for a bad option or a timeline file that cannot be opened, 3
    // for scenario actions that failed.
    const Case cases[] = {
        {"timeline on a full disk", "--headless --seconds 1 --timeline /dev/full", "", 1,
         "qel-game: cannot write the timeline to '/dev/full': No space left on device\n"},
        {"summary on a full disk", "--headless --seconds 1 --summary", "/dev/full", 1,
         "qel-game: cannot write to standard output\n"},
        {"help on a full disk", "--help", "/dev/full", 1, "qel-game: cannot write to standard output\n"},
        {"timeline in a missing folder", "--headless --seconds 1 --timeline '" + (dir_ / "no" / "t.jsonl").string() + "'", "", 2,
         HasSubstr("No such file or directory")},
        {"a run length that is not a number", "--headless --seconds nan", "", 2, HasSubstr("--seconds")},
        {"scenario actions the game does not offer", "--headless --scenario '" + failing.string() + "'", "", 3,
         AllOf(HasSubstr("scenario: actions[0] at 0.5 s: tap \"NoSuchBtn\": no active button of that name\n"),
               HasSubstr("scenario: actions[2] at 1.5 s: shoot: no active object named \"Ghost\"\n"),
               HasSubstr("qel-game: 2 of 3 scenario actions could not be carried out\n"), Not(HasSubstr("actions[1]")))},
    };
    for (const Case& c : cases) {
        const GameRun r = run(c.args, c.stdoutTo);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        EXPECT_THAT(r.err, c.err) << c.what;
    }
}

TEST_F(GameProgram, VersionIsTheProjects) {
    const GameRun r = run("--version");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(dir_ / "stdout"), "qel-game " QEL_VERSION "\n");
    EXPECT_EQ(run("--version", "/dev/full").status, 1);
}

TEST_F(GameProgram, AReadOnlyDataFolderIsSaidOnStderrAndTheRunGoesOn) {
    const fs::path data = dir_ / "readonly";
    fs::create_directories(data);
    // Mode 0555: all may list and enter the folder, none may write. Under setpriv the run is
    // neither owner nor group, so the bits for others are the ones that count.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Root writes into any folder: run as an unprivileged user to see a folder that is really read-only.
    const std::string prefix = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    // A build in a private folder (a clone under mktemp -d) cannot be run by that user at all.
    if (!prefix.empty() &&
        std::system(("cd '" QEL_BINARY_DIR "' && " + prefix + " sh -c 'test -x bin/qel-game && test -r \"" QEL_ASSET_SERVER_DIR
                     "/DefaultLaunch.json\" && test -x \"" QEL_ASSET_DIR "\"' 2>/dev/null")
                        .c_str()) != 0)
        GTEST_SKIP() << "the build folder is not reachable by an unprivileged user";
    const GameRun r = run("--headless --seconds 1 --data-dir '" + data.string() + "'", "", prefix);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("settings.db: unable to open database file; settings of this run will not be kept\n"));
    // Nothing may be left behind by the failed attempt to open the settings, not even an empty
    // file.
    EXPECT_TRUE(fs::is_empty(data));
}

// One process at a time per data folder: a second one says who has it and stops; a killed holder
// leaves nothing that stops the next run.
TEST_F(GameProgram, ASecondProcessOnADataFolderInUseIsRefused) {
    const fs::path data = dir_ / "data";
    // Started by fork and exec instead of run(), which would wait for the end. exec keeps the
    // process id, so first is the id of qel-game itself, the number the refusal below must name.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const std::string dir = data.string();
        // 86400 seconds at 1000 frames each make 86.4 million frames, which keeps the holder busy
        // while the second process starts. If a step fails, _exit ends the child without running
        // the test program's exit handlers or flushing its copied buffers.
        if (::chdir(QEL_BINARY_DIR) == 0 && std::freopen("/dev/null", "w", stdout) && std::freopen("/dev/null", "w", stderr))
            ::execl("./bin/qel-game", "qel-game", "--headless", "--fps", "1000", "--seconds", "86400", "--data-dir",
                    dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Held once the run's settings exist (the lock comes before them).
    for (int i = 0; i < 500 && !fs::exists(data / "settings.db"); ++i) ::usleep(10000);
    // The loop above waits at most 500 times 10 ms, about 5 seconds. Without this check the second
    // process might be the first to take the folder, and its status would prove nothing.
    ASSERT_TRUE(fs::exists(data / "settings.db"));
    const GameRun second = run("--headless --seconds 1 --data-dir '" + data.string() + "'");
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err, "qel-game: data folder " + data.string() + " is in use by process " + std::to_string(first) + "\n");

    ::kill(first, SIGKILL);
    // SIGKILL gives the holder no chance to clean up. waitpid returns only once it has ended, so
    // the third run does not start beside a process that is still dying.
    int status = 0;
    ::waitpid(first, &status, 0);
    const GameRun third = run("--headless --seconds 1 --data-dir '" + data.string() + "'");
    EXPECT_EQ(third.status, 0) << third.err;
}

TEST_F(GameProgram, StderrGetsProblemsOnlyUnlessAskedWhileTheTimelineKeepsEveryLine) {
    const std::string quietTimeline = (dir_ / "quiet.jsonl").string();
    const GameRun quiet = run("--headless --seconds 2 --timeline '" + quietTimeline + "'");
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "") << "the SDK's debug lines stay off stderr by default";

    const std::string debugTimeline = (dir_ / "debug.jsonl").string();
    const GameRun debug = run("--headless --seconds 2 --log-level debug --timeline '" + debugTimeline + "'");
    ASSERT_EQ(debug.status, 0) << debug.err;
    // The line breaks on both sides ask for the text as a whole line, with other output before it.
    EXPECT_THAT(debug.err, HasSubstr("\nlocaladscomplete\n"));

    EXPECT_THAT(read(quietTimeline), HasSubstr(R"("kind":"log","text":"localadscomplete")"));
    // Byte for byte the same: the log level decides what reaches stderr and nothing in the
    // timeline. This also holds the timeline to content that repeats from run to run, so a process
    // id or the time of day in it would fail here.
    EXPECT_EQ(read(quietTimeline), read(debugTimeline));
}

// The window's and the real network's libraries are opened only when a window or a real connection is:
// the dynamic loader's own account of what it loaded shows neither in a headless run.
TEST_F(GameProgram, HeadlessScreenshotsArePaintedOffscreenAndAShotThatCannotBeTakenFailsTheRun) {
    // The path goes into the JSON as it is, which works as long as it has no quote or backslash.
    const fs::path scenario = write("shots.json", R"({"seconds": 2, "actions": [{"at": 1, "screenshot": ")" +
                                                      (dir_ / "action.png").string() + R"("}]})");
    GameRun r = run("--headless --scenario '" + scenario.string() + "' --screenshot-at 0.5 '" + (dir_ / "early.png").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"early.png", "action.png"}) {
        SCOPED_TRACE(name);
        const std::string png = read(dir_ / name);
        qel::Texture shot;
        ASSERT_TRUE(shot.loadImage(std::string_view(png)));
        EXPECT_EQ(shot.width(), qel::Screen::kDefaultWidth);
        EXPECT_EQ(shot.height(), qel::Screen::kDefaultHeight);
    }

    const std::string missing = (dir_ / "no" / "shot.png").string();
    // Two failures in one run: a folder that does not exist, and a shot at 5 s when the run lasts
    // 1 s. Both must be reported, so the first may not end the reporting.
    r = run("--headless --seconds 1 --screenshot-at 0.5 '" + missing + "' --screenshot-at 5 late.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, AllOf(HasSubstr("screenshot " + missing + ": cannot write"), HasSubstr("screenshot late.png: the run ended before")));
    const fs::path bad = write("bad.json", R"({"seconds": 2, "actions": [{"at": 1, "screenshot": ")" + missing + R"("}]})");
    r = run("--headless --scenario '" + bad.string() + "'");
    // The same missing folder gives 3 here and 1 above: a shot asked for by a scenario counts as
    // an action not carried out.
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("scenario: actions[0] at 1 s: screenshot \"" + missing + "\": cannot write"));
}

// A screenshot never lands on a file the game reads or keeps (the asset folder, private storage), is
// written whole through a temporary file, and a failure says the system's reason.
TEST_F(GameProgram, ScreenshotTargetsInTheGamesFoldersAreRefusedAndFailuresSayWhy) {
    const std::string asset = QEL_ASSET_DIR "/QTS1Disclaimer.png";
    const std::string assetBytes = read(asset);
    // read() gives an empty string for a missing file, and two of those would pass the comparison
    // after the runs.
    ASSERT_FALSE(assetBytes.empty());
    const fs::path data = dir_ / "data";
    write("file", "a file, not a folder");
    struct Case {
        const char* what;
        std::string target;
        std::string error;  // after "screenshot TARGET: "
    };
    const Case cases[] = {
        {"a file of the asset folder", asset, "refused: inside the game's asset folder"},
        {"the asset folder by another spelling", QEL_ASSET_DIR "/../assets/new.png", "refused: inside the game's asset folder"},
        {"private storage", (data / "shot.png").string(), "refused: inside the game's data folder"},
        {"a folder that is a file", (dir_ / "file" / "shot.png").string(), "cannot write " + (dir_ / "file" / "shot.png").string() + ": Not a directory"},
        {"a missing folder", (dir_ / "no" / "shot.png").string(), "cannot write " + (dir_ / "no" / "shot.png").string() + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun r = run("--headless --seconds 1 --data-dir '" + data.string() + "' --screenshot-at 0.5 '" + c.target + "'");
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("screenshot " + c.target + ": " + c.error + "\n"));
    }
    EXPECT_EQ(read(asset), assetBytes);
    // This is where the spelling with ".." would have landed.
    EXPECT_FALSE(fs::exists(QEL_ASSET_DIR "/new.png"));
    EXPECT_FALSE(fs::exists(data / "shot.png"));

    // Over an existing file: replaced whole, and nothing but the shot is left beside it.
    fs::create_directories(dir_ / "shots");
    // "old" is no picture, so a shot that loads afterwards proves that the content was replaced.
    write("shots/shot.png", "old");
    const GameRun r = run("--headless --seconds 1 --screenshot-at 0.5 '" + (dir_ / "shots" / "shot.png").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    qel::Texture shot;
    EXPECT_TRUE(shot.loadImage(std::string_view(read(dir_ / "shots" / "shot.png"))));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "shots"), fs::directory_iterator()), 1);
}

TEST_F(GameProgram, AHeadlessRunLoadsNeitherTheWindowNorTheNetworkLibraryNorLibcrypto) {
    // LD_DEBUG=libs makes the dynamic loader write each library it looks for to stderr, including
    // those opened while the program runs.
    const GameRun r = run("--headless --seconds 2", "", "LD_DEBUG=libs");
    ASSERT_EQ(r.status, 0) << r.err;
    // Without this match the three absences below would also hold for a loader that had printed
    // nothing.
    EXPECT_THAT(r.err, HasSubstr("libsqlite3")) << "the loader's account is on stderr";
    EXPECT_THAT(r.err, AllOf(Not(HasSubstr("libSDL2")), Not(HasSubstr("libcurl")), Not(HasSubstr("libcrypto"))));
}

TEST_F(GameProgram, TheWindowPlaysAScenarioWithItsServersAndActionsAndEndsAfterTheGivenSeconds) {
    const std::string account = "https://ads.qelgames.example/account/QTS1/AccountDetails.txt";
    // The scenario brings one thing of each kind for the window run to honour: a stored setting, a
    // web answer and an action. The button does not exist, so the attempt itself shows in the exit
    // status and on stderr.
    const fs::path scenario = write("window.json", R"({"settings": {"ConsentAd": 1}, "http": [{"url": ")" + account +
                                                       R"(", "body": "served by the scenario"}],
        "actions": [{"at": 0.5, "clock": "real", "tap": "NoSuchBtn"}]})");
    const fs::path timeline = dir_ / "t.jsonl";
    const GameRun r = run("--scenario '" + scenario.string() + "' --seconds 3 --summary --timeline '" + timeline.string() + "'",
                          "",
                          // SDL's video driver, opened at run time, keeps allocations to the process's end that the
                          // leak checker of a sanitizer build cannot attribute once the library is closed.
                          "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_THAT(r.err, HasSubstr("1 of 1 scenario actions could not be carried out"));
    // The offscreen driver needs no display, but a fall back to a headless run could meet the
    // other checks too, so it is ruled out here.
    EXPECT_THAT(r.err, Not(HasSubstr("running headless")));
    bool served = false, consented = false;
    std::ifstream lines(timeline);
    for (std::string line; std::getline(lines, line);) {
        const auto e = nlohmann::json::parse(line);
        // The kind is tested first because the other fields depend on it, and [] on a constant
        // JSON object requires the key to exist. An event without an "error" field counts as
        // answered.
        if (e["kind"] == "http" && e["url"] == account && e["op"] == "done") served = e.value("error", "").empty();
        if (e["kind"] == "scene" && e["op"] == "load" && e["index"] == 1) consented = true;
    }
    EXPECT_TRUE(consented) << "the scenario's stored consent skips the dialog";
    EXPECT_TRUE(served) << "the scenario's route answers, not the network";
    // The summary begins as a headless one does: what a person asks first, then the timeline's digest.
    const std::string summary = read(dir_ / "stdout");
    EXPECT_THAT(summary, ::testing::StartsWith("Levels: "));
    EXPECT_THAT(summary, AllOf(HasSubstr("\nAds per placement:\n"), HasSubstr("\nFirst ad on screen: "),
                               HasSubstr("\nActions not carried out: 1\n  scenario: actions[0] at 0.5 s: tap \"NoSuchBtn\""),
                               HasSubstr("\nTimeline: ")));
}

// Without a display server no window can be seen (SDL would still open one on a render node): the run
// goes headless, says so in one line, ends, and leaves the player's data folder alone.
TEST_F(GameProgram, AWindowRunWithoutADisplayRunsHeadlessAndLeavesThePlayersFolderAlone) {
    // Taking SDL_VIDEODRIVER away as well keeps a driver set in the surrounding environment from
    // deciding the outcome. timeout stops a run that hangs after 60 seconds, and its status 124
    // then fails the check for 0.
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME='" + (dir_ / "xdg").string() +
                            "' HOME='" + (dir_ / "home").string() + "' timeout 60";
    // Neither command line has --seconds, so the run has to come to an end by itself.
    for (const std::string args : {"--summary", "--scenario " QEL_ASSET_SERVER_DIR "/DefaultLaunch.json --summary"}) {
        SCOPED_TRACE(args);
        const GameRun r = run(args, "", env);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "qel-game: no display (DISPLAY and WAYLAND_DISPLAY are not set); running headless\n");
        EXPECT_THAT(read(dir_ / "stdout"), HasSubstr("Ads per placement:"));
        // The test never creates these two folders, so anything the run stored in them would make
        // them appear.
        EXPECT_FALSE(fs::exists(dir_ / "xdg")) << "the player's data folder";
        EXPECT_FALSE(fs::exists(dir_ / "home"));
    }
}

}  // namespace
