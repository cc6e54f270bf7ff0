/*
 * Splits a study among child processes of the same program and gathers what they count into one
 * summary. simulate checks the scenario, then either runs the plan itself or has each child run
 * work on a slice. A child prints "run" after each run and one "summary" line at its end, which
 * the parent reads through a pipe, parses and merges before writeReport stores the totals. merge
 * reads such summary.json files back and joins them. Messages and the progress bar go to standard
 * error, since a child's standard output carries these lines.
 */
#include "app/ads/StudyRunner.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ads/ReportPage.h"
#include "app/ads/StudySummary.h"

namespace adstool {

namespace {

// Draws nothing unless standard error is a terminal, so logs get no carriage returns. Each step
// overdraws the same line, and the destructor ends it.
class Progress {
public:
    explicit Progress(long total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}
    void step() {
        ++done_;
        if (!shown_) return;
        const int width = 40;
        // Integer division rounds down: 25 of 200 runs fill 25 * 40 / 200 = 5 cells. An empty plan
        // counts as full instead of dividing by zero.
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

// Counts with the same holds() test that Simulator::run applies, so the bar's total matches the
// runs carried out.
long runsOf(const StudyPlan& plan) {
    long n = 0;
    for (int k = 0; k < plan.runs; ++k) n += plan.shard.holds(k);
    return n;
}

// A worker gets the whole study's run count and base seed and only its own shard, so run numbers
// and seeds mean the same in each slice.
std::vector<std::string> workerArgs(const StudyPlan& plan, const Shard& shard) {
    std::vector<std::string> a = {"qel-ads", "simulate", "--worker", "--runs", std::to_string(plan.runs), "--seed",
                                  std::to_string(plan.seed), "--shard", shard.text()};
    if (plan.secondsGiven) {
        a.push_back("--seconds");
        std::ostringstream s;
        // Seventeen significant digits let a double be read back exactly; merge compares seconds
        // for equality.
        s.precision(17);
        s << *plan.secondsGiven;
        a.push_back(s.str());
    }
    if (!plan.scenarioPath.empty()) a.insert(a.end(), {"--scenario", plan.scenarioPath});
    if (!plan.timelineDir.empty()) a.insert(a.end(), {"--timeline-dir", plan.timelineDir});
    return a;
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
    std::string summaryLine;
};

Worker spawn(const std::vector<std::string>& args) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
    // The pointers refer to the strings in args, which must stay alive until the exec. The array
    // is built before fork, so the child only has to redirect its output and exec.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
    if (pid == 0) {
        ::dup2(pipefd[1], STDOUT_FILENO);
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        ::execv("/proc/self/exe", argv.data());
        // Reached only if the exec failed. _exit leaves the parent's copied output buffers
        // unflushed and its exit handlers unrun; the parent sees exit status 127.
        _exit(127);
    }
    ::close(pipefd[1]);
    // The parent's copy of the write end had to be closed first: while it stayed open, read would
    // not report the end of the worker's output.
    return {pid, pipefd[0], {}, {}};
}

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Flushing here brings buffered write errors to light; a file that did not open also gives
    // false.
    return static_cast<bool>(out.flush());
}

int writeReport(const StudySummary& summary, const std::string& outDir) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    const std::filesystem::path dir(outDir);
    if (ec || !writeFile(dir / "summary.json", summary.toJson().dump(2) + "\n") ||
        !writeFile(dir / "report.html", ReportPage::html(summary))) {
        std::cerr << "qel-ads: cannot write the report to " << outDir << (ec ? ": " + ec.message() : "") << "\n";
        return 2;
    }
    return 0;
}

// Runs the plan's shard as `jobs` worker processes, a slice each, and merges their summaries.
// Returns whether a worker could not be started, failed or sent no summary.
bool runWorkers(const StudyPlan& plan, int jobs, Progress& progress, StudySummary& summary) {
    bool workerFailed = false;
    std::vector<Worker> workers;
    try {
        // The slices interleave: shard 2/3 with 4 jobs becomes 2/12, 5/12, 8/12 and 11/12, which
        // together hold just the runs of 2/3.
        for (int j = 0; j < jobs; ++j) workers.push_back(spawn(workerArgs(plan, plan.shard.part(j, jobs))));
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: " << e.what() << "\n";
        // Workers already started are told to stop, but the loops below still drain and reap them.
        for (auto& w : workers) ::kill(w.pid, SIGTERM);
        workerFailed = true;
    }
    std::vector<pollfd> fds;
    for (auto& w : workers) fds.push_back({w.fd, POLLIN, 0});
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
            if (n > 0) {
                Worker& w = workers[i];
                w.buffer.append(buf, static_cast<std::size_t>(n));
                // A read may end inside a line, so the rest waits in the buffer: "ru" followed by
                // "n\nsummary {" gives one step and leaves "summary {" for the next read.
                for (std::size_t nl; (nl = w.buffer.find('\n')) != std::string::npos;) {
                    std::string line = w.buffer.substr(0, nl);
                    w.buffer.erase(0, nl + 1);
                    if (line == "run")
                        progress.step();
                    else if (line.starts_with("summary "))
                        w.summaryLine = line.substr(8);
                }
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the entry keeps its place and fds[i] still
                // belongs to workers[i].
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (std::size_t j = 0; j < workers.size(); ++j) {
        int status = 0;
        ::waitpid(workers[j].pid, &status, 0);
        // A killed worker, a nonzero status or a missing summary line drops the slice from the
        // totals, even if its runs already moved the bar.
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !workers[j].summaryLine.empty();
        if (!ok) {
            std::cerr << "qel-ads: worker " << j + 1 << " of " << workers.size() << " failed ("
                      << (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status)))
                      << ")\n";
            workerFailed = true;
            continue;
        }
        try {
            StudySummary part = StudySummary::fromJson(nlohmann::json::parse(workers[j].summaryLine));
            // The workers' slices make up this process's shard.
            part.shards = {};
            // merge checks the study's identity before it adds anything, so a part it refuses
            // leaves the totals unchanged and the next worker is still merged.
            summary.merge(part);
        } catch (const std::exception& e) {
            std::cerr << "qel-ads: worker " << j + 1 << ": " << e.what() << "\n";
            workerFailed = true;
        }
    }
    return workerFailed;
}

}  // namespace

int StudyRunner::work(const StudyPlan& plan) {
    app::Scenario scenario;
    try {
        scenario = Simulator::prepare(plan.scenarioPath);
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: scenario: " << e.what() << "\n";
        return 2;
    }
    StudySummary summary = StudySummary::of(plan);
    try {
        Simulator::run(scenario, plan, [&](const RunResult& r) {
            summary.add(r, plan);
            std::cout << "run\n" << std::flush;
        });
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: " << e.what() << "\n";
        return 1;
    }
    // dump() without an indent writes one line and escapes newlines in strings, which the parent's
    // line reader relies on.
    std::cout << "summary " << summary.toJson().dump() << "\n" << std::flush;
    return std::cout ? 0 : 1;
}

int StudyRunner::simulate(const StudyPlan& plan, int jobs, const std::string& outDir) {
    // The scenario is read here first, so a bad one is one message and not one per worker.
    app::Scenario scenario;
    try {
        scenario = Simulator::prepare(plan.scenarioPath);
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: scenario " << (plan.scenarioPath.empty() ? "of the built-in launch" : plan.scenarioPath)
                  << ": " << e.what() << "\n";
        return 2;
    }
    StudySummary summary = StudySummary::of(plan);
    Progress progress(runsOf(plan));
    bool workerFailed = false;

    if (jobs <= 1) {
        try {
            Simulator::run(scenario, plan, [&](const RunResult& r) {
                summary.add(r, plan);
                progress.step();
            });
        } catch (const std::exception& e) {
            std::cerr << "qel-ads: " << e.what() << "\n";
            // Here a failure ends the study without a report, whereas a failed worker leaves the
            // others' figures to be written below before status 1.
            return 1;
        }
    } else {
        workerFailed = runWorkers(plan, jobs, progress, summary);
    }
    if (const int status = writeReport(summary, outDir)) return status;
    if (workerFailed) return 1;
    if (summary.runsWithFailedActions > 0) {
        std::cerr << "qel-ads: in " << summary.runsWithFailedActions << " of " << summary.runsDone
                  << " runs scenario actions could not be carried out\n";
        return 1;
    }
    return 0;
}

int StudyRunner::merge(const std::vector<std::string>& dirs, const std::string& outDir) {
    std::optional<StudySummary> total;
    for (const auto& dir : dirs) {
        const auto path = std::filesystem::path(dir) / "summary.json";
        std::ifstream in(path);
        if (!in) {
            std::cerr << "qel-ads: cannot read " << path.string() << "\n";
            return 2;
        }
        try {
            StudySummary part = StudySummary::fromJson(nlohmann::json::parse(in));
            if (!total)
                total = std::move(part);
            else
                total->merge(part);
        } catch (const std::exception& e) {
            std::cerr << "qel-ads: " << path.string() << ": " << e.what() << "\n";
            return 1;
        }
    }
    if (!total) return 2;
    if (const int status = writeReport(*total, outDir)) return status;
    // Shards 1/4 and 2/4 of 100 runs hold 50, so 50 are reported missing; the report is written
    // and the status stays 0.
    const long missing = total->runs - total->runsDone;
    if (missing > 0) std::cerr << "qel-ads: " << missing << " of " << total->runs << " runs are in none of the shards given\n";
    return 0;
}

}  // namespace adstool
