/*
 * Finds a Chromium program and has it render one local page into a PNG. Each screenshot gets a
 * scratch folder for the profile, home and log, and the browser runs as a child process in its own
 * group. The parent polls until the child ends or the deadline passes, kills what remains of the
 * group, and reads the log before deleting the folder. Only then does it judge the outcome, so
 * each failure after a successful start can quote the browser's last output.
 */
#include "tests/support/HeadlessBrowser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace qeltest {

namespace {

namespace fs = std::filesystem;

// The regular-file test matters because a folder can also pass the execute check.
bool isProgram(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string fileUrl(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// The last lines of the browser's output, for a failure message: most of what it prints is noise
// about services this machine lacks (D-Bus, GPU), so none of it decides anything.
std::string tail(const fs::path& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string out;
    // With 30 lines the loop starts at index 18. Shorter logs start at 0, since the unsigned
    // subtraction would otherwise wrap to a huge index.
    for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i) out += "\n  " + lines[i];
    return out.empty() ? " (no output)" : out;
}

}  // namespace

std::string HeadlessBrowser::find() {
    if (const char* set = std::getenv("QEL_CHROMIUM"); set && *set) return set;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry would turn the candidate into "/chromium" at the root.
        if (dir.empty()) continue;
        const std::string candidate = dir + "/chromium";
        if (isProgram(candidate)) return candidate;
    }
    return {};
}

bool HeadlessBrowser::screenshot(const std::string& page, const std::string& png, int width, int height,
                                 std::string* error) const {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::string pattern = (fs::path(::testing::TempDir()) / "qel-browser-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the name of the folder it
    // made.
    if (!::mkdtemp(pattern.data())) return fail("cannot make a scratch folder: " + std::string(std::strerror(errno)));
    const fs::path scratch = pattern;
    const fs::path log = scratch / "browser.log";
    fs::create_directories(scratch / "home");
    std::error_code ec;
    fs::remove(png, ec);  // an old screenshot must not pass for a new one

    std::vector<std::string> args{program_,
                                  "--headless",
                                  "--disable-gpu",
                                  "--disable-quic",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--hide-scrollbars",
                                  "--user-data-dir=" + (scratch / "profile").string(),
                                  "--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                  "--screenshot=" + fs::absolute(png).string()};
    // Chromium will not start as root with its sandbox; other users keep it.
    if (::geteuid() == 0) args.emplace_back("--no-sandbox");
    args.push_back(fileUrl(page));
    // These pointers refer into the strings of args, which must stay alive and unchanged until the
    // spawn. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Besides its profile, Chromium writes crash-report settings and a dconf cache under the home
    // folder: those go to the scratch folder too.
    std::vector<std::string> env;
    // The inherited values are dropped rather than followed by new ones, because with duplicate
    // names a lookup may return the first.
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with("HOME=") && !v.starts_with("XDG_CONFIG_HOME=") && !v.starts_with("XDG_CACHE_HOME="))
            env.emplace_back(v);
    }
    env.push_back("HOME=" + (scratch / "home").string());
    env.push_back("XDG_CONFIG_HOME=" + (scratch / "home/.config").string());
    env.push_back("XDG_CACHE_HOME=" + (scratch / "home/.cache").string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Actions run in the order added: descriptor 1 must already be the log when 2 is made a copy
    // of it.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    // Its own process group, so the renderer and helper processes it starts end with it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid, which is what lets kill(-pid)
    // below reach its helpers.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    // The error number comes back as the return value, not through errno, hence strerror(spawned)
    // below.
    const int spawned = ::posix_spawnp(&pid, program_.c_str(), &files, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        fs::remove_all(scratch, ec);
        return fail("cannot start " + program_ + ": " + std::strerror(spawned));
    }

    int status = 0;
    pid_t waited = 0;
    const auto until = std::chrono::steady_clock::now() + deadline_;
    // With WNOHANG, 0 means the child is still running. Any other result except an interrupted
    // call leaves the loop, and the deadline is checked only after a poll, so a child that has
    // just ended is still noticed.
    while ((waited = ::waitpid(pid, &status, WNOHANG)) == 0 || (waited < 0 && errno == EINTR)) {
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool ended = waited == pid;
    ::kill(-pid, SIGKILL);  // what is left of its group, or all of it past the deadline
    const int waitError = waited < 0 ? errno : 0;
    // A child killed at the deadline must still be reaped, or it would stay behind as a zombie.
    // This wait may block, since SIGKILL has already been sent.
    if (!ended && waitError == 0) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // The log lives in the scratch folder, so its tail has to be copied out before the folder
    // goes.
    const std::string output = tail(log);
    fs::remove_all(scratch, ec);

    if (waitError != 0) return fail("cannot wait for " + program_ + ": " + std::strerror(waitError));
    // Tested before the exit status, which after a timeout would normally show only our own
    // SIGKILL and hide the real cause.
    if (!ended) return fail(program_ + " did not finish within " + std::to_string(deadline_.count()) + " s; its output:" + output);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string how = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                                  : "was ended by signal " + std::to_string(WTERMSIG(status));
        return fail(program_ + " " + how + "; its output:" + output);
    }
    // Exit status 0 alone is not enough. Since an old file was removed before the start, a
    // non-empty PNG here should come from this run.
    if (!fs::exists(png) || fs::file_size(png, ec) == 0)
        return fail(program_ + " exited with 0 but wrote no screenshot to " + png + "; its output:" + output);
    return true;
}

}  // namespace qeltest
