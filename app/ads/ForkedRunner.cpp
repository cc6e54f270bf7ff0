/*
 * Splits a shard over forked processes and collects their results through one pipe each. A worker
 * writes a short line after each run and its figures as the last line; the parent polls all pipes,
 * moves the progress bar and keeps the figures until each pipe has closed. Only then does it reap
 * the workers and merge, in the order of their slices, so the outcome does not depend on which
 * finished first. With one job the slice runs and merges in this process.
 */
#include "app/ads/ForkedRunner.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ads/TextOut.h"

namespace adstool {

namespace {

// Counts steps regardless, but draws only when stderr is a terminal, so redirected output holds no
// carriage returns.
class Progress {
public:
    explicit Progress(long total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}
    void step() {
        ++done_;
        if (!shown_) return;
        const int width = 40;
        // Whole cells, rounded down: 3 of 8 runs fill 3 * 40 / 8 = 15 of 40. A total of 0 shows a
        // full bar and avoids the division.
        const long filled = total_ > 0 ? done_ * width / total_ : width;
        std::string bar(static_cast<std::size_t>(filled), '=');
        bar.resize(width, ' ');
        std::cerr << "\rsimulate [" << bar << "] " << done_ << "/" << total_ << " runs" << std::flush;
    }
    ~Progress() {
        if (shown_ && done_ > 0) std::cerr << "\n";
    }

private:
    long total_;
    long done_ = 0;
    bool shown_;
};

long runsOf(const Shard& shard, int runs) {
    long n = 0;
    for (int k = 0; k < runs; ++k) n += shard.holds(k);
    return n;
}

// A pipe may take only part of a long text, so writing resumes at the first byte not yet sent; an
// interrupted call is repeated.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The worker's life after fork: its slice, a "run" line per run, then "figures JSON"; never returns.
[[noreturn]] void work(int fd, const Shard& slice, const ForkedRunner::Slice& runSlice) {
    // A worker ends with the study: killed with its parent rather than left running alone.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    int status = 0;
    try {
        // Throwing from the tick is what stops a slice midway once its pipe can no longer be
        // written.
        const nlohmann::ordered_json figures = runSlice(slice, [fd] {
            if (!writeAll(fd, "run\n")) throw std::runtime_error("the study's process has gone");
        });
        // The figures must stay on one line, since the parent takes each newline as the end of a
        // message.
        if (!writeAll(fd, "figures " + dumpJson(figures, -1) + "\n")) status = 1;
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: " << e.what() << "\n" << std::flush;
        status = 1;
    }
    // Nothing of the parent's (buffers, exit handlers) runs twice.
    ::_exit(status);
}

// The buffer holds a line not yet complete; figures stays empty until the worker's last message
// has arrived, which is how a missing result is noticed.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
    std::string figures;
};

}  // namespace

bool ForkedRunner::run(const Shard& shard, int runs, int jobs, const Slice& slice, const Merge& merge) {
    Progress progress(runsOf(shard, runs));
    if (jobs <= 1) {
        try {
            merge(slice(shard, [&] { progress.step(); }));
        } catch (const std::exception& e) {
            std::cerr << "qel-ads: " << e.what() << "\n";
            return false;
        }
        return true;
    }

    bool failed = false;
    std::vector<Worker> workers;
    // A child inherits unflushed text, and its first message on cerr would flush the tied cout and
    // print that text a second time.
    std::cout.flush();
    std::cerr.flush();
    for (int j = 0; j < jobs; ++j) {
        int pipefd[2];
        if (::pipe2(pipefd, O_CLOEXEC) != 0) {
            std::cerr << "qel-ads: cannot start a worker: " << std::strerror(errno) << "\n";
            failed = true;
            // Workers already started are still read, reaped and merged; the study only ends as
            // failed.
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::cerr << "qel-ads: cannot start a worker: " << std::strerror(errno) << "\n";
            ::close(pipefd[0]);
            ::close(pipefd[1]);
            failed = true;
            break;
        }
        if (pid == 0) {
            ::close(pipefd[0]);
            // Drops the read ends of earlier workers that came along with the fork, leaving the
            // parent as their only reader.
            for (const Worker& w : workers) ::close(w.fd);
            work(pipefd[1], shard.part(j, jobs), slice);
        }
        ::close(pipefd[1]);
        // The parent has closed its own write end by now; while it stayed open, read() would never
        // report the end of the stream.
        workers.push_back({pid, pipefd[0], {}, {}});
    }

    std::vector<pollfd> fds;
    for (const Worker& w : workers) fds.push_back({w.fd, POLLIN, 0});
    std::size_t open = workers.size();
    char buf[65536];
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                Worker& w = workers[i];
                w.buffer.append(buf, static_cast<std::size_t>(n));
                // A read may bring several lines or a piece of one: "run\nru" moves the bar once
                // and leaves "ru" for the next read.
                for (std::size_t nl; (nl = w.buffer.find('\n')) != std::string::npos;) {
                    std::string line = w.buffer.substr(0, nl);
                    w.buffer.erase(0, nl + 1);
                    if (line == "run")
                        progress.step();
                    else if (line.starts_with("figures "))
                        w.figures = line.substr(8);
                }
            } else {
                ::close(fds[i].fd);
                // poll() skips negative descriptors, so the entry can stay and index i keeps
                // pointing to the same worker.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Waiting comes after the pipes are drained, because a worker blocked on a full pipe would
    // never exit.
    for (std::size_t j = 0; j < workers.size(); ++j) {
        int status = 0;
        while (::waitpid(workers[j].pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A clean exit alone is not enough: the figures must have arrived too.
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !workers[j].figures.empty();
        if (!ok) {
            std::cerr << "qel-ads: worker " << j + 1 << " of " << workers.size() << " failed ("
                      << (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status)))
                      << ")\n";
            failed = true;
            continue;
        }
        // Figures that do not parse, or that the callback refuses, fail the study without keeping
        // later slices from being merged.
        try {
            merge(nlohmann::ordered_json::parse(workers[j].figures));
        } catch (const std::exception& e) {
            std::cerr << "qel-ads: worker " << j + 1 << ": " << e.what() << "\n";
            failed = true;
        }
    }
    return !failed;
}

}  // namespace adstool
