/*
 * Applies a list of configuration documents one after another to the SDK's shared state and
 * reports what each one changed. The state is reset once before the first document, so later
 * documents build on earlier ones. After each document a snapshot is taken and compared with the
 * one before; the last snapshot is also the effective configuration shown at the end. Results
 * gather in one JSON report, while the text form is printed as the loop goes.
 */
#include "app/ads/Inspector.h"

#include <iostream>

#include "app/ads/ConfigSnapshot.h"
#include "app/ads/DocumentApplier.h"
#include "app/ads/DocumentFile.h"
#include "app/ads/TextOut.h"
#include "sdk/DocumentKind.h"

namespace adstool {

using nlohmann::json;
using nlohmann::ordered_json;
using QelAdSdk::XML;

namespace {

// Indexed by a document's position in the list, so this order has to stay the order in which a
// launch fetches them.
constexpr XML kRoles[] = {XML::Local, XML::AGlobal, XML::Global};
constexpr const char* kReplacedNote =
    "the decrypted text is not well-formed UTF-8: the game reads each ill-formed byte sequence as U+FFFD and parses "
    "the rest, as shown here (a damaged document, or one written in another encoding)";

// A null gets a word of its own, which keeps a value that was never set apart from an empty text.
std::string show(const json& v) {
    if (v.is_null()) return "(none)";
    return dumpJson(v, -1);
}

// A null token prints as a dash without quotes: ["admob", null, "fb"] becomes "admob", -, "fb". An
// empty list leaves nothing to print and is named as such.
std::string joinTokens(const json& list) {
    std::string out;
    for (const auto& t : list) out += (out.empty() ? "" : ", ") + (t.is_null() ? std::string("-") : "\"" + validUtf8(t.get<std::string>()) + "\"");
    return out.empty() ? "(empty)" : out;
}

// The snapshot is const, and reading an absent key of a const JSON object is undefined, so each
// key used here must be in it. Only native_priority is optional and is tested first.
void printEffective(const ordered_json& s, std::ostream& out) {
    out << "\nEffective configuration (source kind " << s["kind"].get<std::string>() << ")\n";
    out << "Placements:\n";
    for (const auto& p : s["placements"]) {
        out << "  " << p["id"].get<int>() << " " << p["placement"].get<std::string>() << " (" << p["attribute"].get<std::string>()
            << "): ";
        if (p["mode"] == "order")
            out << "order " << joinTokens(p["order"]);
        else
            out << "round robin " << joinTokens(p["cycle"]) << " (the order " << joinTokens(p["order"]) << " is not used)";
        if (p.contains("native_priority")) out << "; native priority \"" << validUtf8(p["native_priority"].get<std::string>()) << "\"";
        out << "\n";
    }
    out << "Identifiers:\n";
    for (const auto& [network, ids] : s["identifiers"].items()) {
        out << "  " << network << ":";
        for (const auto& [name, v] : ids.items()) out << " " << name << "=" << show(v);
        out << "\n";
    }
    std::string on, off;
    // The conditional yields a reference to one of the two strings, so each name is appended to
    // the matching list with a leading space.
    for (const auto& [name, v] : s["flags"].items()) (v.get<bool>() ? on : off) += " " + name;
    out << "Flags on:" << (on.empty() ? " none" : on) << "\nFlags off:" << (off.empty() ? " none" : off) << "\n";
    out << "Texts and counts:\n";
    for (const auto& [name, v] : s["texts"].items()) out << "  " << name << " = " << show(v) << "\n";
    out << "Cross-promotion lists:\n";
    for (const auto& [name, v] : s["lists"].items()) {
        out << "  " << name << " (" << v.size() << "):";
        for (const auto& e : v) out << " " << show(e);
        out << "\n";
    }
}

}  // namespace

int Inspector::run(const std::vector<std::string>& documents, const std::string& passPhrase, const std::string& platform,
                   const std::vector<std::string>& installed, bool asJson, std::ostream& out, std::ostream& err) {
    std::vector<DocumentFile> files;
    // Reading comes before any applying or printing: when the third file fails, nothing is written
    // for the first two.
    try {
        for (const auto& path : documents) files.push_back(DocumentFile::read(path, passPhrase));
    } catch (const std::exception& e) {
        err << "qel-ads: " << e.what() << "\n";
        return 2;
    }
    // The parsed platform is dereferenced without a test, so `platform` must be a name parseKind
    // accepts.
    DocumentApplier::reset(*qel::Platform::parseKind(platform), installed);
    // The baseline is the freshly reset state, so the first document's changes are differences
    // from the defaults.
    ordered_json previous = ConfigSnapshot::capture();
    ordered_json report;
    report["platform"] = platform;
    report["installed"] = installed;
    report["documents"] = ordered_json::array();
    int status = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const XML role = kRoles[i];
        ordered_json d;
        d["path"] = files[i].path;
        d["role"] = DocumentApplier::roleName(role);
        d["encrypted"] = files[i].encrypted;
        if (files[i].replacedBytes) d["note"] = kReplacedNote;
        // The source kind has to equal the role before a document is applied. If the account
        // document is rejected, the kind does not move on and the global one is only listed.
        if (QelAdSdk::DocumentKind::xmltype != role) {
            // The launch fetches the next document only after the previous one was accepted.
            d["applied"] = false;
            d["note"] = "not fetched by a launch: the previous document was rejected";
            report["documents"].push_back(d);
            if (!asJson) out << i + 1 << ". " << d["role"].get<std::string>() << " " << validUtf8(files[i].path) << ": " << d["note"].get<std::string>() << "\n";
            continue;
        }
        const auto rejected = DocumentApplier::apply(role, files[i].text);
        // Taken for a rejected document too, because the values read before the rejection stay
        // changed.
        const ordered_json now = ConfigSnapshot::capture();
        const auto changes = ConfigSnapshot::diff(previous, now);
        d["applied"] = true;
        d["accepted"] = !rejected;
        if (rejected) {
            d["error"] = rejected->what();
            // The loop goes on after a rejection so that the remaining documents still appear in
            // the report.
            status = 1;
        }
        d["kind_after"] = now["kind"];
        ordered_json changed = ordered_json::array();
        for (const auto& c : changes) changed.push_back({{"key", c.key}, {"before", c.before}, {"after", c.after}});
        d["changed"] = changed;
        report["documents"].push_back(d);
        if (!asJson) {
            out << i + 1 << ". " << d["role"].get<std::string>() << " " << validUtf8(files[i].path) << (files[i].encrypted ? " (encrypted)" : " (plain)")
                << ": " << (rejected ? "REJECTED: " + validUtf8(rejected->what()) : std::string("accepted")) << "; source kind now "
                << now["kind"].get<std::string>() << "; " << changes.size() << " values changed\n";
            if (files[i].replacedBytes) out << "     note: " << kReplacedNote << "\n";
            for (const auto& c : changes) out << "     " << c.key << ": " << show(c.before) << " -> " << show(c.after) << "\n";
        }
        // Moves the baseline forward; otherwise the next document would be credited with this
        // one's changes as well.
        previous = now;
    }
    // With no documents this is still the baseline captured after the reset.
    report["effective"] = previous;
    if (asJson)
        out << dumpJson(report) << "\n";
    else
        printEffective(previous, out);
    return status;
}

}  // namespace adstool
