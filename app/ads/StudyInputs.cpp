/*
 * Turns a scenario and the documents given on the command line into one scenario ready to run, and
 * can write the same combination out as files for a replay. Parsing yields file names by role; the
 * constructor reads them, puts their text in the scenario and encrypts the routes that ask for it.
 * The plain texts are kept as well, since the replay is built from the scenario's own JSON and
 * those texts, not from the prepared scenario.
 */
#include "app/ads/StudyInputs.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/ScenarioDocuments.h"
#include "app/HostedGame.h"
#include "app/ScenarioRunner.h"
#include "app/ads/DocumentFile.h"
#include "app/ads/TextOut.h"
#include "platform/files/Files.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"

namespace adstool {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Documents are read in this order, which is also their order in plain_.
constexpr const char* kRoles[] = {"local", "account", "global"};

// Any name but "local" and "account" lands on the global document, so names from outside must be
// checked before this is called.
std::optional<std::string>& role(StudyDocuments& d, std::string_view name) {
    return name == "local" ? d.local : name == "account" ? d.account : d.global;
}

// From base /a/b, "../c.xml" becomes /a/c.xml; an absolute path is only tidied. This works on the
// text alone and does not need the file to exist.
std::string absoluteFrom(const fs::path& base, const std::string& file) {
    fs::path p(file);
    return (p.is_relative() ? base / p : p).lexically_normal().string();
}

}  // namespace

// A text with "=" in it is read as a list even when a folder has that name.
StudyDocuments StudyDocuments::parse(const std::string& text) {
    StudyDocuments d;
    std::error_code ec;
    if (!text.empty() && text.find('=') == std::string::npos && fs::is_directory(text, ec)) {
        const std::pair<const char*, std::vector<const char*>> names[] = {
            {"local", {"UserDetails.xml", "UserDetails.txt"}},
            {"account", {"AccountDetails.xml", "AccountDetails.txt"}},
            {"global", {"GlobalDetails.xml", "GlobalDetails.txt"}}};
        // The first file found for a role is kept, so .xml goes before .txt when a folder holds
        // both.
        for (const auto& [r, files] : names)
            for (const char* f : files)
                if (!role(d, r) && fs::is_regular_file(fs::path(text) / f, ec)) role(d, r) = (fs::path(text) / f).string();
        if (d.empty()) throw std::runtime_error(text + ": a folder with none of UserDetails, AccountDetails, GlobalDetails (.xml or .txt)");
        return d;
    }
    std::size_t from = 0;
    // "<=" lets a trailing comma yield one more, empty item, which is then refused: in "local=a,"
    // the next start is 8, equal to the length. An empty text is refused the same way.
    while (from <= text.size()) {
        const std::size_t comma = text.find(',', from);
        const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const std::size_t eq = item.find('=');
        const std::string name = item.substr(0, eq);
        // With no "=" the name is the whole item, so eq is tested first; the last test refuses an
        // empty file name.
        if (eq == std::string::npos || (name != "local" && name != "account" && name != "global") || eq + 1 == item.size())
            throw std::runtime_error("\"" + item + "\": expected local=FILE, account=FILE or global=FILE, or a folder of documents");
        if (role(d, name)) throw std::runtime_error("the " + name + " document is given twice");
        // Split at the first "=", so a file name may hold further ones, but no comma.
        role(d, name) = item.substr(eq + 1);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return d;
}

StudyInputs::StudyInputs(std::string scenarioPath, const StudyDocuments& documents, const std::string& passPhrase)
    : scenarioPath_(std::move(scenarioPath)) {
    // The scenario file if one is named, else the launch from the hosted game's folder if it has
    // one, else an empty scenario.
    app::Scenario s = !scenarioPath_.empty()                           ? app::loadScenario(scenarioPath_)
                      : !app::HostedGame::get().launchDir.empty() ? app::ScenarioRunner::defaultLaunch(app::HostedGame::get().launchDir)
                                                                    : app::Scenario{};
    StudyDocuments given = documents;
    for (const char* r : kRoles) {
        const auto& file = role(given, r);
        if (!file) continue;
        DocumentFile doc = DocumentFile::read(*file, passPhrase);
        plain_.emplace_back(r, doc.text);
        const app::Scenario::Document served{*file, doc.text};
        (std::string_view(r) == "local" ? s.localDocument : std::string_view(r) == "account" ? s.accountDocument : s.globalDocument) = served;
    }
    // Documents given here replace whatever the scenario serves at their addresses.
    app::serveDocuments(s, true);
    // Encrypted once here, so the runs decrypt what the game would and encrypt nothing.
    for (auto& route : s.http) {
        // Clearing the flag below marks the body as already encrypted, so it is not encrypted a
        // second time when served.
        if (!route.encrypt) continue;
        route.body = EncryptStringSample::StringCipher::Encrypt(route.body.view(), AGameUtils::Cipher_Passwords);
        route.encrypt = false;
    }
    scenario_ = std::move(s);
}

std::string StudyInputs::writeReplayScenario(const std::string& dir) const {
    // With no documents given, the original scenario replays the runs and nothing is written.
    if (plain_.empty()) return scenarioPath_;
    ordered_json j;
    if (scenarioPath_.empty()) {
        // The built-in launch on a fresh data folder, as a file: its routes and the consent taps.
        j = {{"launch_routes", true},
             {"actions", ordered_json::array({{{"at", 1.0}, {"tap", "TickBtn"}}, {{"at", 1.5}, {"tap", "ConsentOkBtn"}}})}};
    } else {
        std::string error;
        const auto text = qel::Files::readText(scenarioPath_, &error);
        if (!text) throw std::runtime_error("cannot read " + scenarioPath_ + ": " + error);
        j = ordered_json::parse(*text);
        // Files named relative to the scenario's folder, named from the new one's.
        const fs::path base = fs::absolute(scenarioPath_).parent_path();
        // The new scenario lies in another folder, where relative names would point elsewhere, so
        // all file names become absolute.
        if (j.contains("http"))
            for (auto& r : j["http"])
                if (r.contains("file")) r["file"] = absoluteFrom(base, r["file"].get<std::string>());
        if (j.contains("private_files"))
            for (auto& [name, f] : j["private_files"].items()) f = absoluteFrom(base, f.get<std::string>());
        if (j.contains("documents"))
            for (auto& [name, f] : j["documents"].items()) f = absoluteFrom(base, f.get<std::string>());
    }
    // The addresses the documents given here take over.
    std::vector<std::string> taken;
    std::optional<std::string> local;
    for (const auto& [r, text] : plain_)
        if (r == "local") local = text;
    // The account and global addresses stand in a local document: the one given, else the build's.
    // If neither can be read, no address is added for those two roles.
    if (!local) {
        const auto built = qel::Files::readText(app::localDocumentPath());
        if (built) local = app::plainDocument(*built);
    }
    for (const auto& [r, text] : plain_) {
        if (r == "local") taken.push_back(app::localDocumentUrl());
        if (r == "account" && local) taken.push_back(app::documentAddress(*local, "AUR"));
        if (r == "global" && local) taken.push_back(app::documentAddress(*local, "UR"));
    }
    if (j.contains("http")) {
        ordered_json kept = ordered_json::array();
        // Routes at the addresses taken over are dropped, so the replay gets the given documents
        // there; the others keep their order.
        for (const auto& r : j["http"])
            if (std::find(taken.begin(), taken.end(), r.value("url", "")) == taken.end()) kept.push_back(r);
        j["http"] = kept;
    }
    std::error_code ec;
    // The error code keeps this from throwing; a write that fails below is what gets reported.
    fs::create_directories(fs::path(dir) / "documents", ec);
    for (const auto& [r, text] : plain_) {
        const std::string name = "documents/" + r + ".xml";
        std::string error;
        if (!qel::Files::writeText((fs::path(dir) / name).string(), text, &error)) throw std::runtime_error(error);
        // Relative to scenario.json, so the folder can be moved as a whole. An entry of the same
        // role is replaced, and other roles keep theirs.
        j["documents"][r] = name;
    }
    const std::string path = (fs::path(dir) / "scenario.json").string();
    std::string error;
    if (!qel::Files::writeText(path, dumpJson(j) + "\n", &error)) throw std::runtime_error(error);
    return path;
}

}  // namespace adstool
