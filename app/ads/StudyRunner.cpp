#include "app/ads/StudyRunner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include "app/ads/ForkedRunner.h"
#include "app/ads/ReportPage.h"
#include "app/ads/StudySummary.h"
#include "app/ads/TextOut.h"

namespace adstool {

bool StudyRunner::checkOutput(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "qel-ads: cannot create the output folder " << dir << ": " << ec.message() << "\n";
        return false;
    }
    std::string probe = (std::filesystem::path(dir) / ".qel-ads-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        std::cerr << "qel-ads: cannot write in the output folder " << dir << ": " << std::strerror(errno) << "\n";
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool StudyRunner::writeOutput(const std::string& dir, const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(dir) / name;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (out.flush()) return true;
    std::cerr << "qel-ads: cannot write " << path.string() << "\n";
    return false;
}

namespace {

bool writeReport(const StudySummary& summary, const std::string& outDir) {
    if (!StudyRunner::checkOutput(outDir)) return false;
    return StudyRunner::writeOutput(outDir, "summary.json", dumpJson(summary.toJson()) + "\n") &&
           StudyRunner::writeOutput(outDir, "report.html", ReportPage::html(summary));
}

// The shards of a study that none of `given` is, when they all split it the same way; otherwise the
// runs left out, as one entry.
std::vector<std::string> missingShards(const StudySummary& s) {
    std::vector<std::string> missing;
    if (s.runsDone >= s.runs) return missing;
    std::set<int> counts;
    std::set<int> indexes;
    for (const auto& text : s.shards) {
        if (const auto shard = Shard::parse(text)) {
            counts.insert(shard->count);
            indexes.insert(shard->index);
        }
    }
    if (counts.size() == 1) {
        const int n = *counts.begin();
        for (int i = 1; i <= n; ++i)
            if (!indexes.count(i)) missing.push_back(Shard{i, n}.text());
    }
    if (missing.empty()) missing.push_back(std::to_string(s.runs - s.runsDone) + " runs of no shard given");
    return missing;
}

}  // namespace

int StudyRunner::simulate(const app::Scenario& scenario, const StudyPlan& plan, int jobs, const std::string& outDir) {
    if (!checkOutput(outDir)) return 2;
    StudySummary summary = StudySummary::of(plan);
    summary.configuration = plan.configuration;
    bool ok = true;
    {
        Simulator simulator(plan.timelineDir);
        // Workers forked after one run start with its decodes and derivations done.
        if (jobs > 1) simulator.run(scenario, plan.seed, plan.length);
        ok = ForkedRunner::run(
            plan.shard, plan.runs, jobs,
            [&](const Shard& slice, const std::function<void()>& tick) {
                StudySummary part = StudySummary::of(plan);
                part.configuration = plan.configuration;
                part.shards = {};
                simulator.run(scenario, plan, slice, [&](const RunResult& r) {
                    part.add(r, plan);
                    tick();
                });
                return part.toJson();
            },
            [&](const nlohmann::ordered_json& figures) { summary.merge(StudySummary::fromJson(figures)); });
    }
    if (!writeReport(summary, outDir)) return 2;
    if (!ok) return 1;
    if (summary.runsWithFailedActions > 0) {
        std::cerr << "qel-ads: in " << summary.runsWithFailedActions << " of " << summary.runsDone
                  << " runs scenario actions could not be carried out\n";
        return 1;
    }
    return 0;
}

int StudyRunner::merge(const std::vector<std::string>& dirs, const std::string& outDir, bool partial) {
    std::optional<StudySummary> total;
    for (const auto& dir : dirs) {
        const auto path = std::filesystem::path(dir) / "summary.json";
        std::ifstream in(path);
        if (!in) {
            std::cerr << "qel-ads: cannot read " << path.string() << "\n";
            return 2;
        }
        try {
            StudySummary part = StudySummary::fromJson(nlohmann::ordered_json::parse(in));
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
    total->missingShards = missingShards(*total);
    if (!total->missingShards.empty()) {
        std::string list;
        for (const auto& m : total->missingShards) list += (list.empty() ? "" : ", ") + m;
        std::cerr << "qel-ads: " << total->runs - total->runsDone << " of " << total->runs << " runs are missing (shards " << list
                  << ")" << (partial ? "; the report says it is partial" : "; give --partial to merge what is there") << "\n";
        if (!partial) return 1;
    }
    return writeReport(*total, outDir) ? 0 : 2;
}

}  // namespace adstool
