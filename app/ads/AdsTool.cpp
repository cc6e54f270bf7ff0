/*
 * Turns the qel-ads command line into one call of the class that does the work, and gives that
 * call's result back as the exit code. runAdsTool declares the subcommands with their option
 * variables, parses once, checks what concerns the pass phrase and standard input, then goes down
 * a chain of ifs in which the chosen subcommand returns. The commands that run sessions fill a
 * SimulateOptions in stages: CLI11 writes the raw values, StudyInputs reads the scenario and
 * documents, and completePlan then settles length, seed and shard, for which it needs that
 * scenario. The helpers here print their own message to standard error before they report failure,
 * so callers just return kUsage.
 */
#include "app/ads/AdsTool.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/ads/CompareRunner.h"
#include "app/ads/DocumentFile.h"
#include "app/ads/Inspector.h"
#include "app/ads/Linter.h"
#include "app/ads/PreviewServer.h"
#include "app/ads/Publisher.h"
#include "app/ads/StudyConfiguration.h"
#include "app/ads/StudyInputs.h"
#include "app/ads/StudyRunner.h"
#include "app/ads/Tracer.h"
#include "app/Scenario.h"
#include "qel/Version.h"
#include "sdk/AGameUtils.h"

namespace adstool {

namespace {

// The exit code for input the tool cannot work with: wrong options, or a pass phrase, scenario or
// document that cannot be read. What the runners return is passed on unchanged.
constexpr int kUsage = 2;
// Text for the message in whatIsWrong only. Subcommands are registered one by one in runAdsTool,
// so a new one has to be added here by hand as well.
constexpr const char* kSubcommands = "inspect, lint, simulate, compare, merge, trace, publish, serve";

// CLI11's range check lets NaN through (every comparison with it is false).
const CLI::Validator kFinite(
    [](const std::string& text) -> std::string {
        // CLI11 takes an empty string as "valid" and any other text as the error to show. Joined
        // with a range by &, both must pass: "nan" stops here, "-1" at the range. Text that is no
        // number gets this same message.
        double v = 0;
        return CLI::detail::lexical_cast(text, v) && std::isfinite(v) ? "" : "Value " + text + " is not a finite number";
    },
    "FINITE");

// A file, or "-" for standard input.
const CLI::Validator kFileOrStdin(
    [](const std::string& text) -> std::string { return text == "-" ? "" : CLI::ExistingFile(text); }, "FILE|-");

// A seed as qel-game takes it: a decimal whole number from 0 to 2^64 - 1, without sign or base prefix.
std::optional<std::uint64_t> parseSeed(const std::string& text) {
    // The digits test alone keeps out "-1", "+5", "0x10" and " 7". What is left can fail only by
    // size: 18446744073709551616 is all digits, but from_chars reports it out of range, so the
    // result is empty rather than a wrapped value. Leading zeros are accepted: "007" is 7.
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

// The raw option values of one subcommand beside the plan made from them. CLI11 keeps references
// to these fields from add_option until the parse, so an instance must neither move nor go out of
// scope in between.
struct SimulateOptions {
    StudyPlan plan;
    // Kept as text so that parseSeed decides what a seed is, not CLI11's own number conversion.
    std::string seedText;
    // One slice of one, the whole study. trace has no --shard option, so completePlan parses this
    // default for it.
    std::string shardText = "1/1";
    int jobs = 1;
    std::string outDir;
    double seconds = 0;
    bool keepTimelines = false;
    StudyDocuments documents;
    std::string local, account, global;
    std::string revenueFile, countries;
    // These two tell "not given" from "given with the default's value". completePlan reads them
    // without a null test, so each command that calls it must set both when it declares its
    // options.
    CLI::Option* seedOption = nullptr;
    CLI::Option* secondsOption = nullptr;
};

// Shared by simulate, trace and publish. The check is for an existing file, so "-" is not taken as
// standard input here, unlike the documents of inspect and lint.
void addDocumentOptions(CLI::App* sub, SimulateOptions& o) {
    sub->add_option("--local", o.local, "Local document in place of the build's (plain XML or encrypted)")->check(CLI::ExistingFile);
    sub->add_option("--account", o.account, "Account document served at the address the local document names")->check(CLI::ExistingFile);
    sub->add_option("--global", o.global, "Global document served at the address the local document names")->check(CLI::ExistingFile);
}

// Shared by simulate and compare. Parsing only makes sure that the file exists; its content and
// the shares are read later, in readRevenue.
void addRevenueOptions(CLI::App* sub, SimulateOptions& o) {
    sub->add_option("--revenue", o.revenueFile,
                    "Revenue model (CSV: network, format, ecpm[, fill, latency, country, hour]): modelled revenue of the ads on screen")
        ->check(CLI::ExistingFile);
    sub->add_option("--countries", o.countries, "Each run's country by these shares, e.g. US=0.5,IN=0.3,BR=0.2 (with --revenue)");
}

// The revenue model the options name, if any; false after saying why.
bool readRevenue(const SimulateOptions& o, std::optional<RevenueModel>& model) {
    // No revenue file is a success that leaves the model empty. Country shares without one are
    // refused, since they would otherwise have no effect and the user would not learn of it.
    if (o.revenueFile.empty()) {
        if (!o.countries.empty()) {
            std::cerr << "qel-ads: --countries needs --revenue\n";
            return false;
        }
        return true;
    }
    try {
        // The shares are set on a model already read. If setCountries throws, the model is filled
        // all the same, so callers must go by the returned bool and not by whether there is a
        // model.
        model = RevenueModel::read(o.revenueFile);
        if (!o.countries.empty()) model->setCountries(o.countries);
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: " << e.what() << "\n";
        return false;
    }
    return true;
}

void addStudyOptions(CLI::App* sub, SimulateOptions& o) {
    sub->add_option("--scenario", o.plan.scenarioPath, "Scenario file (default: the built-in launch)")->check(CLI::ExistingFile);
    // The lower bound of 1 matters beyond good sense: completePlan converts runs - 1 to an
    // unsigned number, which for 0 runs would become huge.
    sub->add_option("--runs", o.plan.runs, "Runs of the whole study")->check(CLI::Range(1, 100000000));
    o.seedOption = sub->add_option("--seed", o.seedText, "Seed of the first run; run k has seed + k (default: the scenario's, else 0)");
    o.secondsOption = sub->add_option("--seconds", o.seconds, "Length of each run (default: the scenario's, else 40)")
                          ->check(kFinite & CLI::Range(0.0, 86400.0));
    // The number of workers is not part of the plan; it is handed to the runner as an argument of
    // its own.
    sub->add_option("--jobs", o.jobs, "Worker processes, forked once the shared work is prepared")->check(CLI::Range(1, 1024));
    sub->add_option("--shard", o.shardText, "Run only slice I of N of the study's runs (every N-th run from run I)");
}

// The length, seed and shard of the study from its options and its scenario; false after saying why.
bool completePlan(SimulateOptions& o, const app::Scenario& scenario) {
    // Needs options that have been parsed and a scenario that has been read. It stops at the first
    // problem, so the user gets one message, and the plan may then be half filled.
    auto shard = Shard::parse(o.shardText);
    if (!shard) {
        std::cerr << "qel-ads: --shard " << o.shardText << ": expected I/N with 1 <= I <= N\n";
        return false;
    }
    o.plan.shard = *shard;
    // Run length and seed: the command line, else the scenario, else qel-game's defaults.
    if (o.secondsOption->count()) o.plan.secondsGiven = o.seconds;
    // With 90 seconds in the scenario, --seconds 20 gives 20, no option gives 90, and without
    // either it is 40. secondsGiven stays empty unless the option was used, so the plan still
    // shows whether the length came from the command line. The frame rate has no option: it is the
    // scenario's or 60.
    o.plan.length.seconds = o.plan.secondsGiven.value_or(scenario.seconds.value_or(40));
    o.plan.length.fps = scenario.fps.value_or(60);
    // count() asks whether the option was used, not whether its text is empty, so an unusable seed
    // is an error and does not fall back to the scenario's.
    if (o.seedOption->count()) {
        const auto seed = parseSeed(o.seedText);
        if (!seed) {
            std::cerr << "qel-ads: --seed " << o.seedText << ": expected a whole number from 0 to "
                      << std::numeric_limits<std::uint64_t>::max() << "\n";
            return false;
        }
        o.plan.seed = *seed;
    } else {
        o.plan.seed = scenario.seed.value_or(0);
    }
    // Run k has seed + k: the last run's seed must not wrap round to 0.
    if (o.plan.seed > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(o.plan.runs - 1)) {
        std::cerr << "qel-ads: --seed " << o.plan.seed << " with " << o.plan.runs << " runs: the last run's seed would pass "
                  << std::numeric_limits<std::uint64_t>::max() << "\n";
        return false;
    }
    return true;
}

// An empty string means the option was not given. Its field is then left untouched, so that no
// document is asked for under an empty path.
StudyDocuments documentsOf(const SimulateOptions& o) {
    StudyDocuments d;
    if (!o.local.empty()) d.local = o.local;
    if (!o.account.empty()) d.account = o.account;
    if (!o.global.empty()) d.global = o.global;
    return d;
}

// Set by the signal handlers and read by the waiting loop in serve. It is at namespace scope
// because a lambda used as a signal handler cannot capture anything.
std::atomic<bool> interrupted{false};

// Serves until interrupted (Ctrl-C, SIGTERM) or, when given, for `seconds`.
int serve(const std::string& folder, int port, std::string authority, double seconds) {
    try {
        PreviewServer server(folder, port);
        if (authority.empty()) {
            // Puts the certificate beside the folder and not into it: "out/site/" gives
            // "out/site-ca.pem", where keeping the slash would give "out/site/-ca.pem". The size
            // test leaves a lone "/" as it is.
            std::string base = folder;
            while (base.size() > 1 && base.ends_with('/')) base.pop_back();
            authority = base + "-ca.pem";
        }
        std::string error;
        // Written before the server starts, so the file is there by the time the text below tells
        // the user to trust it.
        if (!server.writeAuthority(authority, error)) {
            std::cerr << "qel-ads: cannot write the test authority: " << error << "\n";
            return kUsage;
        }
        server.start();
        // Flushed at the end because the loop below then waits, perhaps for hours. A script
        // reading this through a pipe would otherwise not see the address while the server runs.
        std::cout << "Serving " << folder << " over HTTPS at " << server.url() << " for";
        for (const auto& h : server.hosts()) std::cout << " " << h;
        std::cout << "\nTest authority (trust it for those hosts only): " << authority << "\nPreview: qel-game --preview " << server.url()
                  << " --preview-ca " << authority << "\nIn the game's page (scripts/web): add ?hosts=" << server.url() << "/ to its address\n"
                  << std::flush;
        // The handlers do no more than set the flag, since very little is allowed inside a signal
        // handler. The server is stopped by the normal code after the loop.
        std::signal(SIGINT, [](int) { interrupted = true; });
        std::signal(SIGTERM, [](int) { interrupted = true; });
        // 0 stands for no limit, also when typed as --seconds 0; the 1e9 seconds used instead are
        // more than 31 years. The steady clock keeps the limit right when the system time is
        // changed. The loop looks every 20 ms, which is about how long an interrupt waits to be
        // noticed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds > 0 ? seconds : 1e9);
        while (!interrupted && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        server.stop();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: " << e.what() << "\n";
        return kUsage;
    }
}

// CLI11 says "A subcommand is required" of an unknown option or word before any subcommand.
std::string whatIsWrong(const std::vector<std::string>& args, const CLI::ParseError& e) {
    // Goes by the beginning of CLI11's message, so it depends on that wording. "--verbos" becomes
    // "unknown option --verbos", and "simulat" is quoted with the list of subcommands. With no
    // arguments CLI11's own message is right and is kept.
    if (!args.empty() && std::string_view(e.what()).starts_with("A subcommand is required")) {
        const std::string& first = args.front();
        if (first.starts_with("-")) return "unknown option " + first;
        return "\"" + first + "\" is not a subcommand (" + kSubcommands + ")";
    }
    return e.what();
}

}  // namespace

// Takes the words after the program's name, without the name itself, and returns the exit code.
// The option variables are locals of this function because CLI11 writes into them during the parse
// and the code after it reads them.
int runAdsTool(const std::vector<std::string>& args) {
    CLI::App cli{"qel-ads: inspect, lint and simulate the ad SDK's configuration documents, offline, on the\n"
                 "game's own parser, ad walks and headless sessions.",
                 "qel-ads"};
    // Exactly one subcommand per call. The chain of ifs below relies on it: their order does not
    // matter, and what passes them all is trace or simulate.
    cli.require_subcommand(1);
    cli.set_version_flag("--version", std::string("qel-ads ") + QEL_VERSION);

    std::string passFile;
    // The subcommands with this option share one variable, which works because only one of them is
    // parsed. For merge and serve, which lack the option, it stays empty.
    auto addPassFile = [&](CLI::App* sub) {
        sub->add_option("--pass-file", passFile,
                        "File whose first line is the pass phrase of encrypted documents (default: the build setting; -: standard input)");
    };

    // inspect
    std::vector<std::string> inspectDocs;
    std::string platform = "android";
    std::vector<std::string> installed;
    bool inspectJson = false;
    CLI::App* inspect = cli.add_subcommand(
        "inspect", "Apply documents in the order local, account, global as the SDK does, and print the effective configuration");
    inspect->add_option("DOC", inspectDocs, "Local, account and global document (plain XML or encrypted; -: standard input), in this order")
        ->required()
        ->check(kFileOrStdin);
    inspect->add_option("--platform", platform, "Platform kind the lists are filtered for")
        ->check(CLI::IsMember({"android", "desktop"}));
    inspect->add_option("--installed", installed, "Package names the emulated package manager reports as installed");
    inspect->add_flag("--json", inspectJson, "Print JSON instead of text");
    addPassFile(inspect);

    // lint
    std::vector<std::string> lintDocs;
    std::string format = "text";
    // Empty means that each document's kind follows from its position, which is also why the limit
    // of three documents applies only then.
    std::string as;
    CLI::App* lint = cli.add_subcommand("lint", "Report what in the documents the parser reads otherwise than it looks");
    lint->add_option("DOC", lintDocs, "Documents (-: standard input); taken as local, account, global in this order unless --as says")
        ->required()
        ->check(kFileOrStdin);
    lint->add_option("--format", format, "text (FILE:LINE:COL: severity: text [rule]) or json")
        ->check(CLI::IsMember({"text", "json"}));
    lint->add_option("--as", as, "Read every document as this kind")->check(CLI::IsMember({"local", "account", "global"}));
    LintOptions lintOptions;
    lint->add_flag("--keep-going", lintOptions.keepGoing,
                   "Read on past a missing required attribute (where the game stops) and report every finding");
    lint->add_flag("--warnings-ok", lintOptions.warningsOk, "Exit 0 when there are warnings but no errors");
    lint->add_option("--installed", lintOptions.installed, "Packages the players have installed: promoting them is a finding");
    lint->add_option("--package", lintOptions.package, "The game's own package, which it must not promote (default: the build's)");
    addPassFile(lint);

    // simulate
    SimulateOptions sim;
    CLI::App* simulate = cli.add_subcommand(
        "simulate", "Run headless sessions of a scenario with seeded fill plans and write summary.json and report.html");
    addStudyOptions(simulate, sim);
    addDocumentOptions(simulate, sim);
    addRevenueOptions(simulate, sim);
    addPassFile(simulate);
    simulate->add_option("--out", sim.outDir, "Folder of summary.json and report.html")->required();
    simulate->add_flag("--timelines", sim.keepTimelines, "Also write the timeline of every run that reached the fallback to OUT/timelines/");

    // merge
    std::vector<std::string> mergeDirs;
    std::string mergeOut;
    bool partial = false;
    CLI::App* merge = cli.add_subcommand("merge", "Join the summaries of a study's shards into one report");
    merge->add_option("DIR", mergeDirs, "Output folders of simulate --shard runs")->required()->check(CLI::ExistingDirectory);
    merge->add_option("--out", mergeOut, "Folder of the joined summary.json and report.html")->required();
    merge->add_flag("--partial", partial, "Merge even when shards are missing; the report says which");

    // compare
    SimulateOptions cmp;
    std::string sideA, sideB;
    std::vector<std::string> sweeps;
    CLI::App* compare = cli.add_subcommand(
        "compare", "Run a study under documents A and under B on the same seeds and report each figure's difference with its 95 % interval");
    compare->add_option("--a", sideA, "Documents of A: ROLE=FILE[,ROLE=FILE...] (local, account, global) or a folder of them")->required();
    compare->add_option("--b", sideB, "Documents of B, the same way")->required();
    addStudyOptions(compare, cmp);
    addRevenueOptions(compare, cmp);
    addPassFile(compare);
    compare->add_option("--sweep", sweeps, "A plan field over a grid, [NETWORK.][FORMAT.]FIELD=V1,V2,... (fill, latency, show_seconds); repeatable");
    compare->add_option("--out", cmp.outDir, "Folder of summary.json and report.html")->required();

    // trace
    SimulateOptions tr;
    TraceOptions trace;
    CLI::App* traceCmd = cli.add_subcommand("trace", "Print each ad request of one run in order: every step of its walk and what it came to");
    traceCmd->add_option("--scenario", tr.plan.scenarioPath, "Scenario file (default: the built-in launch)")->check(CLI::ExistingFile);
    // A trace is a single run, so it declares its options here and not through addStudyOptions. It
    // still has to set seedOption and secondsOption, which completePlan reads.
    tr.seedOption = traceCmd->add_option("--seed", tr.seedText, "Seed of the run (default: the scenario's, else 0)");
    tr.secondsOption = traceCmd->add_option("--seconds", tr.seconds, "Length of the run (default: the scenario's, else 40)")
                           ->check(kFinite & CLI::Range(0.0, 86400.0));
    addDocumentOptions(traceCmd, tr);
    addPassFile(traceCmd);
    traceCmd->add_option("--placement", trace.placement, "Only this placement's requests")
        ->check(CLI::IsMember({"selection", "gameplay", "exit", "banner", "rewarded", "splash"}));
    traceCmd->add_flag("--json", trace.json, "Print JSON instead of text");
    traceCmd->add_option("--timeline", trace.timelinePath, "Also write the run's timeline (as qel-game --timeline writes it) to FILE");

    // publish
    SimulateOptions pub;
    std::vector<std::string> fileFolders;
    CLI::App* publish = cli.add_subcommand(
        "publish", "Lint the documents, encrypt them and lay out the server folder (documents, icons, GIFs, pictures) by their addresses");
    publish->add_option("--scenario", pub.plan.scenarioPath, "Scenario whose routes answer the addresses (default: the built-in launch)")
        ->check(CLI::ExistingFile);
    addDocumentOptions(publish, pub);
    addPassFile(publish);
    publish->add_option("--files", fileFolders, "Folder of icons, GIFs and pictures found by their addresses' file names (repeatable)")
        ->check(CLI::ExistingDirectory);
    publish->add_option("--out", pub.outDir, "A new or empty folder: OUT/<host>/<path>, and OUT/published.json")->required();

    // serve
    std::string serveFolder, authority;
    int servePort = 0;
    double serveSeconds = 0;
    CLI::App* serveCmd = cli.add_subcommand("serve", "Serve a published folder over HTTPS on the loopback, with a test authority of its own");
    serveCmd->add_option("DIR", serveFolder, "Folder qel-ads publish wrote")->required()->check(CLI::ExistingDirectory);
    serveCmd->add_option("--port", servePort, "Port on 127.0.0.1 (default: any free one)")->check(CLI::Range(0, 65535));
    serveCmd->add_option("--ca", authority, "Where to write the test authority's certificate (default: DIR-ca.pem beside DIR)");
    serveCmd->add_option("--seconds", serveSeconds, "Stop after this many seconds (default: when interrupted)")
        ->check(kFinite & CLI::Range(0.0, 86400.0 * 365));

    try {
        // CLI11's parse of a vector takes the words from the back, so they must be given in
        // reverse: {"lint", "a.xml"} goes in as {"a.xml", "lint"}.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The help of the subcommand asked about, when one was.
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --version by an exception as well, with exit code 0 and the version as its
        // text. That is an answer, not an error, so it goes to standard output.
        if (e.get_exit_code() == 0) {
            std::cout << e.what() << "\n";
            return 0;
        }
        std::cerr << "qel-ads: " << whatIsWrong(args, e) << " (see --help)\n";
        return kUsage;
    }

    // The build's setting holds unless --pass-file is given. A pass file that cannot be read ends
    // the call, so there is no silent return to this default.
    std::string passPhrase = AGameUtils::Cipher_Passwords;
    if (!passFile.empty()) {
        // Only inspect and lint accept "-" as a document. For the other subcommands lintDocs is
        // empty and the test finds nothing. Standard input can be read once, so it cannot serve
        // both purposes.
        const std::vector<std::string>& docs = *inspect ? inspectDocs : lintDocs;
        if (passFile == "-" && std::find(docs.begin(), docs.end(), "-") != docs.end()) {
            std::cerr << "qel-ads: standard input cannot give both the pass phrase and a document\n";
            return kUsage;
        }
        std::string error;
        if (!readPassPhrase(passFile, passPhrase, error)) {
            std::cerr << "qel-ads: " << error << "\n";
            return kUsage;
        }
    }
    // At most one of the two lists is filled. In "inspect - b.xml -" the second "-" would find
    // standard input already used up.
    for (const auto* docs : {&inspectDocs, &lintDocs})
        if (std::count(docs->begin(), docs->end(), "-") > 1) {
            std::cerr << "qel-ads: standard input can give one document only\n";
            return kUsage;
        }

    // A CLI::App converts to true when it was the one parsed. A document's position gives its role
    // here, so a fourth would have none.
    if (*inspect) {
        if (inspectDocs.size() > 3) {
            std::cerr << "qel-ads: inspect takes at most three documents: local, account, global\n";
            return kUsage;
        }
        return Inspector::run(inspectDocs, passPhrase, platform, installed, inspectJson, std::cout, std::cerr);
    }
    if (*lint) {
        if (as.empty() && lintDocs.size() > 3) {
            std::cerr << "qel-ads: more than three documents need --as local|account|global\n";
            return kUsage;
        }
        // The option's check has let through only "text" and "json", so anything else than json is
        // text.
        lintOptions.json = format == "json";
        return Linter::run(lintDocs, passPhrase, as, lintOptions, std::cout, std::cerr);
    }
    if (*merge) return StudyRunner::merge(mergeDirs, mergeOut, partial);
    if (*serveCmd) return serve(serveFolder, servePort, authority, serveSeconds);
    if (*publish) {
        try {
            // The inputs must outlive the run, which works on the scenario they hold. Errors in
            // reading and in publishing end in the same handler.
            const StudyInputs inputs(pub.plan.scenarioPath, documentsOf(pub), passPhrase);
            return Publisher::run(inputs.scenario(), fileFolders, pub.outDir, std::cout, std::cerr);
        } catch (const std::exception& e) {
            std::cerr << "qel-ads: " << e.what() << "\n";
            return kUsage;
        }
    }

    if (*compare) {
        // Declared outside the try because the plan keeps pointers into a and b, which must stay
        // valid until CompareRunner::run returns. They are optional so that they can still be
        // built inside it, where their errors are caught.
        std::optional<StudyInputs> a, b;
        std::optional<RevenueModel> model;
        ComparePlan plan;
        try {
            for (const auto& axis : sweeps) plan.sweep.add(axis);
            a.emplace(cmp.plan.scenarioPath, StudyDocuments::parse(sideA), passPhrase);
            b.emplace(cmp.plan.scenarioPath, StudyDocuments::parse(sideB), passPhrase);
        } catch (const std::exception& e) {
            std::cerr << "qel-ads: " << e.what() << "\n";
            return kUsage;
        }
        // Length and seed are settled once, from A's scenario, and hold for both sides. The ||
        // stops at the first failure, so there is one message, and the output folder's turn comes
        // only when the options are good.
        if (!completePlan(cmp, a->scenario()) || !readRevenue(cmp, model) || !StudyRunner::checkOutput(cmp.outDir)) return kUsage;
        // Copied only now, because completePlan has just filled in the shard, length and seed.
        plan.plan = cmp.plan;
        plan.a = &a->scenario();
        plan.b = &b->scenario();
        plan.configurationA = StudyConfiguration::of(a->scenario());
        plan.configurationB = StudyConfiguration::of(b->scenario());
        plan.revenue = std::move(model);
        return CompareRunner::run(plan, cmp.jobs, cmp.outDir);
    }

    // simulate and trace: the scenario and documents are read here first, so a bad one is one message.
    SimulateOptions& study = *traceCmd ? tr : sim;
    // Outside the try for the same reason as in compare: the scenario inside is used until the run
    // ends.
    std::optional<StudyInputs> inputs;
    try {
        inputs.emplace(study.plan.scenarioPath, documentsOf(study), passPhrase);
    } catch (const app::ScenarioError& e) {
        // A scenario error gets the scenario's name in front, with an empty path standing for the
        // built-in launch. This handler has to come before the general one, as handlers are tried
        // in order.
        std::cerr << "qel-ads: scenario " << (study.plan.scenarioPath.empty() ? "of the built-in launch" : study.plan.scenarioPath) << ": "
                  << e.what() << "\n";
        return kUsage;
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: " << e.what() << "\n";
        return kUsage;
    }
    if (!completePlan(study, inputs->scenario())) return kUsage;
    if (*traceCmd) {
        // Only seed and length are taken over from the plan.
        trace.seed = tr.plan.seed;
        trace.length = tr.plan.length;
        return Tracer::run(inputs->scenario(), trace, std::cout, std::cerr);
    }
    // The folder is checked before anything is written to it: the replay scenario below goes there
    // before the first run starts.
    if (!StudyRunner::checkOutput(sim.outDir)) return kUsage;
    // With --out study the timelines go to study/timelines. Without the flag timelineDir is left
    // as it was.
    if (sim.keepTimelines) sim.plan.timelineDir = (std::filesystem::path(sim.outDir) / "timelines").string();
    try {
        sim.plan.replayScenario = inputs->writeReplayScenario(sim.outDir);
    } catch (const std::exception& e) {
        std::cerr << "qel-ads: " << e.what() << "\n";
        return kUsage;
    }
    sim.plan.configuration = StudyConfiguration::of(inputs->scenario());
    std::optional<RevenueModel> model;
    if (!readRevenue(sim, model)) return kUsage;
    // A pointer to the local model, or null for a study without revenue. The model must therefore
    // live until simulate returns, which is why it is declared in the function's own scope.
    sim.plan.revenue = model ? &*model : nullptr;
    return StudyRunner::simulate(inputs->scenario(), sim.plan, sim.jobs, sim.outDir);
}

}  // namespace adstool
