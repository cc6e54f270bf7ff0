// qel-ads as a program: its version, what it says of a command line it cannot carry out, standard
// input for a document, and text that is not UTF-8 in a document or a file name, which every output
// writes as valid UTF-8 (JSON that parses) without aborting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ads/TextOut.h"
#include "platform/files/Files.h"
#include "qel/Version.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(QEL_SOURCE_DIR) + "/assets/";

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs qel-ads with `args` (each quoted for the shell), standard input from `input` ("" /dev/null).
Outcome ads(const qeltest::ScratchDir& dir, const std::vector<std::string>& args, const std::string& input = "") {
    std::string cmd = adstool::shellQuote(std::string(QEL_BINARY_DIR) + "/bin/qel-ads");
    for (const auto& a : args) cmd += " " + adstool::shellQuote(a);
    cmd += " < " + adstool::shellQuote(input.empty() ? "/dev/null" : input) + " > " + adstool::shellQuote(dir / "out") + " 2> " +
           adstool::shellQuote(dir / "err");
    const int raw = std::system(cmd.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    o.out = qel::Files::readText(dir / "out").value_or("");
    o.err = qel::Files::readText(dir / "err").value_or("");
    return o;
}

TEST(AdsCommandLine, VersionUnknownOptionsAndStandardInput) {
    const qeltest::ScratchDir dir("qel-ads-cli");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        const char* out;  // part of standard output
        const char* err;  // part of standard error
    } cases[] = {
        {{"--version"}, "", 0, "qel-ads " QEL_VERSION "\n", ""},
        {{"--bogus"}, "", 2, "", "unknown option --bogus"},
        {{"bogus"}, "", 2, "", "\"bogus\" is not a subcommand"},
        {{"lint", "--bogus", kAssets + "UserDetails.xml"}, "", 2, "", "--bogus"},
        // "-" is standard input, for lint and inspect alike.
        {{"lint", "-"}, kAssets + "UserDetails.xml", 0, "", ""},
        {{"inspect", "--json", "-"}, kAssets + "UserDetails.xml", 0, "\"accepted\": true", ""},
        {{"lint", "-", "-"}, kAssets + "UserDetails.xml", 2, "", "one document only"},
    };
    for (const auto& c : cases) {
        const Outcome o = ads(dir, c.args, c.input);
        EXPECT_EQ(o.status, c.status) << c.args[0] << " " << o.err;
        EXPECT_NE(o.out.find(c.out), std::string::npos) << c.args[0] << ": " << o.out;
        EXPECT_NE(o.err.find(c.err), std::string::npos) << c.args[0] << ": " << o.err;
    }
}

// A value with a byte that is not UTF-8, plain and encrypted: every output is valid UTF-8 and its JSON
// parses. The game decrypts such a document all the same (ill-formed bytes read as U+FFFD) and
// inspect says so instead of calling it a wrong pass phrase.
TEST(AdsCommandLine, TextThatIsNotUtf8IsWrittenAsValidUtf8) {
    const qeltest::ScratchDir dir("qel-ads-utf8");
    std::string text = qel::Files::readText(kAssets + "UserDetails.xml").value();
    text.replace(text.find("DN=\""), 4, "DN=\"\xff\xfe ");
    ASSERT_TRUE(qel::Files::writeText(dir / "plain.xml", text));
    ASSERT_TRUE(qel::Files::writeText(dir / "encrypted.txt",
                                      EncryptStringSample::StringCipher::Encrypt(text, AGameUtils::Cipher_Passwords)));
    // A file name that is not UTF-8 either.
    const std::string oddName = dir / "odd\xff.xml";
    fs::copy_file(dir / "plain.xml", oddName);
    struct Case {
        std::vector<std::string> args;
        bool json;
        const char* says;
    } cases[] = {
        {{"inspect", dir / "plain.xml"}, false, "\xEF\xBF\xBD"},
        {{"inspect", "--json", dir / "plain.xml"}, true, ""},
        {{"inspect", dir / "encrypted.txt"}, false, "not well-formed UTF-8: the game reads each ill-formed byte sequence as U+FFFD"},
        {{"inspect", "--json", oddName}, true, ""},
        {{"lint", "--format", "json", "--as", "local", oddName, dir / "encrypted.txt"}, true, ""},
        {{"lint", oddName}, false, ""},
    };
    for (const auto& c : cases) {
        const Outcome o = ads(dir, c.args);
        EXPECT_LT(o.status, 2) << c.args.back() << " " << o.err;
        EXPECT_EQ(adstool::validUtf8(o.out), o.out) << c.args.back();
        if (c.json) {
            EXPECT_TRUE(nlohmann::json::accept(o.out)) << o.out;
        }
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
    }
    // A study whose scenario's file name is not UTF-8: its summary is JSON, its page valid UTF-8.
    const std::string scenario = dir / "study\xff.json";
    ASSERT_TRUE(qel::Files::writeText(scenario, R"({"seconds": 2, "settings": {"ConsentAd": 1}})"));
    const Outcome o = ads(dir, {"simulate", "--scenario", scenario, "--runs", "1", "--out", dir / "study"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string summary = qel::Files::readText(dir / "study/summary.json").value();
    EXPECT_TRUE(nlohmann::json::accept(summary));
    const std::string page = qel::Files::readText(dir / "study/report.html").value();
    EXPECT_EQ(adstool::validUtf8(page), page);
}

}  // namespace
