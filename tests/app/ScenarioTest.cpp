// Scenario files: what a valid one sets, the field every bad one is refused for, and the timed actions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/DataDir.h"
#include "app/Scenario.h"
#include "app/ScenarioDocuments.h"
#include "platform/files/Files.h"
#include "tests/support/ScratchDir.h"
#include "app/ScenarioRunner.h"
#include "platform/ads/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/settings/Settings.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "tests/support/EngineHarness.h"

namespace {

using app::parseScenario;
using app::Scenario;
using app::ScenarioError;

// One document carries the scenario's fields at once, and the checks read back a value for most of
// them. Numbers such as 12.5, 0.25 and 0.5 have exact binary forms, so EXPECT_EQ on them needs no
// tolerance.
TEST(Scenario, ReadsEveryField) {
    const Scenario s = parseScenario(R"({
        "platform": "desktop", "seconds": 12.5, "fps": 30, "seed": 42, "reachable": false,
        "installed_packages": ["com.qelgames.fruit"],
        "settings": {"ConsentAd": 1, "GameId": "QTS1"},
        "http": [{"url": "https://a.example/doc.txt", "body": "<x/>", "encrypt": true, "latency": 0.25},
                 {"url": "https://a.example/gone", "error": "HTTP 404", "status": 404}],
        "ads": {"startapp": {"splash": {"fill": 0.5, "outcomes": ["nofill", "fill"], "latency": 1,
                                        "rewarded": "skip", "rewarded_outcomes": ["fail"], "show_seconds": -1}}},
        "dialog": "1",
        "actions": [{"at": 2, "tap": "PlayBtn"}, {"at": 3, "clock": "real", "touch": [640, 360]},
                    {"at": 4, "key": "Escape"}, {"at": 5, "shoot": "Bottle1"},
                    {"at": 6, "drag": [[800, 300], [740, 320]], "seconds": 0.5}]
    })");
    EXPECT_EQ(s.platform, qel::PlatformKind::Desktop);
    EXPECT_EQ(s.seconds, 12.5);
    EXPECT_EQ(s.fps, 30);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_FALSE(s.reachable);
    EXPECT_EQ(s.installedPackages, std::vector<std::string>{"com.qelgames.fruit"});
    // ASSERT rather than EXPECT wherever a size guards indexing: a wrong size ends the test here
    // instead of reading past the end of the vector below.
    ASSERT_EQ(s.settings.size(), 2u);
    EXPECT_EQ(s.settings[0].key, "ConsentAd");
    // A setting's value is a variant that keeps the JSON type: the number 1 is held as int, the
    // text "QTS1" as std::string. std::get throws std::bad_variant_access on the wrong
    // alternative, which also fails the test.
    EXPECT_EQ(std::get<int>(s.settings[0].value), 1);
    EXPECT_EQ(std::get<std::string>(s.settings[1].value), "QTS1");
    ASSERT_EQ(s.http.size(), 2u);
    EXPECT_TRUE(s.http[0].encrypt);
    EXPECT_EQ(s.http[0].latency, 0.25);
    EXPECT_EQ(s.http[1].error, "HTTP 404");
    EXPECT_EQ(s.http[1].status, 404);
    ASSERT_EQ(s.ads.size(), 1u);
    EXPECT_EQ(s.ads[0].plan.fillProbability, 0.5);
    EXPECT_EQ(s.ads[0].plan.outcomes, (std::vector<qel::AdLoadOutcome>{qel::AdLoadOutcome::NoFill, qel::AdLoadOutcome::Fill}));
    EXPECT_EQ(s.ads[0].plan.rewarded, qel::RewardOutcome::Skip);
    // A negative show_seconds is accepted, unlike a negative top-level "seconds" or a negative
    // latency, which the refusal table below expects to be errors. The check looks at the sign
    // alone, not at the exact value.
    EXPECT_LT(s.ads[0].plan.showSeconds, 0);
    EXPECT_EQ(s.dialog, "1");
    ASSERT_EQ(s.actions.size(), 5u);
    // actions[1] also has a "clock", yet its kind comes from "touch": the clock is a modifier of
    // an action, not an action in itself.
    EXPECT_EQ(s.actions[1].kind, Scenario::Action::Kind::Touch);
    EXPECT_EQ(s.actions[4].kind, Scenario::Action::Kind::Drag);
    // `to` is the second point of the drag. The drag's own "seconds" (0.5) is its duration and is
    // kept apart from the scenario's top-level 12.5.
    EXPECT_EQ(s.actions[4].to, (qel::Vec2{740, 320}));
    EXPECT_EQ(s.actions[4].seconds, 0.5);
    EXPECT_TRUE(s.actions[1].realTime);
    EXPECT_EQ(s.actions[2].key, qel::KeyCode::Escape);
    EXPECT_EQ(s.actions[3].name, "Bottle1");
}

// A unit's plan starts from its format's plan and replaces what it names.
TEST(Scenario, AdUnitsHaveTheirOwnPlans) {
    // The format plan sets outcomes, latency and content. ID_Custom then names outcomes alone and
    // ID_All names latency and one content field, so between them the units show both replacing
    // and inheriting.
    const Scenario s = parseScenario(R"({"ads": {"fb": {"native": {
        "outcomes": ["nofill"], "latency": 0.3, "content": {"advertiser_name": "Tank Wars"},
        "units": {"ID_Custom": {"outcomes": ["fill", "nofill"]}, "ID_All": {"latency": 2, "content": {"body": "b"}}}}}}})");
    // One entry for the format plus one for each of the two units. The format's entry comes first
    // and has an empty unit name.
    ASSERT_EQ(s.ads.size(), 3u);
    EXPECT_EQ(s.ads[0].unit, "");
    // Units come out sorted by name, not in document order: the document names ID_Custom first,
    // yet ID_All is at index 1.
    EXPECT_EQ(s.ads[1].unit, "ID_All");
    EXPECT_EQ(s.ads[2].unit, "ID_Custom");
    EXPECT_EQ(s.ads[2].plan.outcomes, (std::vector<qel::AdLoadOutcome>{qel::AdLoadOutcome::Fill, qel::AdLoadOutcome::NoFill}));
    // Inherited: ID_Custom names no latency, so it keeps the format's 0.3 although its outcomes
    // were replaced.
    EXPECT_EQ(s.ads[2].plan.latency, 0.3);
    EXPECT_EQ(s.ads[1].plan.outcomes, std::vector<qel::AdLoadOutcome>{qel::AdLoadOutcome::NoFill});
    EXPECT_EQ(s.ads[1].plan.latency, 2);
    // Content merges field by field. ID_All gives "body" alone, and the advertiser name from the
    // format's content survives beside it.
    EXPECT_EQ(s.ads[1].plan.native.advertiserName, "Tank Wars");
    EXPECT_EQ(s.ads[1].plan.native.body, "b");
    // What a unit sets must not leak back into the plan it started from: the format's body is
    // still the default, not ID_All's "b".
    EXPECT_EQ(s.ads[0].plan.native.body, qel::NativeAdContent{}.body);
}

// The platform is left unset rather than given a default value, so a reader of the scenario can
// tell "not named" from a named platform. Reachable, by contrast, defaults to true.
TEST(Scenario, AnEmptyDocumentMeansTheDefaults) {
    const Scenario s = parseScenario("{}");
    EXPECT_FALSE(s.platform);
    EXPECT_TRUE(s.reachable);
    EXPECT_TRUE(s.http.empty());
}

// Each row pairs a document with the path that the thrown ScenarioError must name. Paths join
// object keys with dots and put array positions in zero-based brackets, as in
// "ads.fb.rewarded.outcomes[1]". A new field or rule in the parser wants a row here.
TEST(Scenario, ABadFileIsRefusedNamingTheField) {
    // An empty path stands for faults of the document as a whole: a top level that is not an
    // object, broken syntax, a number too large for a double. Range rows sit just outside the
    // limits: 4294967296 is 2^32, beyond a 32-bit int, and 18446744073709551615 is 2^64 - 1,
    // refused as a seed although an unsigned 64-bit integer could hold it.
    // "private_files.../settings.db" is the prefix "private_files." followed by the key
    // "../settings.db".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"([1, 2])", ""},
        {R"({"seconds": 5,)", ""},
        {R"({"seconds": 1e999})", ""},
        {R"({"platfrom": "android"})", "platfrom"},
        {R"({"platform": "ios"})", "platform"},
        {R"({"seconds": -1})", "seconds"},
        {R"({"seconds": "10"})", "seconds"},
        {R"({"fps": 0})", "fps"},
        {R"({"fps": 2.5})", "fps"},
        {R"({"seed": -3})", "seed"},
        {R"({"seed": 18446744073709551615})", "seed"},
        {R"({"reachable": "yes"})", "reachable"},
        {R"({"installed_packages": "com.a"})", "installed_packages"},
        {R"({"installed_packages": ["com.a", 7]})", "installed_packages[1]"},
        {R"({"settings": {"ConsentAd": 1.5}})", "settings.ConsentAd"},
        {R"({"settings": {"Big": 4294967296}})", "settings.Big"},
        {R"({"http": [{"body": "x"}]})", "http[0].url"},
        {R"({"http": [{"url": "u", "latency": -0.1}]})", "http[0].latency"},
        {R"({"http": [{"url": "u"}, {"url": "v", "file": "a", "body": "b"}]})", "http[1].body"},
        {R"({"http": [{"url": "u", "status": 99}]})", "http[0].status"},
        {R"({"http": [{"url": "u", "retry": 1}]})", "http[0].retry"},
        {R"({"ads": {"admobb": {}}})", "ads.admobb"},
        {R"({"ads": {"fb": {"popup": {}}}})", "ads.fb.popup"},
        {R"({"ads": {"fb": {"interstitial": {"fill": 2}}}})", "ads.fb.interstitial.fill"},
        {R"({"ads": {"fb": {"rewarded": {"outcomes": ["fill", "maybe"]}}}})", "ads.fb.rewarded.outcomes[1]"},
        {R"({"ads": {"fb": {"rewarded": {"rewarded": "done"}}}})", "ads.fb.rewarded.rewarded"},
        {R"({"ads": {"fb": {"native": {"units": []}}}})", "ads.fb.native.units"},
        {R"({"ads": {"fb": {"native": {"units": {"": {}}}}}})", "ads.fb.native.units"},
        {R"({"ads": {"fb": {"native": {"units": {"A": {"fill": -1}}}}}})", "ads.fb.native.units.A.fill"},
        {R"({"ads": {"fb": {"native": {"units": {"A": {"units": {}}}}}}})", "ads.fb.native.units.A.units"},
        {R"({"ads": {"fb": {"native": {"content": {"headline": "x"}}}}})", "ads.fb.native.content.headline"},
        {R"({"ads": {"fb": {"banner": {"content": {}}}}})", "ads.fb.banner.content"},
        {R"({"private_files": ["a.png"]})", "private_files"},
        {R"({"private_files": {"../settings.db": "x"}})", "private_files.../settings.db"},
        {R"({"private_files": {"cache/a.png": "x"}})", "private_files.cache/a.png"},
        {R"({"private_files": {"a.png": 3}})", "private_files.a.png"},
        {R"({"dialog": 0})", "dialog"},
        {R"({"dialog": "2"})", "dialog"},
        {R"({"actions": [{"tap": "PlayBtn"}]})", "actions[0].at"},
        {R"({"actions": [{"at": 1}]})", "actions[0]"},
        {R"({"actions": [{"at": 1, "tap": "A", "key": "Space"}]})", "actions[0]"},
        {R"({"actions": [{"at": 1, "key": "Hyper"}]})", "actions[0].key"},
        {R"({"actions": [{"at": 1, "touch": [1]}]})", "actions[0].touch"},
        {R"({"actions": [{"at": 1, "touch": [1, "y"]}]})", "actions[0].touch[1]"},
        {R"({"actions": [{"at": 1, "clock": "wall", "tap": "A"}]})", "actions[0].clock"},
        {R"({"actions": [{"at": 1, "drag": [1, 2]}]})", "actions[0].drag[0]"},
        {R"({"actions": [{"at": 1, "drag": [[1, 2]]}]})", "actions[0].drag"},
        {R"({"actions": [{"at": 1, "drag": [[1, 2], [3, -4]]}]})", "actions[0].drag[1][1]"},
        {R"({"actions": [{"at": 1, "drag": [[1, 2], [3, 4]], "seconds": 0}]})", "actions[0].seconds"},
        {R"({"actions": [{"at": 1, "tap": "A", "seconds": 1}]})", "actions[0].seconds"},
        {R"({"actions": [{"at": 1, "tap": ""}]})", "actions[0].tap"},
        {R"({"actions": [{"at": 1, "scene": ""}]})", "actions[0].scene"},
        {R"({"actions": [{"at": 1, "scene": "A", "tap": "B"}]})", "actions[0]"},
        {R"({"actions": [{"at": 1, "screenshot": ""}]})", "actions[0].screenshot"},
        {R"({"actions": [{"at": 1, "screenshot": "a.png", "tap": "A"}]})", "actions[0]"},
        {R"({"actions": [{"at": 1, "ad_close": "adcolony"}]})", "actions[0].ad_close"},
        {R"({"actions": [{"at": 1, "ad_click": ""}]})", "actions[0].ad_click"},
        {R"({"actions": [{"at": 1, "ad_close": "any", "tap": "A"}]})", "actions[0]"},
        {R"({"unity_supported": 1})", "unity_supported"},
        {R"({"screen": {"height": 0}})", "screen.height"},
        {R"({"screen": {"width": 720}})", "screen.width"},
        {R"({"screen": {"pixels_per_unit": -2}})", "screen.pixels_per_unit"},
        {R"({"actions": [{"at": 1, "tap": "A", "delay": 1}]})", "actions[0].delay"},
        {R"({"actions": [{"at": 1, "tap": "A", "timeout": 1}]})", "actions[0].timeout"},
        {R"({"actions": [{"after": "", "tap": "A"}]})", "actions[0].after"},
        {R"({"actions": [{"when_active": "B", "tap": "A", "timeout": -1}]})", "actions[0].timeout"},
        {R"({"launch_routes": 1})", "launch_routes"},
        {R"({"documents": {"remote": "g.xml"}})", "documents.remote"},
        {R"({"documents": {"global": ""}})", "documents.global"},
    };
    for (const auto& [document, field] : cases) {
        try {
            parseScenario(document);
            // Reached when parseScenario did not throw. ADD_FAILURE is not fatal, so the remaining
            // rows still run and one run reports all the rows that fail.
            ADD_FAILURE() << "accepted: " << document;
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.field(), field) << document << " -> " << e.what();
            // Searching for an empty string succeeds in any text, so the check of the message
            // would prove nothing for rows without a field and is skipped for them.
            if (*field) {
                EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
            }
        }
    }
}

// Unlike the tests above, this one goes through loadScenario, which takes a path: files named in
// the scenario are looked up beside it, not in the working directory.
TEST(Scenario, RouteAndPrivateFilesAreReadFromTheScenarioFolderAndAMissingOneNamesItsField) {
    // The process id keeps test processes that run at the same time from writing into, or
    // removing, each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("qel-scenario-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each ofstream is a temporary that is destroyed at the end of its statement, which flushes
    // and closes the file before loadScenario reads it.
    std::ofstream(dir / "doc.xml") << "<Config/>";
    // The length 7 is given because the bytes contain a zero: built from the literal alone, the
    // string would end after the first two bytes. Binary mode and the same 7-byte comparison below
    // show that the content passes through whole.
    std::ofstream(dir / "picture.jpg", std::ios::binary) << std::string("\xff\xd8\0jpeg", 7);
    std::ofstream(dir / "run.json") << R"({"http": [{"url": "a", "file": "doc.xml"}, {"url": "b", "body": "inline"}],
                                           "private_files": {"com.a%fullinster.png": "picture.jpg"}})";
    // The first route is good and the second names a file that does not exist, so the expected
    // "http[1].file" also proves that the index in the error is that of the failing route.
    std::ofstream(dir / "bad.json") << R"({"http": [{"url": "a", "file": "doc.xml"}, {"url": "b", "file": "none.xml"}]})";
    std::ofstream(dir / "bad-private.json") << R"({"private_files": {"a.png": "none.jpg"}})";

    const Scenario s = app::loadScenario((dir / "run.json").string());
    EXPECT_EQ(s.http[0].body, "<Config/>");
    EXPECT_EQ(s.http[1].body, "inline");
    ASSERT_EQ(s.privateFiles.size(), 1u);
    EXPECT_EQ(s.privateFiles[0].name, "com.a%fullinster.png");
    EXPECT_EQ(s.privateFiles[0].bytes, std::string("\xff\xd8\0jpeg", 7));
    // For a private file the error path ends in the name the file is to have ("a.png"), not in the
    // missing source ("none.jpg").
    for (const auto& [file, field] : {std::pair{"bad.json", "http[1].file"}, std::pair{"bad-private.json", "private_files.a.png"}}) {
        try {
            app::loadScenario((dir / file).string());
            ADD_FAILURE() << "a missing file was accepted: " << file;
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.field(), field);
        }
    }
    std::filesystem::remove_all(dir);
}

// Documents are served where the game fetches them: the account and global ones at the addresses the
// local document in force names, plain XML encrypted first; the built-in launch's routes come first and
// give way to the scenario's own.
TEST(Scenario, DocumentsAreServedAtTheAddressesTheLocalDocumentNames) {
    const qeltest::ScratchDir dir("qel-scenario-documents");
    const std::string sources = std::string(QEL_SOURCE_DIR) + "/assets/";
    std::filesystem::copy_file(sources + "server/GlobalDetails.xml", dir / "g.xml");
    // value() throws when the asset cannot be read, which ends the test here rather than carrying
    // on with an empty document.
    std::string local = qel::Files::readText(sources + "UserDetails.xml").value();
    // 51 is the length of the address searched for, so exactly that text is swapped out. If the
    // asset stops naming this address, find returns npos and replace throws std::out_of_range; the
    // address, its length and `ur` below have to change together.
    local.replace(local.find("https://ads.qelgames.example/QTS1/GlobalDetails.txt"), 51, "https://elsewhere.example/g.txt");
    ASSERT_TRUE(qel::Files::writeText(dir / "l.xml", local));
    ASSERT_TRUE(qel::Files::writeText(dir / "not.txt", "neither XML nor encrypted"));
    // Writes the given JSON over the same s.json on each call and loads it from there, so that
    // names such as "g.xml" resolve to the files prepared in `dir`.
    auto load = [&](const std::string& json) {
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not
        // compile in a lambda that returns a Scenario.
        EXPECT_TRUE(qel::Files::writeText(dir / "s.json", json));
        return app::loadScenario(dir / "s.json");
    };
    // The result points into the scenario passed in, so it is valid only while that scenario lives
    // and its http list is unchanged. With several routes for one address it gives the first.
    auto routeAt = [](const Scenario& s, const std::string& url) -> const Scenario::Route* {
        for (const auto& r : s.http)
            if (r.url == url) return &r;
        return nullptr;
    };
    const std::string ur = "https://ads.qelgames.example/QTS1/GlobalDetails.txt";

    const Scenario global = load(R"({"documents": {"global": "g.xml"}})");
    // Without "launch_routes" the one document is the one route; nothing is added on its own.
    ASSERT_EQ(global.http.size(), 1u);
    EXPECT_EQ(global.http[0].url, ur);
    EXPECT_TRUE(global.http[0].encrypt);
    // The body is still the plain XML of the file; encryption is only marked by the flag.
    // value_or("?") turns an unreadable file into a failed comparison instead of an exception.
    EXPECT_EQ(global.http[0].body, qel::Files::readText(dir / "g.xml").value_or("?"));

    // A local document of its own moves the global one's address, and is read at the asset's file URL.
    const Scenario moved = load(R"({"documents": {"local": "l.xml", "global": "g.xml"}})");
    EXPECT_NE(routeAt(moved, "https://elsewhere.example/g.txt"), nullptr);
    EXPECT_NE(routeAt(moved, app::localDocumentUrl()), nullptr);
    // The address moves rather than being added: the one from the unmodified local document is no
    // longer served.
    EXPECT_EQ(routeAt(moved, ur), nullptr);

    const Scenario launch = load(R"({"launch_routes": true, "documents": {"global": "g.xml"}})");
    EXPECT_GT(launch.http.size(), 5u);  // documents, probe, icons, picture, GIFs
    // Counts instead of using routeAt, which stops at the first match and would hide a second
    // route for the same address. A bool adds as 0 or 1.
    int atUr = 0;
    for (const auto& r : launch.http) atUr += r.url == ur;
    EXPECT_EQ(atUr, 1);
    EXPECT_TRUE(routeAt(launch, ur)->encrypt);

    // The first element is spelled std::pair so that the list's element type can be deduced; the
    // braced ones after it convert to that type. The cases are a route of the scenario's own at an
    // address a document also claims, a local document on desktop, a file that is neither XML nor
    // encrypted, and a missing file.
    for (const auto& [json, field] :
         {std::pair{R"({"http": [{"url": "https://ads.qelgames.example/QTS1/GlobalDetails.txt", "body": "x"}],
                        "documents": {"global": "g.xml"}})",
                    "http[0].url"},
          {R"({"platform": "desktop", "documents": {"local": "l.xml"}})", "documents.local"},
          {R"({"documents": {"local": "not.txt"}})", "documents.local"},
          {R"({"documents": {"account": "none.xml"}})", "documents.account"}}) {
        try {
            load(json);
            ADD_FAILURE() << "accepted: " << json;
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.field(), field) << e.what();
        }
    }
}

// The harness runs at 10 frames per second, so a frame advances 0.1 s. One action is on the real
// clock and the rest on game time, which lets the time scale hold back one group and not the
// other.
TEST(ScenarioRunner, ActionsRunWhenTheirClockReachesThem) {
    qeltest::EngineHarness h(10);
    Scenario s = parseScenario(R"({"actions": [{"at": 1.0, "tap": "Game"}, {"at": 0.5, "clock": "real", "tap": "Real"},
                                               {"at": 0.3, "key": "Space"}, {"at": 0.2, "tap": "Missing"}]})");
    app::ScenarioRunner runner(std::move(s));
    int clicks = 0;
    for (const char* name : {"Game", "Real"}) {
        qel::GameObject& o = h.engine().create(name);
        o.addComponent<qel::RectLayout>().place(qel::Anchor::Center, {0, 0, 10, 10});
        std::string label = name;
        // The two buttons add different amounts, so a single sum tells which were clicked and how
        // often: 100 is "Real" once, 101 is both once, 200 would be "Real" twice.
        o.addComponent<qel::Button>().onClick.add([&clicks, label] { clicks += label == "Game" ? 1 : 100; });
    }
    // Game time stands still: only the real-clock action comes due.
    qel::Time::setTimeScale(0);
    bool spaceSeen = false;
    // 20 frames are 2 s of real time, well past the 0.5 s of the real-clock action. beforeFrame
    // comes ahead of frame in each step, so that input the runner makes is there for the frame
    // that follows.
    for (int i = 0; i < 20; ++i) {
        runner.beforeFrame();
        h.frame();
    }
    EXPECT_EQ(clicks, 100);

    qel::Time::setTimeScale(1);
    // 15 frames give 1.5 s of game time, enough for the actions at 0.2, 0.3 and 1.0 s. "Real" must
    // not fire a second time.
    for (int i = 0; i < 15; ++i) {
        runner.beforeFrame();
        h.frame();
        // The key is down for a single frame, so its state is gathered inside the loop; looking
        // after the loop would miss it.
        spaceSeen = spaceSeen || qel::Input::GetKey(qel::KeyCode::Space);
    }
    EXPECT_EQ(clicks, 101);
    // The index in the message is the position in the file: "Missing" is actions[3] although it is
    // the earliest of the game-time actions. Its failure does not keep the later ones from
    // running.
    EXPECT_EQ(h.timeline().count("log", {{"text", "scenario: actions[3] at 0.2 s: tap \"Missing\": no active button of that name"}}), 1u);
    EXPECT_EQ(runner.failedActions(), 1u);
    EXPECT_TRUE(spaceSeen);
    // A key is let go again after one frame.
    EXPECT_FALSE(qel::Input::GetKey(qel::KeyCode::Space));
}

TEST(ScenarioRunner, ASceneActionLoadsTheSceneByItsNameAndAnUnknownNameIsAFailure) {
    qeltest::EngineHarness h(10);
    bool built = false;
    // A second scene is registered so that "Missions" has to be found by its name; its build
    // function setting `built` shows that the scene was really built, not just looked up.
    h.engine().scenes().registerScene(0, "First", [] {});
    h.engine().scenes().registerScene(1, "Missions", [&built] { built = true; });
    app::ScenarioRunner runner(parseScenario(R"({"actions": [{"at": 0.1, "scene": "Missions"}, {"at": 0.2, "scene": "Nowhere"}]})"));
    // Five frames of 0.1 s take the clock past both actions, at 0.1 and 0.2 s.
    for (int i = 0; i < 5; ++i) {
        runner.beforeFrame();
        h.frame();
    }
    EXPECT_TRUE(built);
    EXPECT_EQ(h.timeline().count("scene", {{"op", "load"}, {"name", "Missions"}}), 1u);
    EXPECT_EQ(h.timeline().count("log", {{"text", "scenario: actions[1] at 0.2 s: scene \"Nowhere\": no scene of that name"}}), 1u);
    EXPECT_EQ(runner.failedActions(), 1u);
}

// An action that waits follows the actions before it in the file, then its condition, then its delay,
// and is carried out in a later frame than the one it started waiting in; one that waits in vain fails
// after its timeout, and those after it go on.
TEST(ScenarioRunner, WaitingActionsFollowTheirConditionsInFileOrder) {
    qeltest::EngineHarness h(10);
    app::ScenarioRunner runner(parseScenario(R"({"actions": [
        {"when_active": "First", "tap": "First"},
        {"when_active": "Second", "delay": 0.3, "tap": "Second"},
        {"when_active": "Never", "timeout": 0.5, "clock": "real", "tap": "Never"},
        {"after": "NoSuchScene", "timeout": 0.2, "tap": "Second"},
        {"when_active": "Second", "at": 2.5, "tap": "Second"}]})"));
    // Each click is recorded with the game time at which the button heard it, so both the order
    // and the waits can be checked afterwards.
    std::vector<std::pair<std::string, double>> taps;
    qel::GameObject* first = nullptr;
    for (const char* name : {"First", "Second"}) {
        qel::GameObject& o = h.engine().create(name);
        o.addComponent<qel::RectLayout>().place(qel::Anchor::Center, {0, 0, 10, 10});
        o.addComponent<qel::Button>().onClick.add([&taps, &h, name] { taps.emplace_back(name, h.engine().time()); });
        if (std::string(name) == "First") first = &o;
    }
    // Inactive until frame 5, so the first action has something to wait for, and the second is
    // held up behind it.
    first->setActive(false);
    // 40 frames are 4 s, enough for the whole chain: taps at 0.5 and 0.8 s, then waits of 0.5 and
    // 0.2 s that run out, then the last tap at 2.5 s.
    for (int i = 0; i < 40; ++i) {
        if (i == 5) first->setActive(true);
        runner.beforeFrame();
        h.frame();
    }
    // A button hears its tap in the frame after. "Second" is active from the start, yet waits for
    // "First" (tapped at 0.5 s), then 0.3 s.
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(taps[0].first, "First");
    EXPECT_NEAR(taps[0].second, 0.6, 1e-6);
    EXPECT_EQ(taps[1].first, "Second");
    // First tapped at 0.5 s, plus the delay of 0.3 s, plus one frame until the button hears it:
    // 0.9 s. The tolerance absorbs the rounding of adding up steps of 0.1.
    EXPECT_NEAR(taps[1].second, 0.9, 1e-6);
    EXPECT_EQ(h.timeline().count("log", {{"text", "scenario: actions[2] (when \"Never\" is active): waited 0.5 s for an active \"Never\" in vain"}}),
              1u);
    EXPECT_EQ(h.timeline().count("log", {{"text", "scenario: actions[3] (after \"NoSuchScene\"): waited 0.2 s for scene \"NoSuchScene\" in vain"}}),
              1u);
    // Not before its `at`.
    EXPECT_NEAR(taps[2].second, 2.6, 1e-6);
    // The two waits that ran out. Neither stopped the last action, which was still carried out as
    // the third tap.
    EXPECT_EQ(runner.failedActions(), 2u);
}

// A drag's finger is reported as a real one would be: Moved only in frames in which it moved, so a
// finger held still (a drag to where it started) is Stationary in between, which the shoot region takes
// as held down.
TEST(ScenarioRunner, ADragsFingerIsMovedOnlyWhereItMoves) {
    struct Case {
        const char* what;
        const char* drag;
        const char* phases;  // per frame: B began, M moved, S stationary, E ended
    };
    const Case cases[] = {
        {"held still", R"([[900, 600], [900, 600]])", "BSSSE"},
        {"moving", R"([[900, 600], [1000, 600]])", "BMMME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness and runner for each case, so that neither clock nor touches carry over
        // from the one before.
        qeltest::EngineHarness h(10);
        app::ScenarioRunner runner(
            parseScenario(std::string(R"({"actions": [{"at": 0.05, "drag": )") + c.drag + R"(, "seconds": 0.4}]})"));
        std::string phases;
        // The drag falls due at the frame at 0.1 s and lasts 0.4 s, which is four steps of 0.1 s
        // after the first touch: five letters. The frames left over show that no touch is reported
        // once the finger has ended.
        for (int i = 0; i < 10; ++i) {
            runner.beforeFrame();
            h.frame();
            // The phase's numeric value picks the letter out of "BMSEC", so the letters have to
            // stay in the order of the enum's values.
            for (const qel::Touch& t : qel::Input::touches())
                phases += "BMSEC"[static_cast<int>(t.phase)];
        }
        EXPECT_EQ(phases, c.phases);
    }
}

// Actions due in the same frame go in file order, whichever clock brought them due. Taps on buttons
// that do not exist make each one visible as its error line.
TEST(ScenarioRunner, ActionsDueTogetherGoInFileOrderAcrossBothClocks) {
    qeltest::EngineHarness h(10);
    // The real-clock action is first in the file in the pair at 0.5 s, and the game-clock one in
    // the pair at 1.0 s. A runner that took one clock's actions before the other's would get one
    // of the pairs wrong.
    app::ScenarioRunner runner(parseScenario(R"({"actions": [
        {"at": 1.0, "tap": "N0"}, {"at": 0.5, "clock": "real", "tap": "N1"},
        {"at": 0.5, "tap": "N2"}, {"at": 1.0, "clock": "real", "tap": "N3"}]})"));
    for (int i = 0; i < 15; ++i) {
        runner.beforeFrame();
        h.frame();
    }
    std::string order;
    std::vector<double> at;  // game time of the frame each was taken before
    for (const auto& e : h.timeline().events()) {
        // rfind with position 0 matches only at the start of the text, so this keeps just the
        // runner's own lines about actions.
        if (e.kind != "log" || e.str("text").rfind("scenario: actions[", 0) != 0) continue;
        // The prefix "scenario: actions[" is 18 characters long, so index 18 is the action's
        // number. This reads one digit and holds for fewer than eleven actions.
        order += e.str("text")[18];
        at.push_back(e.at.t);
    }
    EXPECT_EQ(order, "1203");
    ASSERT_EQ(at.size(), 4u);
    // Compares the list with one built from its own entries: the first two must share a time and
    // so must the last two. Equality is exact because actions taken before the same frame see the
    // same clock value.
    EXPECT_EQ(at, (std::vector<double>{at[0], at[0], at[2], at[2]}));
    EXPECT_NEAR(at[0], 0.5, 1e-6);
    EXPECT_NEAR(at[2], 1.0, 1e-6);
}

// The full-screen ad on screen can be tapped and closed; with none there the action is not carried out.
// The device facts reach the ad libraries.
TEST(ScenarioRunner, ClosesAndClicksTheFullScreenAdOnScreen) {
    qeltest::EngineHarness h(10);
    app::ScenarioRunner runner(parseScenario(R"({"unity_supported": false, "screen": {"height": 1080, "pixels_per_unit": 2.5},
        "actions": [{"at": 0.2, "clock": "real", "ad_click": "any"}, {"at": 0.3, "clock": "real", "ad_close": "startapp"},
                    {"at": 0.5, "clock": "real", "ad_close": "any"}]})"));
    app::DataDir data("", std::nullopt);
    // The runner gets the harness's real time as its clock. The checks right after show that
    // install is what hands the device facts to the ad sandbox.
    runner.install(data, [&h] { return h.engine().realTime(); });
    EXPECT_FALSE(qel::AdSandbox::unityAdsSupported());
    EXPECT_EQ(qel::AdSandbox::screenHeightPixels(), 1080);
    EXPECT_EQ(qel::AdSandbox::pixelsPerUnit(), 2.5);
    bool closed = false;
    // The ad must be on screen before the frames run, since the actions act on what is showing.
    // With -1 as its show time it is still there when the click and the close come at 0.2 and 0.3
    // s.
    qel::AdSandbox::present("startapp", "splash", -1, [&closed] { closed = true; });
    for (int i = 0; i < 8; ++i) {
        runner.beforeFrame();
        h.frame();
    }
    // The click leaves the ad open: the close one frame later still finds it, and each is logged
    // once.
    EXPECT_EQ(h.timeline().count("ad", {{"network", "startapp"}, {"op", "clicked"}}), 1u);
    EXPECT_EQ(h.timeline().count("ad", {{"network", "startapp"}, {"op", "closed"}}), 1u);
    EXPECT_TRUE(closed);
    // The ad was closed at 0.3 s, so "any" at 0.5 s finds nothing to close and is the one failure.
    EXPECT_EQ(runner.failedActions(), 1u);
    EXPECT_EQ(h.timeline().count("log", {{"text", "scenario: actions[2] at 0.5 s: ad_close \"any\": no full-screen ad of that network on screen"}}), 1u);
    // The settings store and the reachability override belong to the process, not to this test's
    // objects, so they are reset here to keep them from reaching the tests that run afterwards.
    qel::Settings::setStore(nullptr);
    qel::Reachability::clearOverride();
}

}  // namespace
