// What the toolchain's C library lacks: posix_spawnp, for code the page links and never reaches (a page
// starts no processes; the URI opener's system hand-over stays off in every host), and getrandom, over
// getentropy (the browser's crypto.getRandomValues), which fills at most 256 bytes a call.

#include <spawn.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned) {
    auto* out = static_cast<unsigned char*>(buffer);
    for (size_t at = 0; at < length;) {
        const size_t chunk = std::min<size_t>(256, length - at);
        if (getentropy(out + at, chunk) != 0) return at ? static_cast<ssize_t>(at) : -1;
        at += chunk;
    }
    return static_cast<ssize_t>(length);
}

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
