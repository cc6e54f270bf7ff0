// What the toolchain's C library declares but does not define, for code the page links and never
// reaches: a page starts no processes (the URI opener's system hand-over stays off in every host).

#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
