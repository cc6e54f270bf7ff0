#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings/SqliteSettingsStore.h"

namespace fs = std::filesystem;

// A child writes key_i = i and acknowledges each write once it has returned; the parent kills it with
// SIGKILL mid-stream. Every acknowledged write must be in the store afterwards.
TEST(SettingsDurability, NoAcknowledgedWriteIsLostWhenTheProcessIsKilled) {
    std::string tmpl = (fs::temp_directory_path() / "qel-durable-XXXXXX").string();
    fs::path dir = ::mkdtemp(tmpl.data());
    std::string path = (dir / "settings.db").string();

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        auto store = qel::SqliteSettingsStore::open(path);
        if (!store) ::_exit(2);
        for (int i = 0; i < 1000000; ++i) {
            if (!store->setInt("key_" + std::to_string(i), i)) ::_exit(3);
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
        ::_exit(0);
    }
    ::close(fds[1]);

    // Kill after a few hundred acknowledgements, or after 30 s whatever the count.
    constexpr int kKillAfter = 300;
    std::vector<int> acked;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool killed = false;
    for (;;) {
        if (!killed && (acked.size() >= kKillAfter || std::chrono::steady_clock::now() > deadline)) {
            ::kill(child, SIGKILL);
            killed = true;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 1000) == 0) continue;
        int i = 0;
        ssize_t n = ::read(fds[0], &i, sizeof i);
        if (n != sizeof i) break;  // the child is gone and the pipe drained
        acked.push_back(i);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
    ASSERT_GE(acked.size(), 1u);

    auto store = qel::SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    for (int i : acked) ASSERT_EQ(store->getInt("key_" + std::to_string(i)), i) << "lost acknowledged write " << i;
    store.reset();
    fs::remove_all(dir);
}
