/*
 * Parses the qel-ads command line with CLI11 and hands the work to one of four subcommands. Their
 * options write into locals of runAdsTool, which are read only after the parse has succeeded.
 * Inspector and Linter get the document paths and the pass phrase and write to the standard
 * streams; StudyRunner gets a StudyPlan that is completed here from the command line and the
 * scenario. Errors found here end in status 2 before any of them starts; otherwise their return
 * value is the exit status.
 */
#include "app/ads/AdsTool.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "app/ads/DocumentFile.h"
#include "app/ads/Inspector.h"
#include "app/ads/Linter.h"
#include "app/ads/StudyRunner.h"
#include "app/Scenario.h"
#include "sdk/AGameUtils.h"

namespace adstool {

namespace {

constexpr int kUsage = 2;

}  // namespace

int runAdsTool(const std::vector<std::string>& args) {
    CLI::App cli{"qel-ads: inspect, lint and simulate the ad SDK's configuration documents, offline, on the\n"
                 "game's own parser, ad walks and headless sessions.",
                 "qel-ads"};
    // Exactly one subcommand has to be given, so once inspect, lint and merge are ruled out below,
    // what is left is simulate.
    cli.require_subcommand(1);

    std::string passFile;
    // inspect and lint bind the same passFile; as only one subcommand can run, the two never
    // compete for it.
    auto addPassFile = [&](CLI::App* sub) {
        sub->add_option("--pass-file", passFile,
                        "File whose first line is the pass phrase of encrypted documents (default: the build setting)");
    };

    // inspect
    std::vector<std::string> inspectDocs;
    // CLI11 leaves a bound variable alone when its option is absent, so the initial values of
    // these locals are the defaults.
    std::string platform = "android";
    std::vector<std::string> installed;
    bool inspectJson = false;
    CLI::App* inspect = cli.add_subcommand(
        "inspect", "Apply documents in the order local, account, global as the SDK does, and print the effective configuration");
    inspect->add_option("DOC", inspectDocs, "Local, account and global document (plain XML or encrypted), in this order")
        ->required()
        ->check(CLI::ExistingFile);
    inspect->add_option("--platform", platform, "Platform kind the lists are filtered for")
        ->check(CLI::IsMember({"android", "desktop"}));
    inspect->add_option("--installed", installed, "Package names the emulated package manager reports as installed");
    inspect->add_flag("--json", inspectJson, "Print JSON instead of text");
    addPassFile(inspect);

    // lint
    std::vector<std::string> lintDocs;
    std::string format = "text";
    std::string as;
    CLI::App* lint = cli.add_subcommand("lint", "Report what in the documents the parser reads otherwise than it looks");
    lint->add_option("DOC", lintDocs, "Documents; taken as local, account, global in this order unless --as says")
        ->required()
        ->check(CLI::ExistingFile);
    lint->add_option("--format", format, "text (FILE:LINE:COL: severity: text [rule]) or json")
        ->check(CLI::IsMember({"text", "json"}));
    lint->add_option("--as", as, "Read every document as this kind")->check(CLI::IsMember({"local", "account", "global"}));
    addPassFile(lint);

    // simulate
    StudyPlan plan;
    std::string shardText = "1/1";
    int jobs = 1;
    std::string outDir;
    double seconds = 0;
    bool worker = false;
    bool keepTimelines = false;
    CLI::App* simulate = cli.add_subcommand(
        "simulate", "Run headless sessions of a scenario with seeded fill plans and write summary.json and report.html");
    simulate->add_option("--scenario", plan.scenarioPath, "Scenario file (default: the built-in launch)")->check(CLI::ExistingFile);
    simulate->add_option("--runs", plan.runs, "Runs of the whole study")->check(CLI::Range(1, 100000000));
    auto* seedOption = simulate->add_option("--seed", plan.seed, "Seed of the first run; run k has seed + k (default: the scenario's, else 0)");
    auto* secondsOption =
        simulate->add_option("--seconds", seconds, "Length of each run (default: the scenario's, else 40)")->check(CLI::Range(0.0, 86400.0));
    simulate->add_option("--jobs", jobs, "Worker processes")->check(CLI::Range(1, 1024));
    simulate->add_option("--shard", shardText, "Run only slice I of N of the study's runs (every N-th run from run I)");
    simulate->add_option("--out", outDir, "Folder of summary.json and report.html");
    simulate->add_flag("--timelines", keepTimelines, "Also write the timeline of every run that reached the fallback to OUT/timelines/");
    // An empty group name keeps --worker and --timeline-dir out of the help while the parser still
    // accepts them.
    simulate->add_flag("--worker", worker)->group("");
    simulate->add_option("--timeline-dir", plan.timelineDir)->group("");

    // merge
    std::vector<std::string> mergeDirs;
    std::string mergeOut;
    CLI::App* merge = cli.add_subcommand("merge", "Join the summaries of a study's shards into one report");
    merge->add_option("DIR", mergeDirs, "Output folders of simulate --shard runs")->required()->check(CLI::ExistingDirectory);
    merge->add_option("--out", mergeOut, "Folder of the joined summary.json and report.html")->required();

    try {
        // CLI11's vector overload expects the arguments last first, because it takes them from the
        // back. The program name must not be among them.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The help of the subcommand asked about, when one was.
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        // CallForHelp is itself a ParseError, so it has to be caught first. Other requests that
        // carry exit code 0 are no failure either and go to standard output.
        if (e.get_exit_code() == 0) {
            std::cout << e.what();
            return 0;
        }
        std::cerr << "qel-ads: " << e.what() << " (see --help)\n";
        return kUsage;
    }

    // The build setting holds unless --pass-file is given. A pass file that cannot be used ends
    // the run here, before any document is opened.
    std::string passPhrase = AGameUtils::Cipher_Passwords;
    if (!passFile.empty()) {
        std::string error;
        if (!readPassPhrase(passFile, passPhrase, error)) {
            std::cerr << "qel-ads: " << error << "\n";
            return kUsage;
        }
    }

    if (*inspect) {
        if (inspectDocs.size() > 3) {
            std::cerr << "qel-ads: inspect takes at most three documents: local, account, global\n";
            return kUsage;
        }
        return Inspector::run(inspectDocs, passPhrase, platform, installed, inspectJson, std::cout, std::cerr);
    }
    if (*lint) {
        // Without --as the position decides the kind, and there are three kinds; with --as the
        // number is free, since all documents are read alike.
        if (as.empty() && lintDocs.size() > 3) {
            std::cerr << "qel-ads: more than three documents need --as local|account|global\n";
            return kUsage;
        }
        return Linter::run(lintDocs, passPhrase, as, format == "json", std::cout, std::cerr);
    }
    if (*merge) return StudyRunner::merge(mergeDirs, mergeOut);

    auto shard = Shard::parse(shardText);
    if (!shard) {
        std::cerr << "qel-ads: --shard " << shardText << ": expected I/N with 1 <= I <= N\n";
        return kUsage;
    }
    plan.shard = *shard;
    // A worker may go without --out: it leaves through StudyRunner::work below, which is not given
    // the folder.
    if (!worker && outDir.empty()) {
        std::cerr << "qel-ads: simulate needs --out DIR (see --help)\n";
        return kUsage;
    }
    // Run length and seed: the command line, else the scenario, else qel-game's defaults.
    app::Scenario scenario;
    // Loading the scenario here turns a bad file into status 2 with its reason before any run
    // starts.
    try {
        scenario = Simulator::prepare(plan.scenarioPath);
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: scenario " << (plan.scenarioPath.empty() ? "of the built-in launch" : plan.scenarioPath) << ": "
                  << e.what() << "\n";
        return kUsage;
    }
    // count() tells whether the option was given, so --seconds 0 is not mistaken for a missing
    // one.
    if (secondsOption->count()) plan.secondsGiven = seconds;
    // With no --seconds and a scenario of 20 this gives 20, with neither it gives 40, and
    // --seconds 5 beats both.
    plan.length.seconds = plan.secondsGiven.value_or(scenario.seconds.value_or(40));
    plan.length.fps = scenario.fps.value_or(60);
    // The parse has already put a given seed into plan.seed; only without one may the scenario's
    // seed, or 0, overwrite it.
    if (!seedOption->count()) plan.seed = scenario.seed.value_or(0);
    if (worker) return StudyRunner::work(plan);
    // A worker has left by now with the --timeline-dir it was given; for the main process
    // --timelines sets the same field to a folder under OUT.
    if (keepTimelines) plan.timelineDir = (std::filesystem::path(outDir) / "timelines").string();
    return StudyRunner::simulate(plan, jobs, outDir);
}

}  // namespace adstool
