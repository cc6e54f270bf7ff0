// qel-ads lint: the default variant's documents are clean, and a document with one fault gets the
// finding of that fault's rule, at the attribute that carries it.

#include <gtest/gtest.h>

#include <algorithm>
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

// The name is relative to the assets folder, so the account and global documents need their
// "server/" prefix.
std::string source(const std::string& name) { return qel::Files::readText(std::string(QEL_SOURCE_DIR) + "/assets/" + name).value(); }

// The document `name` with attributes of its IDs element set (a value) or removed (none).
std::string documentWith(const std::string& name, const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
    pugi::xml_document doc;
    const std::string text = source(name);
    doc.load_buffer(text.data(), text.size());
    pugi::xml_node ids = doc.document_element().child("IDs");
    // An empty string and an absent value are different changes: {"CBAppID", ""} leaves the
    // attribute in place with an empty value, while {"StartApp", std::nullopt} takes it out. A
    // name the element does not have yet is appended after the existing attributes, so a change to
    // it still takes effect.
    for (const auto& [attr, value] : changes) {
        if (!value)
            ids.remove_attribute(attr.c_str());
        else if (pugi::xml_attribute a = ids.attribute(attr.c_str()))
            a.set_value(value->c_str());
        else
            ids.append_attribute(attr.c_str()).set_value(value->c_str());
    }
    std::ostringstream out;
    // format_indent_attributes puts each attribute on its own indented line. That gives findings
    // distinct line numbers to be checked, and leaves a space before every attribute name, which
    // the search for " NAME=\"" in FindsTheFaultWhereItIs relies on.
    doc.save(out, "  ", pugi::format_indent_attributes);
    return out.str();
}

// The rules of the findings; notes (true, and maybe meant) only when asked for.
std::vector<std::string> rules(const std::vector<Finding>& findings, bool notes = false) {
    std::vector<std::string> out;
    // Order and repeats are kept: two findings of one rule give two entries, so comparing the
    // result with a list checks how many there are as well as which rules they break.
    for (const auto& f : findings)
        if (notes || f.severity != "note") out.push_back(f.rule);
    return out;
}

TEST(Lint, TheDefaultVariantsDocumentsAreClean) {
    // Each document is linted in its own role, as the role is passed to the linter and not taken
    // from the file name.
    for (const auto& [name, role] : {std::pair{"UserDetails.xml", XML::Local}, {"server/AccountDetails.xml", XML::AGlobal},
                                     {"server/GlobalDetails.xml", XML::Global}})
        EXPECT_EQ(rules(Linter::lint(name, source(name), role)), std::vector<std::string>{}) << name;
}

// One row of the table below: a shipped document, the edit that spoils it, and the finding the
// linter must then give. A new rule is covered by adding a row; the test body stays as it is.
struct Fault {
    // Also becomes the test's name once other characters are turned into underscores, so it must
    // stay unique after that change, as GoogleTest refuses two parameters with the same name.
    const char* what;
    const char* document;
    XML role;
    // std::nullopt removes the attribute, and "" keeps it with an empty value; the rules tell the
    // two apart (required-attribute against empty-identifier).
    std::vector<std::pair<std::string, std::optional<std::string>>> changes;
    const char* rule;
    // "note" also changes how the test filters: see the two erase_if calls in
    // FindsTheFaultWhereItIs.
    const char* severity;
    const char* attribute;  // the finding points into this attribute's value ("" for the element)
    const char* says;       // part of the message
    // How many findings of the rule the edit must cause. Only the first is checked for severity,
    // message and position, so with more than one, `attribute` and `says` must describe the first.
    std::size_t findings = 1;
};

class LintRule : public ::testing::TestWithParam<Fault> {};

// Spoils one shipped document as the row says, lints it, and checks the findings that remain after
// filtering: first their number and rule, then the severity, message, position and printed form of
// the first one.
TEST_P(LintRule, FindsTheFaultWhereItIs) {
    const Fault& f = GetParam();
    const std::string text = documentWith(f.document, f.changes);
    // "doc.xml" is just a label for the output; the text comes from memory, and the label is
    // expected again at the start of found.text() below.
    auto findings = Linter::lint("doc.xml", text, f.role);
    const bool note = std::string(f.severity) == "note";
    // The shipped documents can have notes of their own, which would spoil the exact comparison
    // below, so they go unless the row is about a note.
    std::erase_if(findings, [&](const Finding& x) { return x.severity == "note" && !note; });
    // A row that expects a note keeps only its own rule, as notes of other rules may stand beside
    // it. Such a row therefore does not show that nothing else was found, while the error and
    // warning rows do.
    if (note) std::erase_if(findings, [&](const Finding& x) { return x.rule != f.rule; });
    // The expected list is the rule repeated f.findings times, so one extra finding or one of
    // another rule fails the row. It has to be an ASSERT, because front() on an empty list would
    // be undefined.
    ASSERT_EQ(rules(findings, note), std::vector<std::string>(f.findings, f.rule)) << f.what;
    const Finding& found = findings.front();
    EXPECT_EQ(found.severity, f.severity);
    EXPECT_NE(found.message.find(f.says), std::string::npos) << found.message;
    // An empty attribute means that the finding is about the element, for instance because the
    // attribute is missing, and there is no value to point into.
    if (*f.attribute) {
        // LINE:COL lies inside the attribute's value.
        std::size_t offset = 0;
        for (int line = 1; line < found.line; ++line) offset = text.find('\n', offset) + 1;
        // Columns count from 1, so column 1 adds nothing to the start of the line.
        offset += static_cast<std::size_t>(found.column - 1);
        // find gives the place of the space before the name; the 3 covers that space, the equals
        // sign and the opening quote. For GpAdOrder that is 9 + 3 = 12 characters on, the first
        // one of the value. The leading space keeps a longer name with the same ending from
        // matching.
        const std::size_t value = text.find(std::string(" ") + f.attribute + "=\"") + std::strlen(f.attribute) + 3;
        EXPECT_GE(offset, value) << found.text();
        // The closing quote itself is allowed, so a position just past the last character passes,
        // as does the only possible one in an empty value.
        EXPECT_LE(offset, text.find('"', value)) << found.text();
    }
    // rfind with position 0 matches only at the very start, so this checks the prefix, such as
    // "doc.xml:12:5: warning: ", and leaves the rest of the line open.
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
        Fault{"a token that names no network", "UserDetails.xml", XML::Local, {{"GpAdOrder", "facebook,admob"}}, "unknown-network",
              "warning", "GpAdOrder", "\"facebook\" names no network"},
        Fault{"a banner order naming a network without banners", "UserDetails.xml", XML::Local, {{"BannerAdOrder", "admob,unityad"}},
              "no-such-format", "warning", "BannerAdOrder", "\"unityad\" has no banner the banner placement can offer"},
        Fault{"startapp in the rewarded order", "server/GlobalDetails.xml", XML::Global, {{"RewardVideoAdOrder", "startapp,admob"}},
              "no-such-format", "warning", "RewardVideoAdOrder", "has no rewarded video"},
        // "startapp" answers as shown whatever its splash ad does: the interstitial walk stops there.
        Fault{"startapp first in an interstitial order", "UserDetails.xml", XML::Local, {{"GpAdOrder", "startapp,fb,admob"}},
              "ends-the-walk", "warning", "GpAdOrder", "the walk ends here; fb, admob after it are never offered"},
        Fault{"startapp last in an interstitial order", "server/GlobalDetails.xml", XML::Global, {{"ExitAdOrder", "fb,startapp"}},
              "ends-the-walk", "warning", "ExitAdOrder", "the in-house fallback is never reached"},
        Fault{"networks after startapp in the splash order", "UserDetails.xml", XML::Local, {{"SplashAdOrder", "startapp,admob"}},
              "ends-the-walk", "note", "SplashAdOrder", "admob after it is never offered"},
        Fault{"an order that round robin makes moot", "UserDetails.xml", XML::Local, {{"AD_BannerRoundRobin", "true"}}, "order-not-used",
              "warning", "BannerAdOrder", "`AD_BannerRoundRobin` is on: the banner placement walks the round-robin cycle (admob, fb, applovin)"},
        Fault{"an icon promoting the game itself", "server/AccountDetails.xml", XML::AGlobal,
              {{"PackageG", "https://cdn.qelgames.example/icons/com.qelgames.qts1.png"}}, "promotes-itself", "warning", "PackageG",
              "this very game"},
        Fault{"the popup promoting the game itself", "server/AccountDetails.xml", XML::AGlobal, {{"NativeURL0", "com.qelgames.qts1"}},
              "promotes-itself", "warning", "NativeURL0", "new-game popup promote com.qelgames.qts1"},
        Fault{"two commas in a row", "UserDetails.xml", XML::Local, {{"SelectionAdOrder", "fb,,admob"}}, "empty-token", "warning",
              "SelectionAdOrder", "position 1"},
        Fault{"a flag text that sets nothing", "UserDetails.xml", XML::Local, {{"AD_RoundRobin", "Yes"}}, "flag-sets-nothing", "warning",
              "AD_RoundRobin", "reads as off"},
        Fault{"a flag text that reads the opposite", "server/GlobalDetails.xml", XML::Global, {{"DisableStartApp", "Not"}},
              "flag-reads-opposite", "warning", "DisableStartApp", "reads as on"},
        Fault{"an upper case NOT", "server/GlobalDetails.xml", XML::Global, {{"DisableStartApp", "NOT"}}, "flag-reads-opposite",
              "warning", "DisableStartApp", "reads as on"},
        Fault{"an upper case INACTIVE", "server/GlobalDetails.xml", XML::Global, {{"ADMobFill", "INACTIVE"}}, "flag-reads-opposite",
              "warning", "ADMobFill", "reads as on"},
        // Native panels know AdMob and Facebook only: an order an interstitial would take is wrong here.
        Fault{"a native order naming a network no native panel has", "UserDetails.xml", XML::Local, {{"NativeAdOrder", "unityad,fb"}},
              "no-such-format", "warning", "NativeAdOrder", "\"unityad\" has no native ad the native splash placement can offer"},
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
              "warning", "SelectionAdOrder", "`CBAppID` is empty",
              /* selection, gameplay, exit, rewarded; the splash walk ends at startapp before chartboost */ 4}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "a count
        // that is not a count" becomes a_count_that_is_not_a_count.
        std::string name;
        // The cast matters because isalnum is undefined for a negative value, which a plain char
        // outside ASCII can have.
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
    // Notes are left out by rules() here too, so a case may still draw one.
    for (const auto& c : cases)
        EXPECT_EQ(rules(Linter::lint("doc.xml", documentWith(c.document, c.changes), c.role)), std::vector<std::string>{}) << c.what;
}

// --keep-going reads on past each rejection, as if the attribute were there, and says which findings
// are of what the game never reads; the required-attribute errors are each reported.
TEST(Lint, KeepGoingReportsEveryFindingPastWhereTheGameStops) {
    // Three faults in one document: two required attributes gone and a space inside an order. How
    // many are reported depends on whether the linter goes on past the first rejection.
    const std::string text =
        documentWith("UserDetails.xml", {{"StartApp", std::nullopt}, {"FlurryID", std::nullopt}, {"GpAdOrder", "fb, admob"}});
    // By default the lint ends where the game's reading does, so only the first missing attribute
    // is reported, and neither the second one nor the space in GpAdOrder is.
    EXPECT_EQ(rules(Linter::lint("doc.xml", text, XML::Local)), std::vector<std::string>{"required-attribute"});
    const auto all = Linter::lint("doc.xml", text, XML::Local, {.keepGoing = true});
    std::vector<std::string> found = rules(all);
    // Sorted so that the comparison depends on which findings there are and not on the order they
    // are reported in.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"required-attribute", "required-attribute", "space-in-token"}));
    for (const auto& f : all) {
        // FlurryID is read before StartApp.
        if (f.rule == "space-in-token") {
            EXPECT_NE(f.message.find("(past `FlurryID`, where the game stops reading)"), std::string::npos) << f.message;
        }
        // Both missing attributes give this rule, so the message's opening picks out the later
        // one, which must name the earlier stop.
        if (f.rule == "required-attribute" && f.message.starts_with("required attribute `StartApp`")) {
            EXPECT_NE(f.message.find("it has already stopped at `FlurryID`"), std::string::npos) << f.message;
        }
    }
    // A round-robin cycle needs the identifiers of every network it offers; players' installed apps
    // are not to be promoted.
    const auto rotating = Linter::lint("doc.xml", documentWith("UserDetails.xml", {{"AD_RoundRobin", "true"}, {"CBAppID", ""}}), XML::Local);
    std::size_t cycleFindings = 0;
    // Each match adds 1. The message is compared as well as the rule, because empty-identifier is
    // also reported for plain orders, as the CBAppID row above shows, and those must not be
    // counted as part of the cycle.
    for (const auto& f : rotating) cycleFindings += f.rule == "empty-identifier" && f.message.find("round-robin cycle offers \"chartboost\"") != std::string::npos;
    EXPECT_EQ(cycleFindings, 3u);  // selection, gameplay, exit
    // The same document unchanged gives no warnings or errors in
    // TheDefaultVariantsDocumentsAreClean, so both findings come from the installed list alone.
    const auto installed = Linter::lint("doc.xml", source("server/AccountDetails.xml"), XML::AGlobal, {.installed = {"com.qelgames.bottle"}});
    EXPECT_EQ(rules(installed), (std::vector<std::string>{"promotes-installed", "promotes-installed"})) << "its icon and the popup";
}

TEST(Lint, AnUnreadableDocumentIsOneErrorAndNothingElse) {
    // The IDs start tag has no closing bracket, so the text is not well-formed XML and there are
    // no attributes for the other rules to judge.
    const auto findings = Linter::lint("doc.xml", "<Config><IDs DN=\"x\"</Config>", XML::Local);
    ASSERT_EQ(rules(findings), std::vector<std::string>{"not-xml"});
    EXPECT_EQ(findings[0].severity, "error");
}

// Runs the linter as the command does, over files on disk. The statuses checked are 0 for a pass,
// 1 for findings that fail the lint, and 2 for a document that cannot be read.
TEST(Lint, ExitStatusSummaryLineAndJsonForm) {
    const qeltest::ScratchDir dir("qel-lint");
    const std::string bad = dir / "lint-bad.xml";
    ASSERT_TRUE(qel::Files::writeText(bad, documentWith("UserDetails.xml", {{"GpAdOrder", "fb, admob"}})));
    std::ostringstream out, err;
    EXPECT_EQ(Linter::run({bad}, "", "", {.json = true}, out, err), 1);
    EXPECT_NE(out.str().find("\"rule\": \"space-in-token\""), std::string::npos) << out.str();
    // The whole text is compared, including singular and plural forms, so this must come before
    // the later runs, which write to the same err stream.
    EXPECT_EQ(err.str(), "qel-ads lint: 1 document, 0 errors, 1 warning, 1 note\n");
    // Warnings alone pass with --warnings-ok; an error never does.
    EXPECT_EQ(Linter::run({bad}, "", "", {.warningsOk = true}, out, err), 0);
    const std::string broken = dir / "lint-broken.xml";
    // A missing required attribute is an error, so warningsOk must leave the status at 1.
    ASSERT_TRUE(qel::Files::writeText(broken, documentWith("UserDetails.xml", {{"StartApp", std::nullopt}})));
    EXPECT_EQ(Linter::run({broken}, "", "", {.warningsOk = true}, out, err), 1);
    // A fresh stream, because `out` still holds the reports of the earlier runs and the search for
    // ": warning: " must see only this one.
    std::ostringstream out2;
    // Notes alone (the splash order's unreachable tail) do not fail the lint.
    EXPECT_EQ(Linter::run({std::string(QEL_SOURCE_DIR) + "/assets/UserDetails.xml"}, "", "", {}, out2, err), 0);
    EXPECT_EQ(out2.str().find(": warning: "), std::string::npos) << out2.str();
    // A file that does not exist must be told apart from one with findings, so that a script does
    // not take a wrong path for a bad document.
    EXPECT_EQ(Linter::run({dir / "missing.xml"}, "", "", {}, out2, err), 2);
}

}  // namespace
