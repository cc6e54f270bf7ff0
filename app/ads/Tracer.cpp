/*
 * Replays one seed of a scenario and prints how each ad request was decided, as JSON or as
 * readable text. Tracer::run() simulates first, then passes the tally to toJson() or text(), which
 * go through the same request records and can keep to one placement. The report goes to `out` and
 * messages go to `err`, so JSON output is not mixed with errors. The small functions at the top
 * word a single time, step or outcome.
 */
#include "app/ads/Tracer.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/TimelineWriter.h"
#include "app/ads/Simulator.h"
#include "app/ads/StudySummary.h"
#include "app/ads/TextOut.h"

namespace adstool {

using app::AdRequestRecord;
using app::RequestOutcome;
using app::WalkStep;
using nlohmann::ordered_json;

namespace {

// The first time is padded to nine characters so that request lines align: 12.5 and 10 give "
// 12.500 s (game 10.000 s)".
std::string at(double rt, double t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%9.3f s (game %.3f s)", rt, t);
    return buf;
}

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f s", s);
    return buf;
}

const char* outcomeName(RequestOutcome o) {
    switch (o) {
        case RequestOutcome::Network: return "network";
        case RequestOutcome::InHouse: return "in-house";
        case RequestOutcome::NotServed: return "not served";
    }
    return "";
}

// `pass` counts from 0 and is printed from 1, while `index` is printed as it is: pass 0 with index
// 2 reads "walk 1, position 2". Offers and skips start with two spaces so that they sit indented
// beneath the position or slot lines.
std::string stepText(const WalkStep& s) {
    switch (s.kind) {
        case WalkStep::Kind::Position:
            return "walk " + std::to_string(s.pass + 1) + ", position " + std::to_string(s.index) + ": \"" + s.network + "\"";
        case WalkStep::Kind::Slot:
            return "round-robin slot " + std::to_string(s.index) + ": " + (s.network.empty() ? std::string("(empty)") : s.network);
        case WalkStep::Kind::Offer:
            // `ready` is tested first, so askedToLoad only changes the wording for a network that
            // was not ready.
            return "  " + s.network + ": " +
                   (s.ready ? "ready, shown" : s.askedToLoad ? "not ready, asked to load" : "not ready (it loads by itself)");
        case WalkStep::Kind::Skip: return "  skipped: " + s.text;
        case WalkStep::Kind::Fallback: return "in-house fallback: " + s.text;
        case WalkStep::Kind::Unserved: return "gives up: " + s.text;
    }
    return "";
}

// The time is added only when decidedAt is set, and a request that was not served gives its reason
// without one.
std::string outcomeText(const AdRequestRecord& r) {
    const std::string when = r.decidedAt ? " at " + seconds(*r.decidedAt) : std::string();
    switch (r.outcome) {
        case RequestOutcome::Network:
            return "served by " + r.network + " (" + r.format + ") at step " + std::to_string(r.step) + ", on screen" + when;
        case RequestOutcome::InHouse:
            return "served by the in-house " + StudySummary::stageName(r.stage) + (r.network.empty() ? "" : " (" + r.network + " " + r.format + ")") +
                   ", on screen" + when;
        case RequestOutcome::NotServed: return "not served: " + r.reason;
    }
    return "";
}

}  // namespace

// An empty `placement` means all placements. Keys that do not apply to an outcome are left out and
// not written as null, so a reader has to look at "outcome" before asking for "step", "stage" or
// "reason".
ordered_json Tracer::toJson(const app::RunTally& tally, const std::string& placement) {
    ordered_json list = ordered_json::array();
    for (const AdRequestRecord& r : tally.requests) {
        if (!placement.empty() && r.placement != placement) continue;
        ordered_json o;
        o["placement"] = r.placement;
        o["rt"] = r.rt;
        o["t"] = r.t;
        o["outcome"] = outcomeName(r.outcome);
        // An in-house stage may have been filled through a network; its name and format are
        // written only when the record has one.
        if (r.outcome == RequestOutcome::Network || (r.outcome == RequestOutcome::InHouse && !r.network.empty())) {
            o["network"] = r.network;
            o["format"] = r.format;
        }
        if (r.outcome == RequestOutcome::Network) o["step"] = r.step;
        if (r.outcome == RequestOutcome::InHouse) o["stage"] = StudySummary::stageName(r.stage);
        if (r.outcome == RequestOutcome::NotServed) o["reason"] = r.reason;
        if (r.decidedAt) o["on_screen_rt"] = *r.decidedAt;
        ordered_json steps = ordered_json::array();
        for (const WalkStep& s : r.steps) {
            ordered_json j;
            j["rt"] = s.rt;
            j["t"] = s.t;
            switch (s.kind) {
                case WalkStep::Kind::Position:
                    j["kind"] = "position";
                    // Counted from 1, as in stepText(), so that the JSON and the text name the
                    // same walk.
                    j["walk"] = s.pass + 1;
                    j["position"] = s.index;
                    j["token"] = s.network;
                    break;
                case WalkStep::Kind::Slot:
                    j["kind"] = "slot";
                    j["slot"] = s.index;
                    // An empty slot is written as null, where the text form says "(empty)".
                    j["network"] = s.network.empty() ? ordered_json(nullptr) : ordered_json(s.network);
                    break;
                case WalkStep::Kind::Offer:
                    j["kind"] = "offer";
                    j["network"] = s.network;
                    j["ready"] = s.ready;
                    j["asked_to_load"] = s.askedToLoad;
                    break;
                case WalkStep::Kind::Skip:
                    j["kind"] = "skipped";
                    j["why"] = s.text;
                    break;
                case WalkStep::Kind::Fallback:
                    j["kind"] = "fallback";
                    j["stage"] = s.text;
                    break;
                case WalkStep::Kind::Unserved:
                    j["kind"] = "gives up";
                    j["why"] = s.text;
                    break;
            }
            steps.push_back(j);
        }
        o["steps"] = steps;
        list.push_back(o);
    }
    return list;
}

std::string Tracer::text(const app::RunTally& tally, const std::string& placement) {
    std::ostringstream out;
    std::map<std::string, int> numbers;
    int shown = 0;
    for (const AdRequestRecord& r : tally.requests) {
        // Numbers run separately for each placement, in the order of the tally: requests for A, B,
        // A are numbered 1, 1, 2. Limiting the report to one placement leaves its numbers the
        // same.
        const int number = ++numbers[r.placement];
        if (!placement.empty() && r.placement != placement) continue;
        ++shown;
        out << at(r.rt, r.t) << "  " << r.placement << " request " << number << "\n";
        for (const WalkStep& s : r.steps) {
            out << "    ";
            // A step is given as an offset from its request, and only when the two times differ: a
            // request at 10 s with a step at 10.5 s prints "+0.500 s".
            if (s.rt != r.rt) out << "+" << seconds(s.rt - r.rt) << " ";
            out << validUtf8(stepText(s)) << "\n";
        }
        out << "    => " << validUtf8(outcomeText(r)) << "\n";
    }
    if (shown == 0) out << (placement.empty() ? "No placement asked for an ad in this run.\n" : "No " + placement + " request in this run.\n");
    return out.str();
}

// Returns 0 when the run was traced and all its actions were carried out, and 1 otherwise.
int Tracer::run(const app::Scenario& scenario, const TraceOptions& options, std::ostream& out, std::ostream& err) {
    RunResult result;
    // Both variables live outside the try block because they are read after it. `written` stays
    // empty unless finish() returns a text, which is treated below as an error message.
    std::optional<std::string> written;
    try {
        Simulator simulator;
        std::unique_ptr<app::TimelineWriter> writer;
        if (!options.timelinePath.empty()) writer = std::make_unique<app::TimelineWriter>(options.timelinePath);
        RunSetup setup;
        setup.keepWalks = true;
        // The hook holds references to `writer` and `written`, so both have to exist for as long
        // as the simulation can call it. Without a timeline path there is no writer and the hook
        // does nothing.
        setup.ended = [&] {
            if (writer) written = writer->finish();
        };
        result = simulator.run(scenario, options.seed, options.length, setup);
    } catch (const std::exception& e) {
        // An exception from setting up the timeline or from the run ends here before anything is
        // written to `out`, so no partial report appears.
        err << "qel-ads: " << e.what() << "\n";
        return 1;
    }
    if (options.json) {
        ordered_json j;
        j["seed"] = options.seed;
        j["seconds"] = options.length.seconds;
        j["requests"] = toJson(result.tally, options.placement);
        out << dumpJson(j) << "\n";
    } else {
        out << "Seed " << options.seed << ", " << options.length.seconds << " s at " << options.length.fps << " frames per second\n"
            << text(result.tally, options.placement);
    }
    // Checked after the report is printed, so the trace is still shown when the timeline has a
    // problem. This return comes first, so failed actions are not listed in that case.
    if (written) {
        err << "qel-ads: " << *written << "\n";
        return 1;
    }
    for (const auto& line : result.tally.failedActions) err << "qel-ads: " << line << "\n";
    return result.tally.failedActions.empty() ? 0 : 1;
}

}  // namespace adstool
