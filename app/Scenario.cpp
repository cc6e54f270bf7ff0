/*
 * Turns a scenario's JSON text into a Scenario, refusing unknown fields and values out of range
 * with a ScenarioError that names the field's path. Small readers check one value each, and the
 * parsers for routes, ad plans and actions are built from them, passing the path down as they go.
 * parseScenario() reads no named file: it stores their names, resolveRouteFiles() then loads the
 * contents, and loadScenario() runs both before serveDocuments().
 */
#include "app/Scenario.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/ScenarioDocuments.h"
#include "platform/files/Files.h"

namespace app {

using nlohmann::json;

// The base is built before `field_`, so the message is made while `field` still holds its text. An
// empty field, used for trouble with the document as a whole, gives the bare problem.
ScenarioError::ScenarioError(std::string field, const std::string& problem)
    : std::runtime_error(field.empty() ? problem : "field '" + field + "': " + problem), field_(std::move(field)) {}

namespace {

// The tokens accepted as keys under "ads" and as the value of "ad_close" and "ad_click".
constexpr std::array kNetworks{"admob", "fb", "unityad", "chartboost", "startapp", "ironsource", "applovin"};
constexpr std::array kFormats{"interstitial", "banner", "smart_banner", "big_banner", "rewarded", "native", "splash"};
// Longer runs than a day of virtual time are mistakes, and would take hours to simulate.
constexpr double kMaxSeconds = 86400;
// In seconds; the upper limit for latencies, an action's delay and the time an ad is shown.
constexpr double kMaxDelay = 3600;

// The text is on the left as a string_view, so characters are compared and not pointers.
template <std::size_t N>
bool oneOf(const std::array<const char*, N>& names, std::string_view text) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return text == n; });
}

// Builds the paths seen in errors: "http[0]" and "url" give "http[0].url", and an empty path gives
// the key alone, so root fields have no leading dot.
std::string join(const std::string& path, std::string_view key) { return path.empty() ? std::string(key) : path + "." + std::string(key); }
std::string at(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// The members of an object, refusing any not in `known`.
const json& object(const json& v, const std::string& path, std::initializer_list<std::string_view> known) {
    if (!v.is_object()) throw ScenarioError(path, "expected an object");
    for (const auto& [key, value] : v.items()) {
        (void)value;
        // A misspelled field stops the load here instead of being silently ignored, so a new field
        // must also be added to its caller's list.
        if (std::find(known.begin(), known.end(), key) == known.end()) throw ScenarioError(join(path, key), "unknown field");
    }
    // The same object is handed back by reference, so it lives only as long as the caller's
    // document.
    return v;
}

double number(const json& v, const std::string& path, double min, double max) {
    if (!v.is_number()) throw ScenarioError(path, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        throw ScenarioError(path, "expected a number from " + json(min).dump() + " to " + json(max).dump());
    return d;
}

std::int64_t integer(const json& v, const std::string& path, std::int64_t min, std::int64_t max) {
    if (!v.is_number_integer()) throw ScenarioError(path, "expected a whole number");
    // An unsigned value above the signed range would wrap in the conversion below:
    // 18446744073709551615 would become -1 and could pass a range that allows it. The cast needs a
    // `max` that is not negative.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        throw ScenarioError(path, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    const std::int64_t i = v.get<std::int64_t>();
    if (i < min || i > max)
        throw ScenarioError(path, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return i;
}

// With `allowEmpty` false an empty text is refused, as for names and file paths; a route's body
// may be empty.
std::string text(const json& v, const std::string& path, bool allowEmpty = true) {
    if (!v.is_string()) throw ScenarioError(path, "expected a text");
    std::string s = v.get<std::string>();
    if (!allowEmpty && s.empty()) throw ScenarioError(path, "must not be empty");
    return s;
}

bool flag(const json& v, const std::string& path) {
    if (!v.is_boolean()) throw ScenarioError(path, "expected true or false");
    return v.get<bool>();
}

const json& list(const json& v, const std::string& path) {
    if (!v.is_array()) throw ScenarioError(path, "expected a list");
    return v;
}

Scenario::Route parseRoute(const json& v, const std::string& path) {
    object(v, path, {"url", "file", "body", "encrypt", "error", "latency", "status"});
    Scenario::Route r;
    // The one required member. It is tested first because reading a missing key of a const object
    // is not allowed.
    if (!v.contains("url")) throw ScenarioError(join(path, "url"), "missing");
    r.url = text(v["url"], join(path, "url"), false);
    if (v.contains("file")) r.file = text(v["file"], join(path, "file"), false);
    if (v.contains("body")) r.body = text(v["body"], join(path, "body"));
    // Both would compete for the same body, since resolveRouteFiles() later writes the file's
    // bytes into `body`. Giving neither is accepted.
    if (r.file && r.body) throw ScenarioError(join(path, "body"), "give either file or body, not both");
    if (v.contains("encrypt")) r.encrypt = flag(v["encrypt"], join(path, "encrypt"));
    if (v.contains("error")) r.error = text(v["error"], join(path, "error"), false);
    if (v.contains("latency")) r.latency = number(v["latency"], join(path, "latency"), 0, kMaxDelay);
    if (v.contains("status")) r.status = static_cast<long>(integer(v["status"], join(path, "status"), 100, 599));
    return r;
}

// `c` comes in by value with the starting content, and a key that is absent leaves its text as it
// was.
qel::NativeAdContent parseNativeContent(const json& v, const std::string& path, qel::NativeAdContent c) {
    object(v, path, {"advertiser_name", "social_context", "body", "sponsored", "call_to_action", "adchoices_link"});
    auto take = [&](const char* key, std::string& into) {
        if (v.contains(key)) into = text(v[key], join(path, key));
    };
    take("advertiser_name", c.advertiserName);
    take("social_context", c.socialContext);
    take("body", c.body);
    take("sponsored", c.sponsored);
    take("call_to_action", c.callToAction);
    take("adchoices_link", c.adChoicesLink);
    return c;
}

// A plan of a network's format, or of one of its ad units (`unitLevel`), which starts from the format's
// plan and replaces what it names. `content` is for native ads only.
qel::AdPlan parsePlan(const json& v, const std::string& path, qel::AdPlan p, bool native, bool unitLevel) {
    if (!v.is_object()) throw ScenarioError(path, "expected an object");
    for (const auto& [key, value] : v.items()) {
        (void)value;
        static constexpr std::array kKnown{"fill", "outcomes", "latency", "rewarded", "rewarded_outcomes", "show_seconds"};
        // "content" passes only for native ads and "units" only at the format's level, so units
        // cannot nest. "units" is merely let through here; parseScenario() reads it.
        if (oneOf(kKnown, key) || (key == "content" && native) || (key == "units" && !unitLevel)) continue;
        if (key == "content") throw ScenarioError(join(path, key), "only native ads have content");
        throw ScenarioError(join(path, key), "unknown field");
    }
    // A unit starts from a copy of its format's plan, so the inherited list must go before its own
    // is appended. A format with ["fill"] and a unit with ["nofill"] leaves the unit ["nofill"],
    // and an empty list leaves it none.
    if (v.contains("outcomes")) p.outcomes.clear();
    if (v.contains("rewarded_outcomes")) p.rewardedOutcomes.clear();
    if (v.contains("fill")) p.fillProbability = number(v["fill"], join(path, "fill"), 0, 1);
    if (v.contains("outcomes")) {
        const std::string field = join(path, "outcomes");
        const json& items = list(v["outcomes"], field);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The index goes into the path, so a bad third entry is reported as "outcomes[2]".
            auto o = qel::parseAdLoadOutcome(text(items[i], at(field, i)));
            if (!o) throw ScenarioError(at(field, i), "expected \"fill\" or \"nofill\"");
            p.outcomes.push_back(*o);
        }
    }
    if (v.contains("latency")) p.latency = number(v["latency"], join(path, "latency"), 0, kMaxDelay);
    auto reward = [](const json& item, const std::string& field) {
        auto o = qel::parseRewardOutcome(text(item, field));
        if (!o) throw ScenarioError(field, "expected \"complete\", \"skip\" or \"fail\"");
        return *o;
    };
    if (v.contains("rewarded")) p.rewarded = reward(v["rewarded"], join(path, "rewarded"));
    if (v.contains("rewarded_outcomes")) {
        const std::string field = join(path, "rewarded_outcomes");
        const json& items = list(v["rewarded_outcomes"], field);
        for (std::size_t i = 0; i < items.size(); ++i) p.rewardedOutcomes.push_back(reward(items[i], at(field, i)));
    }
    if (v.contains("show_seconds")) {
        const json& s = v["show_seconds"];
        // Any negative number is stored as -1, so -5 and -0.5 end up the same, while 0 stays 0.
        // Text and other types still fall through to number(), which refuses them.
        p.showSeconds = s.is_number() && s.get<double>() < 0 ? -1.0 : number(s, join(path, "show_seconds"), 0, kMaxDelay);
    }
    // Starts from the content already in the plan, so a unit that names only "body" keeps the
    // format's other texts.
    if (v.contains("content")) p.native = parseNativeContent(v["content"], join(path, "content"), p.native);
    return p;
}

Scenario::Action parseAction(const json& v, const std::string& path) {
    object(v, path, {"at", "clock", "tap", "touch", "drag", "seconds", "key", "shoot", "screenshot", "ad_close", "ad_click", "after",
                     "when_active", "delay", "timeout", "scene"});
    Scenario::Action a;
    // These two are read before the rest because waits() is asked below to decide whether "delay"
    // and "timeout" are allowed and "at" may be left out.
    if (v.contains("after")) a.afterScene = text(v["after"], join(path, "after"), false);
    if (v.contains("when_active")) a.whenActive = text(v["when_active"], join(path, "when_active"), false);
    for (const char* field : {"delay", "timeout"})
        if (v.contains(field) && !a.waits()) throw ScenarioError(join(path, field), "only an action with after or when_active waits");
    if (v.contains("delay")) a.delay = number(v["delay"], join(path, "delay"), 0, kMaxDelay);
    if (v.contains("timeout")) a.timeout = number(v["timeout"], join(path, "timeout"), 0, kMaxSeconds);
    // An action that waits for nothing needs a time of its own; one that waits may still give "at"
    // as well.
    if (!v.contains("at") && !a.waits()) throw ScenarioError(join(path, "at"), "missing");
    if (v.contains("at")) a.at = number(v["at"], join(path, "at"), 0, kMaxSeconds);
    if (v.contains("clock")) {
        const std::string clock = text(v["clock"], join(path, "clock"));
        if (clock != "game" && clock != "real") throw ScenarioError(join(path, "clock"), "expected \"game\" or \"real\"");
        a.realTime = clock == "real";
    }
    // Counts the kinds given instead of stopping at the first. Each block overwrites `kind` and
    // perhaps `name`, so an action with two of them is only meaningful up to the check at the end,
    // which refuses it.
    int kinds = 0;
    if (v.contains("tap")) {
        ++kinds;
        a.kind = Scenario::Action::Kind::Tap;
        a.name = text(v["tap"], join(path, "tap"), false);
    }
    if (v.contains("shoot")) {
        ++kinds;
        a.kind = Scenario::Action::Kind::Shoot;
        a.name = text(v["shoot"], join(path, "shoot"), false);
    }
    if (v.contains("scene")) {
        ++kinds;
        a.kind = Scenario::Action::Kind::Scene;
        a.name = text(v["scene"], join(path, "scene"), false);
    }
    if (v.contains("screenshot")) {
        ++kinds;
        a.kind = Scenario::Action::Kind::Screenshot;
        a.name = text(v["screenshot"], join(path, "screenshot"), false);
    }
    if (v.contains("key")) {
        ++kinds;
        a.kind = Scenario::Action::Kind::Key;
        const std::string name = text(v["key"], join(path, "key"), false);
        auto key = qel::keyCodeFromName(name);
        // KeyCode::None is refused as well, even when the name parses to it.
        if (!key || *key == qel::KeyCode::None) throw ScenarioError(join(path, "key"), "unknown key \"" + name + "\"");
        a.key = *key;
    }
    if (v.contains("touch")) {
        ++kinds;
        a.kind = Scenario::Action::Kind::Touch;
        const std::string field = join(path, "touch");
        const json& p = v["touch"];
        // The size is checked before the elements are read, so p[0] and p[1] exist.
        if (!p.is_array() || p.size() != 2) throw ScenarioError(field, "expected [x, y]");
        a.point.x = static_cast<float>(number(p[0], at(field, 0), 0, 1e6));
        a.point.y = static_cast<float>(number(p[1], at(field, 1), 0, 1e6));
    }
    if (v.contains("drag")) {
        ++kinds;
        a.kind = Scenario::Action::Kind::Drag;
        const std::string field = join(path, "drag");
        const json& p = v["drag"];
        // Reads one end of the drag. It indexes `p` without checking it, so it may be called only
        // after the outer shape test below.
        auto point = [&](std::size_t i) {
            const std::string f = at(field, static_cast<int>(i));
            const json& q = p[i];
            if (!q.is_array() || q.size() != 2) throw ScenarioError(f, "expected [x, y]");
            return qel::Vec2{static_cast<float>(number(q[0], at(f, 0), 0, 1e6)), static_cast<float>(number(q[1], at(f, 1), 0, 1e6))};
        };
        if (!p.is_array() || p.size() != 2) throw ScenarioError(field, "expected [[x, y], [x, y]]");
        a.point = point(0);
        a.to = point(1);
        // Without "seconds" the action keeps its default duration; zero is refused, the shortest
        // drag being 0.01 s.
        if (v.contains("seconds")) a.seconds = number(v["seconds"], join(path, "seconds"), 0.01, 60);
    } else if (v.contains("seconds")) {
        throw ScenarioError(join(path, "seconds"), "only a drag takes seconds");
    }
    for (const char* field : {"ad_close", "ad_click"}) {
        if (!v.contains(field)) continue;
        ++kinds;
        a.kind = std::string_view(field) == "ad_close" ? Scenario::Action::Kind::AdClose : Scenario::Action::Kind::AdClick;
        const std::string network = text(v[field], join(path, field), false);
        if (network != "any" && !oneOf(kNetworks, network))
            throw ScenarioError(join(path, field), "expected a network token or \"any\"");
        // "any" is stored as an empty name, which no network token can be mistaken for.
        a.name = network == "any" ? "" : network;
    }
    // Catches an action with no kind as well as one with several.
    if (kinds != 1) throw ScenarioError(path, "give exactly one of tap, touch, drag, key, shoot, screenshot, ad_close, ad_click, scene");
    return a;
}

}  // namespace

// Absent fields keep what a new Scenario starts with, and the optional ones stay unset, so a
// caller can tell "not given" from a given value. The first problem found ends the parse.
Scenario parseScenario(std::string_view document) {
    json root;
    try {
        root = json::parse(document.begin(), document.end());
    } catch (const json::exception& e) {
        // Syntax errors, and numbers too large for a double.
        throw ScenarioError("", std::string("not a JSON document: ") + e.what());
    }
    object(root, "", {"platform", "seconds", "fps", "seed", "reachable", "unity_supported", "screen", "installed_packages",
                      "settings", "private_files", "http", "launch_routes", "documents", "ads", "dialog", "actions"});
    Scenario s;
    if (root.contains("platform")) {
        const std::string name = text(root["platform"], "platform");
        s.platform = qel::Platform::parseKind(name);
        if (!s.platform) throw ScenarioError("platform", "expected \"android\" or \"desktop\"");
    }
    if (root.contains("seconds")) s.seconds = number(root["seconds"], "seconds", 0, kMaxSeconds);
    if (root.contains("fps")) s.fps = static_cast<int>(integer(root["fps"], "fps", 1, 1000));
    // integer() works in signed 64 bits, so a seed stops at 9223372036854775807 although it is
    // stored unsigned.
    if (root.contains("seed"))
        s.seed = static_cast<std::uint64_t>(integer(root["seed"], "seed", 0, std::numeric_limits<std::int64_t>::max()));
    if (root.contains("reachable")) s.reachable = flag(root["reachable"], "reachable");
    if (root.contains("unity_supported")) s.unitySupported = flag(root["unity_supported"], "unity_supported");
    if (root.contains("screen")) {
        const json& screen = object(root["screen"], "screen", {"height", "pixels_per_unit"});
        if (screen.contains("height")) s.screenHeight = static_cast<int>(integer(screen["height"], "screen.height", 1, 100000));
        if (screen.contains("pixels_per_unit"))
            s.pixelsPerUnit = number(screen["pixels_per_unit"], "screen.pixels_per_unit", 0.01, 100);
    }
    if (root.contains("installed_packages")) {
        const json& items = list(root["installed_packages"], "installed_packages");
        for (std::size_t i = 0; i < items.size(); ++i)
            s.installedPackages.push_back(text(items[i], at("installed_packages", i), false));
    }
    if (root.contains("settings")) {
        const json& items = root["settings"];
        if (!items.is_object()) throw ScenarioError("settings", "expected an object of keys and values");
        for (const auto& [key, value] : items.items()) {
            const std::string field = "settings." + key;
            if (key.empty()) throw ScenarioError(field, "empty key");
            // The value's JSON type picks the setting's type: "5" is stored as text and 5 as an
            // int. Integers must fit an int; fractions, booleans, null and nested values are
            // refused.
            if (value.is_string())
                s.settings.push_back({key, value.get<std::string>()});
            else if (value.is_number_integer())
                s.settings.push_back({key, static_cast<int>(integer(value, field, std::numeric_limits<int>::min(),
                                                                    std::numeric_limits<int>::max()))});
            else
                throw ScenarioError(field, "expected a whole number or a text");
        }
    }
    if (root.contains("private_files")) {
        const json& items = root["private_files"];
        if (!items.is_object()) throw ScenarioError("private_files", "expected an object of file names and files");
        for (const auto& [name, file] : items.items()) {
            const std::string field = "private_files." + name;
            // The name may only name a file inside private storage.
            if (!qel::Files::checkedJoin("private", name) || name.find('/') != std::string::npos)
                throw ScenarioError(field, "not a file name in private storage");
            // Only the source file's name is kept for now; the bytes stay empty until
            // resolveRouteFiles() reads them.
            s.privateFiles.push_back({name, text(file, field, false), {}});
        }
    }
    if (root.contains("http")) {
        const json& items = list(root["http"], "http");
        for (std::size_t i = 0; i < items.size(); ++i) s.http.push_back(parseRoute(items[i], at("http", i)));
    }
    if (root.contains("launch_routes")) s.launchRoutes = flag(root["launch_routes"], "launch_routes");
    if (root.contains("documents")) {
        const json& docs = object(root["documents"], "documents", {"local", "account", "global"});
        // Stores the file name with empty bytes, which is how resolveRouteFiles() knows the
        // document is still to be read. A role that is absent stays unset.
        auto document = [&](const char* role, std::optional<Scenario::Document>& into) {
            if (docs.contains(role)) into = Scenario::Document{text(docs[role], join("documents", role), false), {}};
        };
        document("local", s.localDocument);
        document("account", s.accountDocument);
        document("global", s.globalDocument);
    }
    if (root.contains("ads")) {
        const json& networks = root["ads"];
        if (!networks.is_object()) throw ScenarioError("ads", "expected an object of network tokens");
        for (const auto& [network, formats] : networks.items()) {
            const std::string field = "ads." + network;
            if (!oneOf(kNetworks, network)) throw ScenarioError(field, "unknown network token");
            if (!formats.is_object()) throw ScenarioError(field, "expected an object of ad formats");
            for (const auto& [format, plan] : formats.items()) {
                if (!oneOf(kFormats, format)) throw ScenarioError(field + "." + format, "unknown ad format");
                const std::string at = field + "." + format;
                const bool native = std::string_view(format) == "native";
                const qel::AdPlan pairPlan = parsePlan(plan, at, qel::AdPlan{}, native, false);
                // The empty unit id marks the plan of the whole format. It is stored before the
                // plans of its units.
                s.ads.push_back({network, format, "", pairPlan});
                if (!plan.contains("units")) continue;
                const json& units = plan["units"];
                if (!units.is_object()) throw ScenarioError(at + ".units", "expected an object of ad unit ids");
                for (const auto& [unit, unitPlan] : units.items()) {
                    const std::string unitAt = at + ".units." + unit;
                    if (unit.empty()) throw ScenarioError(at + ".units", "an ad unit id must not be empty");
                    // Each unit starts from the format's finished plan and not from the unit
                    // before it. With fill 0.5 on the format and only latency 2 on a unit, the
                    // unit gets fill 0.5 and latency 2.
                    s.ads.push_back({network, format, unit, parsePlan(unitPlan, unitAt, pairPlan, native, true)});
                }
            }
        }
    }
    if (root.contains("dialog")) {
        const std::string answer = text(root["dialog"], "dialog");
        // The answer is a text, so the number 1 is refused while "1" is accepted.
        if (answer != "0" && answer != "1") throw ScenarioError("dialog", "expected \"0\" or \"1\"");
        s.dialog = answer;
    }
    if (root.contains("actions")) {
        const json& items = list(root["actions"], "actions");
        for (std::size_t i = 0; i < items.size(); ++i) s.actions.push_back(parseAction(items[i], at("actions", i)));
    }
    return s;
}

// Reads the files that parsing only named; relative paths are taken from `baseDir`, absolute ones
// as they are. It changes the scenario in place and throws at the first file it cannot read,
// leaving those before it loaded.
void resolveRouteFiles(Scenario& scenario, const std::string& baseDir) {
    for (std::size_t i = 0; i < scenario.http.size(); ++i) {
        Scenario::Route& r = scenario.http[i];
        // A route without a file keeps the body written in the scenario, or none.
        if (!r.file) continue;
        std::filesystem::path p(*r.file);
        if (p.is_relative()) p = std::filesystem::path(baseDir) / p;
        std::string error;
        auto bytes = qel::Files::readText(p.string(), &error);
        if (!bytes) throw ScenarioError(at("http", i) + ".file", "cannot read " + p.string() + ": " + error);
        r.body = std::move(*bytes);
    }
    // Pointers to the optionals, so the loop fills the scenario's own documents and not copies.
    for (auto [role, doc] : {std::pair{"local", &scenario.localDocument}, {"account", &scenario.accountDocument},
                             {"global", &scenario.globalDocument}}) {
        // Skips a role that was not given, and a document whose bytes are already there.
        if (!*doc || !(*doc)->bytes.empty()) continue;
        std::filesystem::path p((*doc)->file);
        if (p.is_relative()) p = std::filesystem::path(baseDir) / p;
        std::string error;
        auto bytes = qel::Files::readText(p.string(), &error);
        if (!bytes) throw ScenarioError(join("documents", role), "cannot read " + p.string() + ": " + error);
        (*doc)->bytes = std::move(*bytes);
    }
    for (Scenario::PrivateFile& f : scenario.privateFiles) {
        std::filesystem::path p(f.file);
        if (p.is_relative()) p = std::filesystem::path(baseDir) / p;
        std::string error;
        auto bytes = qel::Files::readText(p.string(), &error);
        if (!bytes) throw ScenarioError("private_files." + f.name, "cannot read " + p.string() + ": " + error);
        f.bytes = std::move(*bytes);
    }
}

Scenario loadScenario(const std::string& path) {
    std::string error;
    auto document = qel::Files::readText(path, &error);
    if (!document) throw ScenarioError("", "cannot read " + path + ": " + error);
    Scenario s = parseScenario(*document);
    // File names are relative to the scenario's own folder, not the working directory. For a bare
    // "run.json" the parent is empty, and the two are the same.
    resolveRouteFiles(s, std::filesystem::path(path).parent_path().string());
    // Comes last, when the documents' bytes have been read.
    serveDocuments(s);
    return s;
}

}  // namespace app
