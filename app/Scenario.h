#pragma once
// A scenario file of a headless run: the device (platform, reachability, installed packages, stored
// settings, files already in private storage), the simulated HTTP routes, the sandbox ad networks' plans, the dialog answer and the timed
// actions. Parsing is strict: a bad value or an unknown field is a ScenarioError that names the field.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ads/AdPlan.h"
#include "platform/android/Platform.h"
#include "platform/engine/Math.h"
#include "platform/http/SharedBytes.h"
#include "platform/input/KeyCode.h"

namespace app {

class ScenarioError : public std::runtime_error {
public:
    // `field` is the path of the offending field, e.g. "http[2].latency" ("" for the document itself).
    ScenarioError(std::string field, const std::string& problem);
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

struct Scenario {
    struct Setting {
        std::string key;
        std::variant<int, std::string> value;
    };
    // A file in private storage before the run (a cache an earlier run of the install left).
    struct PrivateFile {
        std::string name;  // file name in private storage
        std::string file;  // where its bytes come from (relative to the scenario's folder)
        std::string bytes;
    };
    struct Route {
        std::string url;
        // Body from a file (relative to the scenario's folder), from inline text, or none.
        std::optional<std::string> file;
        qel::SharedBytes body;
        // Encrypt the body with the app's text cipher before serving it (plain sources of documents).
        bool encrypt = false;
        // Fail the request with this text instead of answering.
        std::optional<std::string> error;
        std::optional<double> latency;
        long status = 200;
    };
    struct Ads {
        std::string network;
        std::string format;
        std::string unit;  // empty: the plan of the network's format; else of this ad unit
        qel::AdPlan plan;
    };
    struct Action {
        enum class Kind { Tap, Touch, Drag, Key, Shoot, Screenshot, AdClose, AdClick, Scene };
        Kind kind = Kind::Tap;
        double at = 0;
        bool realTime = false;  // "clock": "real"; game time otherwise
        // tap, shoot: object name; screenshot: PNG file (relative to the working folder); ad_close,
        // ad_click: network token, "" for any; scene: a scene's name in the build list
        std::string name;
        qel::Vec2 point;        // touch, drag start: screen pixels of the reference layout, y down
        qel::Vec2 to;           // drag end
        double seconds = 0.25;  // drag: how long the finger takes from point to `to`, in real time
        qel::KeyCode key = qel::KeyCode::None;
        // Not from files: a tap left out without an error when its button is not there (the built-in
        // launch's taps through a consent dialog that a recorded consent skips).
        bool ifPresent = false;
        // An action that waits ("after": a scene loaded; "when_active": an active object of that name)
        // starts waiting once the actions before it in the file are done, and is carried out in a later
        // frame, `delay` seconds of its clock after its condition first held (and not before `at`); when
        // it has waited `timeout` seconds it fails.
        std::string afterScene;
        std::string whenActive;
        double delay = 0;
        double timeout = 60;
        bool waits() const { return !afterScene.empty() || !whenActive.empty(); }
    };
    // A configuration document the run serves as the game fetches it: the account and global ones at
    // the addresses the local one names, the local one in place of the build's. Plain XML is encrypted
    // with the app's cipher first.
    struct Document {
        std::string file;   // relative to the scenario's folder
        std::string bytes;  // read by resolveRouteFiles
    };

    std::optional<qel::PlatformKind> platform;
    std::optional<double> seconds;
    std::optional<int> fps;
    std::optional<std::uint64_t> seed;
    bool reachable = true;
    // Device facts the ad libraries report.
    std::optional<bool> unitySupported;
    std::optional<int> screenHeight;  // pixels
    std::optional<double> pixelsPerUnit;
    std::vector<std::string> installedPackages;
    std::vector<Setting> settings;
    std::vector<PrivateFile> privateFiles;
    std::vector<Route> http;
    // Routes of the built-in launch (documents, probe page, icons, pictures, GIFs) before the scenario's own.
    bool launchRoutes = false;
    std::optional<Document> localDocument, accountDocument, globalDocument;
    std::vector<Ads> ads;
    std::optional<std::string> dialog;
    std::vector<Action> actions;
};

// Throws ScenarioError. File routes and private files keep their path; resolveRouteFiles reads them.
Scenario parseScenario(std::string_view json);
// Reads every route's file into its body, every private file's and document's bytes (relative paths
// from `baseDir`); throws ScenarioError naming the field when one cannot be read.
void resolveRouteFiles(Scenario& scenario, const std::string& baseDir);
// Reads, parses and resolves a scenario file.
Scenario loadScenario(const std::string& path);

}  // namespace app
