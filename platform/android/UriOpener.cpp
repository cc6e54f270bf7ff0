/*
 * Records each URI, then hands it to an external program if the host allows that and the scheme is
 * accepted. Started programs are remembered by process id, and each later open collects those that
 * have ended without blocking. waitForOpeners uses the same collection but waits for each one.
 */
#include "platform/android/UriOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Timeline.h"

extern char** environ;

namespace qel {

namespace {

bool g_allowed = false;

std::string& opener() {
    static std::string program = "xdg-open";
    return program;
}

std::vector<pid_t>& children() {
    static std::vector<pid_t> pids;
    return pids;
}

// Collects openers that have ended so they do not linger as zombies.
void reap(bool block) {
    auto& pids = children();
    std::erase_if(pids, [block](pid_t pid) {
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        // With WNOHANG, 0 means the child is still running, so it stays listed. Its pid means it
        // was collected, and -1 that it cannot be waited for; both drop the entry.
        return r != 0;
    });
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void spawnOpener(const std::string& uri) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the child an empty standard input, so it cannot consume the host's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string program = opener();
    // argv must end with a null pointer, and its strings must outlive the spawn call; program is a
    // local copy for that reason.
    std::vector<char*> argv{program.data(), const_cast<char*>(uri.c_str()), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        Log::warning("UriOpener: cannot start " + program + ": " + std::strerror(rc));
        return;
    }
    children().push_back(pid);
}

}  // namespace

void UriOpener::setSystemOpenAllowed(bool allowed) { g_allowed = allowed; }
bool UriOpener::systemOpenAllowed() { return g_allowed; }
void UriOpener::setSystemOpener(std::string program) { opener() = std::move(program); }

bool UriOpener::isSystemScheme(std::string_view uri) {
    for (char c : uri) {
        auto u = static_cast<unsigned char>(c);
        // Rejects control characters, space and DEL anywhere in the URI; bytes from 0x80 up pass.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    auto colon = uri.find(':');
    // Something must follow the colon: "https:" is refused, "market:x" is accepted.
    if (colon == std::string_view::npos || colon + 1 == uri.size()) return false;
    std::string scheme = lower(uri.substr(0, colon));
    return scheme == "http" || scheme == "https" || scheme == "market";
}

void UriOpener::open(std::string_view uri) {
    record("uri", {{"uri", uri}});
    // Runs before the permission check, so ended children are collected even after opening was
    // switched off.
    reap(false);
    if (!g_allowed) return;
    if (!isSystemScheme(uri)) {
        Log::warning("UriOpener: not handing \"" + std::string(uri) +
                   "\" to the system; only http, https and market URIs are opened");
        return;
    }
    spawnOpener(std::string(uri));
}

void UriOpener::waitForOpeners() { reap(true); }

}  // namespace qel
