#pragma once
// What a study runs: a scenario (or the built-in launch) and, given on the command line, configuration
// documents that replace what it serves. Documents may be plain or encrypted under the pass phrase
// qel-ads was given; the runs are served them encrypted under the build's, as the game reads them.
// Since qel-game takes no documents on its command line, a study with documents writes the scenario
// that replays its runs (its own scenario with the documents, as plain files beside it).

#include <optional>
#include <string>
#include <vector>

#include "app/Scenario.h"

namespace adstool {

struct StudyDocuments {
    std::optional<std::string> local, account, global;  // files
    bool empty() const { return !local && !account && !global; }

    // "ROLE=FILE[,ROLE=FILE...]" (ROLE local, account or global), or a folder holding UserDetails.xml,
    // AccountDetails.xml|.txt and GlobalDetails.xml|.txt (those there are taken). Throws
    // std::runtime_error naming what is wrong.
    static StudyDocuments parse(const std::string& text);
};

class StudyInputs {
public:
    // Reads the scenario and the documents and serves them; throws app::ScenarioError (the scenario)
    // or std::runtime_error (a document), naming the file.
    StudyInputs(std::string scenarioPath, const StudyDocuments& documents, const std::string& passPhrase);

    // Ready for the runs: documents served, routes to be encrypted encrypted once.
    const app::Scenario& scenario() const { return scenario_; }
    const std::string& scenarioPath() const { return scenarioPath_; }
    bool hasDocuments() const { return !plain_.empty(); }

    // With documents: writes DIR/scenario.json (and the documents beside it, plain, under
    // DIR/documents/) and returns its path, the scenario a replay names. Without: the scenario's path.
    // Throws std::runtime_error when it cannot be written.
    std::string writeReplayScenario(const std::string& dir) const;

private:
    std::string scenarioPath_;
    std::vector<std::pair<std::string, std::string>> plain_;  // role -> plain text, of the documents given
    app::Scenario scenario_;
};

}  // namespace adstool
