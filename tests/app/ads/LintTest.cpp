// qel-ads lint: the default variant's documents are clean, and a document with one fault gets the
// finding of that fault's rule, at the attribute that carries it.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include <pugixml.hpp>

#include "app/ads/Linter.h"
#include "platform/files/Files.h"
#include "tests/support/ScratchDir.h"

namespace {

using adstool::Finding;
using adstool::Linter;
using QelAdSdk::XML;

std::string source(const std::string& name) { return qel::Files::readText(std::string(QEL_SOURCE_DIR) + "/assets/" + name).value(); }

// The document `name` with attributes of its IDs element set (a value) or removed (none).
std::string documentWith(const std::string& name, const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
    pugi::xml_document doc;
    const std::string text = source(name);
    doc.load_buffer(text.data(), text.size());
    pugi::xml_node ids = doc.document_element().child("IDs");
    for (const auto& [attr, value] : changes) {
        if (!value)
            ids.remove_attribute(attr.c_str());
        else if (pugi::xml_attribute a = ids.attribute(attr.c_str()))
            a.set_value(value->c_str());
        else
            ids.append_attribute(attr.c_str()).set_value(value->c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent_attributes);
    return out.str();
}

std::vector<std::string> rules(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.rule);
    return out;
}

TEST(Lint, TheDefaultVariantsDocumentsAreClean) {
    for (const auto& [name, role] : {std::pair{"UserDetails.xml", XML::Local}, {"server/AccountDetails.xml", XML::AGlobal},
                                     {"server/GlobalDetails.xml", XML::Global}})
        EXPECT_EQ(rules(Linter::lint(name, source(name), role)), std::vector<std::string>{}) << name;
}

struct Fault {
    const char* what;
    const char* document;
    XML role;
    std::vector<std::pair<std::string, std::optional<std::string>>> changes;
    const char* rule;
    const char* severity;
    const char* attribute;  // the finding points into this attribute's value ("" for the element)
    const char* says;       // part of the message
    std::size_t findings = 1;
};

class LintRule : public ::testing::TestWithParam<Fault> {};

TEST_P(LintRule, FindsTheFaultWhereItIs) {
    const Fault& f = GetParam();
    const std::string text = documentWith(f.document, f.changes);
    const auto findings = Linter::lint("doc.xml", text, f.role);
    ASSERT_EQ(rules(findings), std::vector<std::string>(f.findings, f.rule)) << f.what;
    const Finding& found = findings.front();
    EXPECT_EQ(found.severity, f.severity);
    EXPECT_NE(found.message.find(f.says), std::string::npos) << found.message;
    if (*f.attribute) {
        // LINE:COL lies inside the attribute's value.
        std::size_t offset = 0;
        for (int line = 1; line < found.line; ++line) offset = text.find('\n', offset) + 1;
        offset += static_cast<std::size_t>(found.column - 1);
        const std::size_t value = text.find(std::string(" ") + f.attribute + "=\"") + std::strlen(f.attribute) + 3;
        EXPECT_GE(offset, value) << found.text();
        EXPECT_LE(offset, text.find('"', value)) << found.text();
    }
    EXPECT_EQ(found.text().rfind("doc.xml:" + std::to_string(found.line) + ":" + std::to_string(found.column) + ": " + f.severity + ": ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EachRule, LintRule,
    ::testing::Values(
        Fault{"a required attribute missing", "UserDetails.xml", XML::Local, {{"StartApp", std::nullopt}}, "required-attribute", "error", "",
              "parsing stops at `StartApp`, but"},
        Fault{"the required flag missing", "server/GlobalDetails.xml", XML::Global, {{"ADMobFill", std::nullopt}}, "required-attribute", "error",
              "", "`ADMobFill`"},
        Fault{"an account document without its packages", "server/AccountDetails.xml", XML::AGlobal, {{"PackageC", std::nullopt}},
              "required-attribute", "error", "", "`PackageC`"},
        Fault{"a count that is not a count", "server/AccountDetails.xml", XML::AGlobal, {{"NativePopupCount", "two"}}, "not-a-count", "error",
              "NativePopupCount", "not a count"},
        Fault{"a negative count", "server/GlobalDetails.xml", XML::Global, {{"NativePopupCount", "-1"}}, "not-a-count", "error",
              "NativePopupCount", "not a count"},
        Fault{"a count past its entries", "server/AccountDetails.xml", XML::AGlobal, {{"NativePopupCount", "3"}}, "popup-entry-missing",
              "warning", "", "NativeGameName2", /* and NativeURL2 */ 2},
        Fault{"a token with a space after a comma", "UserDetails.xml", XML::Local, {{"GpAdOrder", "admob, fb"}}, "space-in-token", "warning",
              "GpAdOrder", "\" fb\" is not \"fb\""},
        Fault{"a token that names no network", "UserDetails.xml", XML::Local, {{"BannerAdOrder", "admob,unityad"}}, "unknown-network",
              "warning", "BannerAdOrder", "\"unityad\" names no network the banner placement serves"},
        Fault{"startapp in the rewarded order", "server/GlobalDetails.xml", XML::Global, {{"RewardVideoAdOrder", "startapp,admob"}},
              "unknown-network", "warning", "RewardVideoAdOrder", "rewarded"},
        Fault{"two commas in a row", "UserDetails.xml", XML::Local, {{"SelectionAdOrder", "fb,,admob"}}, "empty-token", "warning",
              "SelectionAdOrder", "position 1"},
        Fault{"a flag text that sets nothing", "UserDetails.xml", XML::Local, {{"AD_RoundRobin", "Yes"}}, "flag-sets-nothing", "warning",
              "AD_RoundRobin", "reads as off"},
        Fault{"a flag text that reads the opposite", "server/GlobalDetails.xml", XML::Global, {{"DisableStartApp", "Not"}},
              "flag-reads-opposite", "warning", "DisableStartApp", "reads as on"},
        Fault{"an upper case NOT", "server/GlobalDetails.xml", XML::Global, {{"DisableStartApp", "NOT"}}, "flag-reads-opposite",
              "warning", "DisableStartApp", "reads as on"},
        Fault{"an upper case INACTIVE", "UserDetails.xml", XML::Local, {{"AD_RoundRobin", "INACTIVE"}}, "flag-reads-opposite", "warning",
              "AD_RoundRobin", "reads as on"},
        // Native panels know AdMob and Facebook only: an order an interstitial would take is wrong here.
        Fault{"a native order naming a network no native panel has", "UserDetails.xml", XML::Local, {{"NativeAdOrder", "unityad,fb"}},
              "unknown-network", "warning", "NativeAdOrder", "\"unityad\" names no network the native splash placement serves"},
        Fault{"false in the global document's back-fill", "server/GlobalDetails.xml", XML::Global, {{"BackFillEnabled", "false"}},
              "backfill-keeps-on", "warning", "BackFillEnabled", "keeps cross-promotion on"},
        Fault{"an override text of neither kind", "UserDetails.xml", XML::Local, {{"OverrideFlag", "Y"}}, "flag-sets-nothing", "warning",
              "OverrideFlag", "keeps its previous value"},
        Fault{"a document location that is not http", "UserDetails.xml", XML::Local, {{"UR", "ftp://ads.example/g.txt"}}, "address-scheme",
              "warning", "UR", "not an http or https address"},
        Fault{"an icon without a package name", "server/AccountDetails.xml", XML::AGlobal, {{"PackageF", "https://cdn.example/icons/"}},
              "no-package-name", "warning", "PackageF", "no package name"},
        Fault{"the same package twice", "server/AccountDetails.xml", XML::AGlobal,
              {{"PackageG", "https://cdn.qelgames.example/icons/com.qelgames.fruit.png"}}, "duplicate-package", "warning", "PackageG",
              "com.qelgames.fruit"},
        Fault{"an identifier empty where an order names its network", "UserDetails.xml", XML::Local, {{"CBAppID", ""}}, "empty-identifier",
              "warning", "SelectionAdOrder", "`CBAppID` is empty", /* selection, gameplay, exit, rewarded, splash */ 5}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// What the parser reads as it looks draws no finding.
TEST(Lint, DocumentsReadAsTheyLookAreClean) {
    struct Case {
        const char* what;
        const char* document;
        XML role;
        std::vector<std::pair<std::string, std::optional<std::string>>> changes;
    } cases[] = {
        {"NO switches back-fill off", "server/GlobalDetails.xml", XML::Global, {{"BackFillEnabled", "NO"}}},
        // A native panel asks only the first network of its order, so only its identifier is needed.
        {"a native order's second network without an identifier", "UserDetails.xml", XML::Local, {{"ADmobnative", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules(Linter::lint("doc.xml", documentWith(c.document, c.changes), c.role)), std::vector<std::string>{}) << c.what;
}

TEST(Lint, AnUnreadableDocumentIsOneErrorAndNothingElse) {
    const auto findings = Linter::lint("doc.xml", "<Config><IDs DN=\"x\"</Config>", XML::Local);
    ASSERT_EQ(rules(findings), std::vector<std::string>{"not-xml"});
    EXPECT_EQ(findings[0].severity, "error");
}

TEST(Lint, ExitStatusAndJsonForm) {
    const qeltest::ScratchDir dir("qel-lint");
    const std::string bad = dir / "lint-bad.xml";
    ASSERT_TRUE(qel::Files::writeText(bad, documentWith("UserDetails.xml", {{"GpAdOrder", "fb, admob"}})));
    std::ostringstream out, err;
    EXPECT_EQ(Linter::run({bad}, "", "", true, out, err), 1);
    EXPECT_NE(out.str().find("\"rule\": \"space-in-token\""), std::string::npos) << out.str();
    std::ostringstream out2;
    EXPECT_EQ(Linter::run({std::string(QEL_SOURCE_DIR) + "/assets/UserDetails.xml"}, "", "", false, out2, err), 0);
    EXPECT_EQ(out2.str(), "");
    EXPECT_EQ(Linter::run({dir / "missing.xml"}, "", "", false, out2, err), 2);
}

}  // namespace
