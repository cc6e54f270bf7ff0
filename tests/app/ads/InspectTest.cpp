// qel-ads inspect: the documents applied as a launch applies them, on the SDK's own parser.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>


#include <nlohmann/json.hpp>

#include "app/ads/Inspector.h"
#include "platform/files/Files.h"
#include "tests/support/ScratchDir.h"

namespace {

using nlohmann::json;

// The path macros come from the build and must be string literals. Both folders end in a slash, so
// a file name can be appended directly.
const std::string kAssets = std::string(QEL_SOURCE_DIR) + "/assets/";
const std::string kBuilt = std::string(QEL_BINARY_DIR) + "/";

// Runs the tool in-process and hands back its parsed report. What is returned depends on the
// expected status, not the actual one: with 2 there is no report to parse and a null json comes
// back. With 0 or 1 the output has to be valid JSON, or json::parse throws and the test fails.
json inspect(const std::vector<std::string>& docs, int expectedStatus, const std::string& platform = "android",
             const std::vector<std::string>& installed = {}) {
    std::ostringstream out, err;
    EXPECT_EQ(adstool::Inspector::run(docs, "Qx7kLm2Pz9Rt4Vw1", platform, installed, true, out, err), expectedStatus) << err.str();
    return expectedStatus == 2 ? json() : json::parse(out.str());
}

// Applies the same three documents twice, once from the source folder and once as the build packed
// them. Only the `encrypted` mark may differ, while the resulting configuration has to be equal.
TEST(Inspect, TheDefaultDocumentsPlainOrEncryptedGiveOneConfiguration) {
    const json plain = inspect({kAssets + "UserDetails.xml", kAssets + "server/AccountDetails.xml", kAssets + "server/GlobalDetails.xml"}, 0);
    const json built = inspect({kBuilt + "assets/QTS1UserDetails.xml", kBuilt + "assets-server/AccountDetails.txt",
                                kBuilt + "assets-server/GlobalDetails.txt"}, 0);
    // Has to stop the test when it fails, because indexing a const json array past its end is
    // undefined.
    ASSERT_EQ(plain["documents"].size(), 3u);
    const char* kinds[] = {"AGlobal", "Global", "Global"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plain["documents"][i]["kind_after"], kinds[i]);
        EXPECT_FALSE(plain["documents"][i]["encrypted"].get<bool>());
        EXPECT_TRUE(built["documents"][i]["encrypted"].get<bool>());
    }
    EXPECT_EQ(plain["effective"], built["effective"]);
    // The account document changes only cross-promotion content, never an identifier or an order.
    for (const auto& c : plain["documents"][1]["changed"]) {
        // Keys are paths into the configuration. "/flags/isDataRead" passes both checks, another
        // "/flags/" key fails the first, and a key under "/identifiers" passes the first but fails
        // the second.
        const std::string key = c["key"];
        EXPECT_TRUE(!key.starts_with("/flags/") || key == "/flags/isDataRead" || key == "/flags/isBackFilledEnabled") << key;
        EXPECT_FALSE(key.starts_with("/identifiers") || key.starts_with("/placements")) << key;
    }
    // Placements are found by position in the report, so the attribute is checked first to show
    // that entry 1 is the one meant.
    const json& gameplay = plain["effective"]["placements"][1];
    EXPECT_EQ(gameplay["attribute"], "GpAdOrder");
    EXPECT_EQ(gameplay["mode"], "order");
    EXPECT_EQ(plain["effective"]["placements"][6]["native_priority"], "fb");
}

TEST(Inspect, InstalledAppsAreLeftOutOfTheListsOnAndroidOnly) {
    // The same documents and installed packages go through both platforms, so a difference in the
    // lists can come only from the platform name.
    const std::vector<std::string> docs = {kAssets + "UserDetails.xml", kAssets + "server/AccountDetails.xml"};
    const json android = inspect(docs, 0, "android", {"com.qelgames.fruit", "com.qelgames.archery"});
    const json desktop = inspect(docs, 0, "desktop", {"com.qelgames.fruit", "com.qelgames.archery"});
    EXPECT_EQ(android["effective"]["lists"]["arlist"].size(), 8u);
    EXPECT_EQ(android["effective"]["lists"]["arlistgif"].size(), 1u);  // the archery GIF goes
    EXPECT_EQ(desktop["effective"]["lists"]["arlistgif"].size(), 2u);
    EXPECT_EQ(desktop["effective"]["lists"]["arrpackages"][2], "https://cdn.qelgames.example/icons/com.qelgames.fruit.png");
}

TEST(Inspect, ARejectedLocalDocumentStopsTheLaunchThere) {
    const qeltest::ScratchDir dir("qel-inspect");
    std::string text = qel::Files::readText(kAssets + "UserDetails.xml").value();
    // If the searched text were missing, find would give npos and replace would throw, so the test
    // cannot go on with an unchanged document.
    text.replace(text.find("    AdmobInter="), 5, "    X");  // AdmobInter -> XdmobInter: a required attribute gone
    ASSERT_TRUE(qel::Files::writeText(dir / "local.xml", text));
    // Status 1 still comes with a full report, which is what lets the checks below look at how far
    // the launch got.
    const json r = inspect({dir / "local.xml", kAssets + "server/AccountDetails.xml"}, 1);
    EXPECT_FALSE(r["documents"][0]["accepted"].get<bool>());
    EXPECT_NE(r["documents"][0]["error"].get<std::string>().find("AdmobInter"), std::string::npos);
    // An accepted local document moves the kind on to "AGlobal", as the first test shows. Here it
    // stays where it was.
    EXPECT_EQ(r["documents"][0]["kind_after"], "Local");
    // What was read before the attribute stays assigned.
    EXPECT_EQ(r["effective"]["identifiers"]["admob"]["AdmobBannerID"], "ca-app-pub-3940256099942544/6300978111");
    // The document after the rejected one is still listed, marked as not applied, so entry 1
    // exists.
    EXPECT_FALSE(r["documents"][1]["applied"].get<bool>());
}

TEST(Inspect, RoundRobinShowsTheCycleInsteadOfTheOrder) {
    const qeltest::ScratchDir dir("qel-inspect");
    std::string text = qel::Files::readText(kAssets + "UserDetails.xml").value();
    // 21 is the length of the replaced text: 13 for the name, 1 for the equals sign and 7 for the
    // quoted word. Change it together with the search text.
    text.replace(text.find("AD_RoundRobin=\"false\""), 21, "AD_RoundRobin=\"true\"");
    ASSERT_TRUE(qel::Files::writeText(dir / "rr.xml", text));
    const json r = inspect({dir / "rr.xml"}, 0);
    const json& exit = r["effective"]["placements"][2];
    EXPECT_EQ(exit["mode"], "round robin");
    // The exit cycle leaves AdMob's slot empty.
    EXPECT_EQ(exit["cycle"], json::parse(R"(["fb", null, "unityad", "chartboost", "ironsource", "applovin"])"));
    EXPECT_EQ(r["effective"]["placements"][8]["mode"], "order");  // the splash never rotates
}

TEST(Inspect, AFileThatIsNeitherXmlNorDecryptableIsAUsageError) {
    const qeltest::ScratchDir dir("qel-inspect");
    // The expected status of 2 is checked inside the helper, which then skips parsing, so the
    // result below is not needed.
    ASSERT_TRUE(qel::Files::writeText(dir / "garbage.txt", "bm90IGEgZG9jdW1lbnQ="));
    inspect({dir / "garbage.txt"}, 2);
}

}  // namespace

// Reading a document makes the SDK log analytics into private storage; the tool keeps that in memory,
// so the folder it was started from is left as it was.
TEST(InspectProgram, InspectAndLintLeaveTheWorkingFolderAlone) {
    namespace fs = std::filesystem;
    // The real program runs in a child process here, because the working folder is what is being
    // tested. The `cd` happens in that shell and leaves the test's own folder unchanged.
    const std::string program = std::string(QEL_BINARY_DIR) + "/bin/qel-ads";
    ASSERT_TRUE(fs::exists(program));
    const qeltest::ScratchDir scratch("qel-ads-cwd");
    const fs::path& dir = scratch.path();
    // The command changes folder before the program starts, so these paths have to be absolute to
    // be found from there.
    const std::string docs = kAssets + "UserDetails.xml " + kAssets + "server/AccountDetails.xml " + kAssets + "server/GlobalDetails.xml";
    for (const std::string sub : {"inspect", "inspect --json", "lint"}) {
        const std::string cmd = "cd '" + dir.string() + "' && '" + program + "' " + sub + " " + docs + " > /dev/null";
        // A failing `cd` also gives a nonzero status through the `&&`. Only standard output is
        // discarded, so error messages still reach the test log.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << sub;
        // One scratch folder serves all three runs, so a file left by the first would be reported
        // for the later ones too.
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
        EXPECT_TRUE(left.empty()) << sub << " left " << (left.empty() ? "" : left.front());
    }
}
