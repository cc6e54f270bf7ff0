/*
 * Finds mistakes in a configuration document by letting the SDK's own parser read it and then
 * examining the attributes the parser asked for. A hook records the reads during the parse; the
 * checks then look up each value in a pugixml tree of the same text and turn byte offsets into
 * lines and columns. After a rejection the lint can patch a copy of the text and parse again,
 * mapping positions back to the original. Several checks consult the SDK's global state as the
 * last parse left it, so they must follow the parse, one document at a time. The command-line
 * entry gathers the findings of the files, prints them and derives the exit status.
 */
#include "app/ads/Linter.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "app/ads/ConfigSnapshot.h"
#include "app/ads/DocumentApplier.h"
#include "app/ads/DocumentFile.h"
#include "app/ads/TextOut.h"
#include "mediation/AdNetworkTable.h"
#include "mediation/BannerRotation.h"
#include "mediation/InterstitialWalk.h"
#include "mediation/PlacementTrace.h"
#include "mediation/RewardedCascade.h"
#include "mediation/NetworkOrder.h"
#include "platform/android/Platform.h"
#include "platform/http/HttpPolicy.h"
#include "sdk/AGameUtils.h"
#include "sdk/AdIDs.h"
#include "sdk/ConfigDocumentParser.h"
#include "sdk/DocumentKind.h"
#include "sdk/HalvornAds.h"
#include "sdk/IDsElementReader.h"

namespace adstool {

using QelAdSdk::AdIDs;
using QelAdSdk::HalvornAds;
using QelAdSdk::IDsElementReader;
using QelAdSdk::XML;
using Rule = IDsElementReader::Rule;

std::string Finding::text() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + severity + ": " + message + " [" + rule + "]";
}

namespace {

// One attribute read as the parser made it. Once a pass is over, `element` is the byte offset of
// the element in the original text, even when the pass ran on an edited copy.
struct Read {
    std::string name;
    Rule rule;
    std::ptrdiff_t element;
    std::size_t index = 0;  // in reading order
};

enum class Kind { Interstitial, Banner, Rewarded, Native };

// The id is the index of the placement's order attribute. Ids 0 to 2 and 8, the splash walk, fall
// through to Interstitial.
Kind kindOf(int mpId) {
    if (mpId == 3) return Kind::Banner;
    if (mpId == 4) return Kind::Rewarded;
    if (mpId >= 5 && mpId <= 7) return Kind::Native;
    return Kind::Interstitial;
}

// Tokens a placement kind recognises: the mediation's own rows; a native panel knows AdMob and Facebook.
std::set<std::string> recognised(Kind kind) {
    if (kind == Kind::Native) return {"admob", "fb"};
    const AdKind adKind = kind == Kind::Banner ? AdKind::Banner : kind == Kind::Rewarded ? AdKind::RewardedVideo : AdKind::Interstitial;
    std::set<std::string> tokens;
    // AppLovin is taken as the last network, here and in networkTokens: an enumerator added after
    // it would be missing from both.
    for (int n = 0; n <= static_cast<int>(AdNetwork::AppLovin); ++n) {
        const auto& row = AdNetworkTable::at(adKind, static_cast<AdNetwork>(n));
        // A row without a token is a network that lacks this format. Leaving it out lets
        // checkOrder tell "no such format" from "unknown network".
        if (!row.token.empty()) tokens.insert(std::string(row.token));
    }
    return tokens;
}

// `field` points at the SDK's global value, so what it yields is whatever the last parse left
// there.
struct IdentifierNeed {
    const char* attribute;
    const QelAdSdk::Text* field;
};

// The identifiers a network's load of this placement kind passes to its library.
std::vector<IdentifierNeed> identifiersFor(Kind kind, const std::string& token) {
    // AdMob and Facebook use a separate identifier for each placement kind; the networks further
    // down use the same ones for all kinds.
    if (token == "admob")
        switch (kind) {
            case Kind::Interstitial: return {{"AdmobInter", &AdIDs::AdmobInterID}};
            case Kind::Banner: return {{"AdmobNormalBanner", &AdIDs::AdmobNormalBannerID}};
            case Kind::Rewarded: return {{"AdmobVideo", &AdIDs::AdmobVideoID}};
            case Kind::Native: return {{"ADmobnative", &AdIDs::AdmobNative}};
        }
    if (token == "fb")
        switch (kind) {
            case Kind::Interstitial: return {{"FBInterestialID", &AdIDs::FBInterID}};
            case Kind::Banner: return {{"FBBannerID", &AdIDs::FBBannerID}};
            case Kind::Rewarded: return {{"FBVideoID", &AdIDs::FBVideoID}};
            case Kind::Native: return {{"FBNativeID", &AdIDs::FBNativeID}};
        }
    if (token == "unityad") return {{"UnityAdID", &AdIDs::UnityAdID}};
    if (token == "chartboost") return {{"CBAppID", &AdIDs::ChartAppID}, {"CBSignatureID", &AdIDs::ChartSignID}};
    if (token == "ironsource") return {{"IronSource", &AdIDs::IronSourceId}};
    if (token == "applovin") return {{"AppLovin", &AdIDs::AppLovinId}};
    if (token == "startapp") return {{"StartApp", &AdIDs::StartAppID}};
    // A token without an entry needs nothing, so checkIdentifiers stays silent about it;
    // checkOrder is the one to report unknown names.
    return {};
}

// The length test admits "Package" plus exactly one character: "PackageA" has 8 and counts, a
// longer name with the same start does not. The other two prefixes accept any ending.
bool isPromotion(std::string_view name) {
    return (name.size() == 8 && name.starts_with("Package")) || name.starts_with("GICONUR") || name.starts_with("FullInsterUR_");
}

// The cast to unsigned char matters for bytes above 127, since std::tolower is undefined for
// negative values other than EOF.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Goes through the reader's own test, so the lint and the SDK agree on what a flag text means.
bool hasEither(std::string_view s, char a, char b) { return IDsElementReader::containsAny(s, a, b); }

// Lints one document, in one call of run(): findings, reads and edits pile up in the fields and
// are not cleared. The text is held by reference and must outlive the object.
class DocumentLint {
public:
    DocumentLint(std::string file, const std::string& text, XML role, const LintOptions& options)
        : file_(std::move(file)), text_(text), role_(role), keepGoing_(options.keepGoing),
          installed_(options.installed.begin(), options.installed.end()),
          package_(options.package.empty() ? qel::Platform::applicationIdentifier() : options.package) {}

    std::vector<Finding> run() {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(text_.data(), text_.size());
        // The checks need a root element, so a text that does not load ends here with a single
        // finding, placed at the parser's error offset or at the start.
        if (!parsed || !doc.document_element()) {
            add(parsed ? 0 : parsed.offset, "error",
                std::string("not a well-formed XML document") + (parsed ? ": no root element" : std::string(": ") + parsed.description()) +
                    "; the SDK rejects it before reading anything",
                "not-xml");
            return findings_;
        }
        // A handle into `doc`, which is local to this method, so whatever uses root_ has to run
        // before it returns.
        root_ = doc.document_element();
        if (!root_.child("IDs"))
            add(root_.offset_debug(), "warning",
                "no IDs element under <" + std::string(root_.name()) + ">: the document sets nothing and the source kind does not advance",
                "no-ids");

        // Fills reads_, rejected_ and firstPassReads_ and leaves the SDK's globals set from this
        // document; the steps below depend on all of that.
        parse();
        // Some attributes are read twice (PackageA to E: joined, then listed); each is checked once.
        std::set<std::pair<std::ptrdiff_t, std::string>> checked;
        for (std::size_t i = 0; i < reads_.size(); ++i) {
            const Read& r = reads_[i];
            // Attributes the lint inserted itself are not in the author's text, so there is
            // nothing to say about them.
            if (inserted_.count(r.name) || !checked.insert({r.element, r.name}).second) continue;
            // reads_ comes from the last pass, which may reach further than the first. If the
            // first pass recorded 12 reads, indexes 0 to 11 are what the game gets to, and
            // findings from index 12 on are marked as past the stop.
            afterStop_ = rejected_ && i >= firstPassReads_;
            check(r);
        }
        // Cleared because the loop leaves the mark of its last read behind; checkDuplicates sets
        // it again for each entry.
        afterStop_ = false;
        checkDuplicates();
        afterStop_ = keepGoing_ && rejected_;
        // A document that stopped halfway leaves later identifiers unread, and they would look
        // empty without being so. Hence this runs after a rejection only when the parse was
        // carried on.
        if ((!rejected_ || keepGoing_) && role_ != XML::AGlobal) checkIdentifiers();
        // The sort is stable so that findings at the same position keep the order in which the
        // checks made them.
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) { return a.line != b.line ? a.line < b.line : a.column < b.column; });
        return findings_;
    }

private:
    // Runs the SDK's parser over the text and records its reads. With keepGoing it repeats the
    // parse after each rejection on a patched copy, until the document passes, a patch fails or
    // the pass limit is reached.
    void parse() {
        DocumentApplier::reset(qel::PlatformKind::Android, {});
        // Puts the SDK where it would be had the earlier documents been accepted, so an account or
        // global document can be checked alone.
        QelAdSdk::DocumentKind::xmltype = role_;
        // Shared by all passes as the starting point for listing what a rejected document had
        // already changed.
        const auto before = ConfigSnapshot::capture();
        std::string parsed = text_;
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            std::vector<Read> reads;
            // The hook holds a reference to this pass's local vector, so it is removed right after
            // the parse, before the vector is moved from or destroyed.
            IDsElementReader::onRead = [&reads](const char* name, Rule rule, std::ptrdiff_t element) { reads.push_back({name, rule, element}); };
            // A repeated pass starts from a clean state again; otherwise values set by the pass
            // before would hide what this one sets.
            if (pass > 0) {
                DocumentApplier::reset(qel::PlatformKind::Android, {});
                QelAdSdk::DocumentKind::xmltype = role_;
            }
            const auto rejection = DocumentApplier::apply(role_, parsed);
            IDsElementReader::onRead = nullptr;
            for (std::size_t i = 0; i < reads.size(); ++i) {
                // The parser saw offsets of the edited copy. They are mapped back at once, so the
                // rest of the class works with offsets of the original, and only mend converts
                // them again.
                reads[i].element = original(reads[i].element);
                reads[i].index = i;
            }
            reads_ = std::move(reads);
            if (!rejection) return;
            // Only the first rejection is where the game stops. Later ones exist because of the
            // patches and must not move that point.
            if (!rejected_) {
                firstPassReads_ = reads_.size();
                stoppedAt_ = rejection->attribute();
            }
            // Must come before mend, since both take the last entry of reads_ to be the read that
            // was rejected, and the report describes the state this pass left.
            report(*rejection, before, pass > 0);
            rejected_ = true;
            // Past the rejection, as if the attribute were there with an empty (or zero) value.
            if (!keepGoing_ || !mend(parsed, *rejection)) return;
        }
    }

    // Words the error for one rejection. The first says which values were already changed, by
    // comparing the SDK's current state with `before`; a later one only says that the document
    // would fail here too.
    void report(const QelAdSdk::ConfigError& rejection, const nlohmann::ordered_json& before, bool afterStop) {
        const auto changes = ConfigSnapshot::diff(before, ConfigSnapshot::capture());
        std::string changed;
        int listed = 0;
        for (const auto& c : changes) {
            // The source kind is not a value the document sets, so it is not counted.
            if (c.key == "/kind") continue;
            // Names at most six values, each by the last part of its key: "/a/b" gives "b". A key
            // without a slash is kept whole, because npos + 1 wraps to 0. With 9 changes the text
            // lists six and adds " and 3 more".
            if (listed++ < 6) changed += (changed.empty() ? "" : ", ") + c.key.substr(c.key.rfind('/') + 1);
        }
        if (listed > 6) changed += " and " + std::to_string(listed - 6) + " more";
        const std::string& attribute = rejection.attribute();
        // The error carries only the attribute's name. That the last read had the Count rule for
        // this very name is what separates a bad count from a missing attribute.
        const bool countRule = !reads_.empty() && reads_.back().rule == Rule::Count && reads_.back().name == attribute;
        std::string message = countRule ? "`" + attribute + "` is not a count of 0 or more (up to " +
                                              std::to_string(IDsElementReader::kMaxCount) + ")"
                                        : "required attribute `" + attribute + "` is missing";
        if (afterStop) {
            message += ": the SDK would reject the document here too, but it has already stopped at `" + stoppedAt_ + "`";
        } else {
            message += ": the SDK rejects the " + std::string(DocumentApplier::roleName(role_)) + " document here; parsing stops at `" +
                       attribute + "`";
            message += listed ? ", but " + std::to_string(listed) + " values were already changed (" + changed + ")" : ", nothing was changed";
            message += "; the source kind does not advance";
            if (keepGoing_) message += " (--keep-going reads on as if it were there: what follows is what the game never reads)";
        }
        // The finding points at the attribute's value when it is in the text, otherwise at the
        // start of the element, or at the root when nothing was read.
        const std::ptrdiff_t element = reads_.empty() ? root_.offset_debug() : reads_.back().element;
        add(valueOffset(text_, element, attribute).value_or(static_cast<std::size_t>(element)), "error", message,
            countRule ? "not-a-count" : "required-attribute");
    }

    // Edits `parsed` so that the rejection does not happen again: a missing attribute is added at the
    // end of its element's start tag, a count that is not one becomes zeros. False when it cannot.
    bool mend(std::string& parsed, const QelAdSdk::ConfigError& rejection) {
        const std::string& attribute = rejection.attribute();
        // Without a read there is no element to edit, and without a name nothing to add.
        if (reads_.empty() || attribute.empty()) return false;
        // reads_ holds original offsets, but the edit happens in the copy, which may already
        // contain insertions.
        const std::size_t element = modified(reads_.back().element);
        const bool countRule = reads_.back().rule == Rule::Count && reads_.back().name == attribute;
        if (countRule) {
            const auto at = valueOffset(parsed, static_cast<std::ptrdiff_t>(element), attribute);
            if (!at) return false;
            const std::size_t end = parsed.find_first_of("\"'", *at);
            if (end == std::string::npos) return false;
            // An empty count gets a single "0". The text grows by one byte, so the edit is
            // recorded for the offset mapping.
            if (end == *at) {
                parsed.insert(*at, "0");
                edits_.push_back({*at, 1});
            } else {
                // Same length in, same length out: "abc" becomes "000". No offset moves, so no
                // edit is recorded.
                parsed.replace(*at, end - *at, std::string(end - *at, '0'));
            }
        } else {
            std::size_t close = parsed.find('>', element);
            if (close == std::string::npos) return false;
            // In a self-closing tag the new attribute goes before the slash: <IDs a="1"/> with UR
            // missing becomes <IDs a="1" UR=""/>, an insertion of 6 bytes.
            if (close > 0 && parsed[close - 1] == '/') --close;
            const std::string added = " " + attribute + "=\"\"";
            parsed.insert(close, added);
            edits_.push_back({close, added.size()});
            // Remembered so that the checks do not complain about an empty value that the lint put
            // there.
            inserted_.insert(attribute);
        }
        return true;
    }

    // An offset of the edited text in the original one (inside an insertion: where it was inserted).
    std::ptrdiff_t original(std::ptrdiff_t offset) const {
        // Undoes the insertions newest first, because each position counts the ones made before
        // it. With 10 bytes inserted at 50, offset 75 maps to 65, 55 lies inside the insertion and
        // maps to 50, and 40 stays.
        auto off = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, offset));
        for (auto it = edits_.rbegin(); it != edits_.rend(); ++it) {
            if (off >= it->at + it->length)
                off -= it->length;
            else if (off >= it->at)
                off = it->at;
        }
        return static_cast<std::ptrdiff_t>(off);
    }
    // The other way, for an offset of the original text outside the insertions.
    std::size_t modified(std::ptrdiff_t offset) const {
        auto off = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, offset));
        // Replays the insertions oldest first, the reverse of original(): with 10 bytes inserted
        // at 50, offset 65 becomes 75. An offset exactly at an insertion moves behind it.
        for (const Edit& e : edits_)
            if (off >= e.at) off += e.length;
        return off;
    }

    // A document may hold several IDs elements, told apart by their offset. When none matches, the
    // first one is used.
    pugi::xml_node elementAt(std::ptrdiff_t offset) const {
        for (pugi::xml_node ids : root_.children("IDs"))
            if (ids.offset_debug() == offset) return ids;
        return root_.child("IDs");
    }

    // Byte offset of the attribute's value (after its quote) in the element starting at `element`.
    static std::optional<std::size_t> valueOffset(const std::string& text, std::ptrdiff_t element, const std::string& name) {
        // The search works on the raw text, since the tree is not asked for attribute positions,
        // and it ends at the first '>' after the element's start.
        const std::size_t end = text.find('>', static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, element)));
        for (std::size_t at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, element));
             (at = text.find(name, at)) != std::string::npos && at < end; at += name.size()) {
            // A match counts only after whitespace and before '=', so UR is not found inside AUR.
            // In <IDs AUR="a" UR="b"> the match at offset 6 is passed over, the one at 13 is
            // taken, and 17 is returned, the position of b.
            const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]));
            std::size_t k = at + name.size();
            while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
            if (!startsWord || k >= text.size() || text[k] != '=') continue;
            ++k;
            while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
            // `k` stands on the opening quote here, so the value begins one byte later.
            return k + 1;
        }
        return std::nullopt;
    }

    void add(std::size_t offset, std::string severity, std::string message, std::string rule) {
        // Errors are left as they are, because the rejection message already says where the SDK
        // stopped.
        if (afterStop_ && severity != "error") message += " (past `" + stoppedAt_ + "`, where the game stops reading)";
        Finding f{file_, 1, 1, std::move(severity), std::move(message), std::move(rule)};
        for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++f.line;
                f.column = 1;
            } else {
                ++f.column;
            }
        }
        findings_.push_back(std::move(f));
    }

    // `within` is an offset inside the attribute's value, which lets a finding point at one token
    // of an order. If the attribute cannot be located, the element's start is the base instead.
    void addAt(const Read& r, std::size_t within, std::string severity, std::string message, std::string rule) {
        const std::size_t base = valueOffset(text_, r.element, r.name).value_or(static_cast<std::size_t>(r.element));
        add(base + within, std::move(severity), std::move(message), std::move(rule));
    }

    // Looks in the tree of the original text, never in the patched copy. No value means the
    // attribute is absent, which the checks treat differently from an empty one.
    std::optional<std::string> valueOf(const Read& r) const {
        pugi::xml_attribute a = elementAt(r.element).attribute(r.name.c_str());
        if (!a) return std::nullopt;
        return std::string(a.value());
    }

    void check(const Read& r) {
        const std::optional<std::string> value = valueOf(r);
        // These two go first because their texts have a third outcome, keeping an earlier value,
        // which checkFlag does not know.
        if (r.name == "BackFillEnabled") return checkBackFill(r, value);
        if (r.name == "OverrideFlag") return checkOverride(r, value);
        if (!value) {
            // Absent optional attributes pass without a finding, except popup entries: the parser
            // asks for one only because the count says it exists.
            if (r.name.starts_with("NativeGameName") || r.name.starts_with("NativeURL"))
                add(static_cast<std::size_t>(r.element), "warning",
                    "`" + r.name + "` is absent though NativePopupCount covers it: its popup entry stays empty and may be the one drawn",
                    "popup-entry-missing");
            return;
        }
        if (r.rule == Rule::Flag || r.rule == Rule::FlagAbsentTrue || r.rule == Rule::RequiredFlag) checkFlag(r, *value);
        for (const auto& order : orders())
            if (r.name == order.first) checkOrder(r, *value, order.second);
        if (r.name == "UR" || r.name == "AUR" || isPromotion(r.name)) checkAddress(r, *value);
        if (r.name == "NativePopupCount") popupCount_ = *value;
        // Only collected here; checkDuplicates compares the links once all reads have been seen.
        if (r.name.starts_with("NativeURL")) popupLinks_.push_back({r, *value});
    }

    // Pairs each order attribute with its index, which serves as the placement id throughout the
    // class. The sequence of the parser's table therefore matters.
    static std::vector<std::pair<std::string, int>> orders() {
        std::vector<std::pair<std::string, int>> out;
        const auto attrs = QelAdSdk::ConfigDocumentParser::orderAttributes();
        for (std::size_t i = 0; i < attrs.size(); ++i) out.emplace_back(attrs[i].name, static_cast<int>(i));
        return out;
    }

    void checkFlag(const Read& r, const std::string& value) {
        // Words that mean "on" to a reader but hold no "t". "yes" is reported as off, while
        // "false" also reads as off and passes, because that is what it says.
        static const std::set<std::string> kOnWords = {"yes", "y", "on", "1", "enable", "enabled", "ok", "si", "oui", "ja"};
        const std::string l = lower(value);
        const bool on = hasEither(value, 't', 'T');
        // Two opposite traps. "enabled" has no "t" and stays off; "inactive" has one and switches
        // the flag on. The prefix "don" covers texts such as "don't".
        if (!on && kOnWords.count(l))
            addAt(r, 0, "warning",
                  "`" + r.name + "=\"" + value + "\"` reads as off: a flag is on only when its text holds a \"t\" or \"T\" (write \"true\")",
                  "flag-sets-nothing");
        else if (on && (l.starts_with("no") || l == "off" || l.starts_with("don") || l.starts_with("inactiv")))
            addAt(r, 0, "warning",
                  "`" + r.name + "=\"" + value + "\"` reads as on, the opposite of what it says: any \"t\" or \"T\" switches a flag on "
                  "(write \"false\")",
                  "flag-reads-opposite");
    }

    // The text has three outcomes: a "t" means on, otherwise an "n" means off, otherwise the
    // result depends on the document's role. "not" holds both letters and is on, "none" is off,
    // and "false" is neither.
    void checkBackFill(const Read& r, const std::optional<std::string>& value) {
        if (!value) return;  // the rejection says it
        const bool on = hasEither(*value, 't', 'T');
        const bool off = !on && hasEither(*value, 'n', 'N');
        const std::string l = lower(*value);
        if (on && l.starts_with("no"))
            addAt(r, 0, "warning", "`BackFillEnabled=\"" + *value + "\"` switches cross-promotion on: it holds a \"t\" (write \"no\" to switch it off)",
                  "flag-reads-opposite");
        else if (!on && !off && role_ == XML::Global)
            addAt(r, 0, "warning",
                  "`BackFillEnabled=\"" + *value + "\"` in a global document switches nothing off: it keeps cross-promotion on when the account "
                  "document switched it on (only a text with \"n\" or \"N\", such as \"no\", switches it off)",
                  "backfill-keeps-on");
        else if (!on && !off && !value->empty())
            addAt(r, 0, "warning",
                  "`BackFillEnabled=\"" + *value + "\"` holds neither \"t\" nor \"n\": it reads as off here, and in a global document it would keep "
                  "cross-promotion as it was (write \"no\")",
                  "flag-sets-nothing");
    }

    // "yes" holds neither letter and is reported, since the flag silently keeps its value. An
    // absent or empty text also changes nothing but is not reported.
    void checkOverride(const Read& r, const std::optional<std::string>& value) {
        if (!value || value->empty()) return;
        if (!hasEither(*value, 't', 'T') && !hasEither(*value, 'f', 'F'))
            addAt(r, 0, "warning", "`OverrideFlag=\"" + *value + "\"` holds neither \"t\" nor \"f\": the flag keeps its previous value",
                  "flag-sets-nothing");
    }

    // The flag that makes placement `mpId` walk a fixed cycle instead of its order, when it is on.
    static const char* rotatingFlag(int mpId) {
        // Reads the SDK's globals, so the answer reflects this document's flags, or the defaults
        // where it sets none. The first three placements share one flag, and ids above 4 have no
        // round robin.
        if (mpId <= 2 && HalvornAds::Ad_RoundRobin) return "AD_RoundRobin";
        if (mpId == 3 && HalvornAds::BannerAd_RoundRobin) return "AD_BannerRoundRobin";
        if (mpId == 4 && HalvornAds::VideoAd_RoundRobin) return "AD_VideoRoundRobin";
        return nullptr;
    }

    // The networks placement `mpId`'s cycle offers while its round robin is on.
    static std::vector<std::string> cycleOf(int mpId) {
        std::vector<std::string> out;
        if (mpId <= 2) {
            // The interstitial cycle can hold slots without a network, which are left out. Ids
            // above 4 give an empty list.
            for (const auto& slot : InterstitialWalk::cycle(static_cast<AdsMainManagerController::AdType>(mpId)))
                if (slot) out.emplace_back(PlacementTrace::token(*slot));
        } else if (mpId == 3) {
            for (AdNetwork n : BannerRotation::kRotation) out.emplace_back(PlacementTrace::token(n));
        } else if (mpId == 4) {
            for (AdNetwork n : RewardedCascade::cascadeOrder()) out.emplace_back(PlacementTrace::token(n));
        }
        return out;
    }

    static std::string joinedList(const std::vector<std::string>& v) {
        std::string out;
        for (const auto& t : v) out += (out.empty() ? "" : ", ") + t;
        return out;
    }

    // Checks one placement's order token by token, splitting it at commas without trimming.
    void checkOrder(const Read& r, const std::string& value, int mpId) {
        const Kind kind = kindOf(mpId);
        const std::set<std::string> known = recognised(kind);
        const std::string placement = ConfigSnapshot::placementName(mpId);
        // With round robin on, mistakes in the order have no effect, so this one finding replaces
        // the token checks.
        if (const char* flag = rotatingFlag(mpId)) {
            addAt(r, 0, "warning",
                  "`" + std::string(flag) + "` is on: the " + placement + " placement walks the round-robin cycle (" +
                      joinedList(cycleOf(mpId)) + ") and never reads this order",
                  "order-not-used");
            return;
        }
        std::vector<std::pair<std::size_t, std::string>> tokens;  // offset in the value, token
        // Keeps the offset of each token so that a finding can point at it: "admob,,fb" gives 0
        // "admob", 6 "" and 7 "fb". An empty value gives one empty token, reported at position 0.
        for (std::size_t from = 0;;) {
            const std::size_t comma = value.find(',', from);
            tokens.emplace_back(from, value.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        for (std::size_t position = 0; position < tokens.size(); ++position) {
            const auto& [from, token] = tokens[position];
            if (token.empty()) {
                addAt(r, from, "warning",
                      "empty token at position " + std::to_string(position) + " of the " + placement +
                          " order: nothing is offered there (a stray comma?)",
                      "empty-token");
            } else if (!known.count(token)) {
                // Three causes are tried from the most specific to the least: a known token with
                // blanks around it (" fb"), a real network without this ad format, and a name that
                // matches nothing. A token of blanks only trims to nothing and ends up in the last
                // group.
                const std::size_t b = token.find_first_not_of(" \t");
                const std::size_t e = token.find_last_not_of(" \t");
                const std::string trimmed = b == std::string::npos ? "" : token.substr(b, e - b + 1);
                if (trimmed != token && known.count(trimmed))
                    addAt(r, from, "warning",
                          "\"" + token + "\" is not \"" + trimmed + "\": the order is split at commas with nothing trimmed, so " +
                              trimmed + " is never offered for the " + placement + " placement",
                          "space-in-token");
                else if (networkTokens().count(token))
                    addAt(r, from, "warning",
                          "\"" + token + "\" has no " + kindWord(kind) + " the " + placement + " placement can offer (those that have: " +
                              joined(known) + "): its position is skipped",
                          "no-such-format");
                else
                    addAt(r, from, "warning",
                          "\"" + token + "\" names no network (the " + placement + " placement knows " + joined(known) +
                              "): its position is skipped",
                          "unknown-network");
            } else if (token == "startapp" && kind == Kind::Interstitial) {
                // For "admob,startapp,fb" this collects "fb", the part of the order the walk
                // cannot reach.
                std::vector<std::string> after;
                for (std::size_t k = position + 1; k < tokens.size(); ++k) after.push_back(tokens[k].second);
                const std::string unreachable = after.empty() ? "" : "; " + joinedList(after) + " after it " +
                                                                       (after.size() == 1 ? "is" : "are") + " never offered";
                // In the splash placement a StartApp splash ad is in its place, so it earns only a
                // note, and only when other networks follow it. In the other interstitial
                // placements it is a warning even as the last token.
                if (mpId == 8) {
                    if (!after.empty())
                        addAt(r, from, "note",
                              "\"startapp\" shows StartApp's splash ad and ends the splash walk whether it fills or not" + unreachable,
                              "ends-the-walk");
                } else {
                    addAt(r, from, "warning",
                          "\"startapp\" in the " + placement +
                              " order shows StartApp's splash ad, not an interstitial, and counts as shown whether it fills or not: "
                              "the walk ends here" + unreachable + ", and the in-house fallback is never reached",
                          "ends-the-walk");
                }
            }
        }
    }

    // The names of all networks whatever formats they have, built once. Compared with
    // recognised(), it shows whether a token is a real network in the wrong placement.
    static const std::set<std::string>& networkTokens() {
        static const std::set<std::string> tokens = [] {
            std::set<std::string> t;
            for (int n = 0; n <= static_cast<int>(AdNetwork::AppLovin); ++n) t.emplace(PlacementTrace::token(static_cast<AdNetwork>(n)));
            return t;
        }();
        return tokens;
    }

    static const char* kindWord(Kind kind) {
        switch (kind) {
            case Kind::Interstitial: return "interstitial";
            case Kind::Banner: return "banner";
            case Kind::Rewarded: return "rewarded video";
            case Kind::Native: return "native ad";
        }
        return "";
    }

    static std::string joined(const std::set<std::string>& s) {
        std::string out;
        for (const auto& t : s) out += (out.empty() ? "" : ", ") + t;
        return out;
    }

    void checkAddress(const Read& r, const std::string& value) {
        // An empty document address means a launch step that does not happen, so it is reported.
        // An empty promotion entry is passed over in silence.
        if (value.empty()) {
            if (r.name == "UR" || r.name == "AUR")
                addAt(r, 0, "warning", "`" + r.name + "` is empty: the launch fetches no " +
                                           std::string(r.name == "UR" ? "global" : "account") + " document",
                      "address-scheme");
            return;
        }
        if (!qel::HttpPolicy::isRemoteUrl(value)) {
            addAt(r, 0, "warning", "`" + r.name + "` \"" + value + "\" is not an http or https address: the SDK refuses to fetch it",
                  "address-scheme");
            return;
        }
        // The two document addresses need no more than the scheme test; only promotion entries
        // stand for an app.
        if (!isPromotion(r.name)) return;
        // Uses the SDK's own derivation, so the comparisons below work on the same package name as
        // the game.
        const QelAdSdk::Text package = HalvornAds::GetProductName(value);
        if (!package || package->empty()) {
            addAt(r, 0, "warning",
                  "no package name can be derived from `" + r.name + "` \"" + value +
                      "\" (the file name before its extension): it is never left out for an installed app, and no icon is cached for it",
                  "no-package-name");
            return;
        }
        // isPromotion has let through just three name forms, so whatever is left here is a
        // full-screen entry.
        const char* list = r.name.starts_with("Package") ? "icon" : r.name.starts_with("GICONUR") ? "GIF" : "full-screen";
        // Stored before the tests below, so an entry that promotes this game or an installed app
        // still takes part in the duplicate check.
        packages_[list].push_back({r, *package});
        // The game itself comes first: if it is also among the installed apps, only this finding
        // is made.
        if (*package == package_)
            addAt(r, 0, "warning",
                  "`" + r.name + "` promotes " + *package + ", this very game, in the " + list +
                      " list: on Android it is left out as installed and its slot goes to another app; elsewhere players are "
                      "offered the game they are playing",
                  "promotes-itself");
        else if (installed_.count(*package))
            addAt(r, 0, "warning",
                  "`" + r.name + "` promotes " + *package + ", which the players have installed (--installed): on Android it is "
                      "left out, so the " + list + " list is one app shorter",
                  "promotes-installed");
    }

    // Needs the lists gathered by the check() calls, so it runs after them.
    void checkDuplicates() {
        for (const auto& [list, entries] : packages_) {
            // A fresh map for each list: the same package once among the icons and once among the
            // GIFs is no duplicate.
            std::map<std::string, std::string> seen;
            for (const auto& [read, package] : entries) {
                // emplace keeps the first entry, so a third occurrence is also compared with the
                // first attribute, not the second.
                auto [it, fresh] = seen.emplace(package, read.name);
                afterStop_ = rejected_ && read.index >= firstPassReads_;
                if (!fresh)
                    addAt(read, 0, "warning",
                          "package " + package + " is in the " + std::string(list) + " list twice (`" + it->second + "` and `" + read.name +
                              "`): it is promoted twice and pushes another app out",
                          "duplicate-package");
            }
        }
        std::map<std::string, std::string> links;
        for (const auto& [read, link] : popupLinks_) {
            // The popup list is not filtered by the installed apps.
            afterStop_ = rejected_ && read.index >= firstPassReads_;
            // A popup link is compared as it stands, without deriving a package name from it as
            // for the promotion addresses.
            if (link == package_)
                addAt(read, 0, "warning", "`" + read.name + "` makes the new-game popup promote " + link + ", this very game", "promotes-itself");
            else if (installed_.count(link))
                addAt(read, 0, "warning",
                      "`" + read.name + "` makes the new-game popup promote " + link +
                          ", which the players have installed (--installed): the popup is not filtered by the installed apps",
                      "promotes-installed");
            // Several empty links are not duplicates of one another.
            if (link.empty()) continue;
            auto [it, fresh] = links.emplace(link, read.name);
            afterStop_ = rejected_ && read.index >= firstPassReads_;
            if (!fresh)
                addAt(read, 0, "warning", "package " + link + " is in the popup list twice (`" + it->second + "` and `" + read.name + "`)",
                      "duplicate-package");
        }
    }

    // Looks for networks that a placement will try although their identifiers are empty. It starts
    // from the SDK's state after the parse, not from the attributes, so default orders are covered
    // as well.
    void checkIdentifiers() {
        const auto attrs = QelAdSdk::ConfigDocumentParser::orderAttributes();
        const pugi::xml_node ids = root_.child("IDs");
        for (std::size_t mp = 0; mp < attrs.size(); ++mp) {
            const Kind kind = kindOf(static_cast<int>(mp));
            // The networks the walk can reach: the cycle while round robin is on; else the order up to a
            // token that ends the walk, and of a native order only its first network.
            std::set<std::string> named;
            const bool rotating = rotatingFlag(static_cast<int>(mp)) != nullptr;
            if (rotating) {
                for (const auto& t : cycleOf(static_cast<int>(mp))) named.insert(t);
            } else {
                for (int pos = 0;; ++pos) {
                    std::string t = NetworkOrder::at(static_cast<int>(mp), pos);
                    // NetworkOrder marks the end of an order with this text, which is the loop's
                    // only exit for an order without special cases.
                    if (t == "no_namefound") break;
                    if (kind == Kind::Native && pos > 0) break;
                    // Inserted before the StartApp test, because that network itself is still
                    // loaded: "admob,startapp,fb" yields admob and startapp but not fb. Being a
                    // set, it also gives one finding for a network named twice.
                    named.insert(t);
                    if (t == "startapp" && kind == Kind::Interstitial) break;
                }
            }
            for (const auto& token : named) {
                for (const auto& need : identifiersFor(kind, token)) {
                    // A field can be unset or set to an empty text, and either one counts as
                    // missing here.
                    if (need.field->has_value() && !need.field->value().empty()) continue;
                    // Missing, not empty: the rejection says so already.
                    if (inserted_.count(need.attribute)) continue;
                    // Not a read the parser made, only a carrier of name and element so that addAt
                    // can find the order's position.
                    const Read at{attrs[mp].name, Rule::Text, ids.offset_debug()};
                    const bool orderPresent = static_cast<bool>(ids.attribute(attrs[mp].name));
                    const std::string message = "the " + std::string(ConfigSnapshot::placementName(static_cast<int>(mp))) +
                                                (rotating ? " placement's round-robin cycle offers \"" : " order names \"") + token + "\" but `" +
                                                need.attribute + "` is empty: every load of that network fails with \"Invalid ad unit\"";
                    // The finding goes where the author can act: on the order attribute if the
                    // document has one, otherwise on the element, because a cycle or a default
                    // order has no text of its own to point at.
                    if (rotating)
                        add(static_cast<std::size_t>(ids.offset_debug()), "warning", message, "empty-identifier");
                    else if (orderPresent)
                        addAt(at, 0, "warning", message, "empty-identifier");
                    else
                        add(static_cast<std::size_t>(ids.offset_debug()), "warning", message + " (default order)", "empty-identifier");
                }
            }
        }
    }

    // One insertion made by mend. Its position already counts the insertions before it, so the
    // list has to keep the order in which they were made.
    struct Edit {
        std::size_t at;      // in the edited text
        std::size_t length;  // bytes inserted there
    };
    // Each pass repairs one rejection, so this also bounds how many rejections a single document
    // can report.
    static constexpr int kMaxPasses = 200;

    std::string file_;
    const std::string& text_;
    XML role_;
    bool keepGoing_;
    std::set<std::string> installed_;
    std::string package_;
    // Belongs to the tree of the original text; the patched copy is never loaded into it.
    pugi::xml_node root_;
    // The reads of the latest pass only, since each pass replaces the list.
    std::vector<Read> reads_;
    bool rejected_ = false;
    std::size_t firstPassReads_ = 0;  // reads the game makes before it stops
    std::string stoppedAt_;
    // Consulted by add(), so it has to be set before a check runs, not after.
    bool afterStop_ = false;
    std::vector<Edit> edits_;
    std::set<std::string> inserted_;
    std::vector<Finding> findings_;
    std::optional<std::string> popupCount_;
    std::vector<std::pair<Read, std::string>> popupLinks_;
    // Keyed by the list's name as the messages print it: icon, GIF or full-screen.
    std::map<std::string, std::vector<std::pair<Read, std::string>>> packages_;
};

}  // namespace

// A new object for each call keeps findings apart, but the parse resets and refills the SDK's
// globals, so two calls must not overlap.
std::vector<Finding> Linter::lint(const std::string& file, const std::string& text, XML role, const LintOptions& options) {
    return DocumentLint(file, text, role, options).run();
}

// Lints the documents in the order given and writes the findings only after the last one.
int Linter::run(const std::vector<std::string>& documents, const std::string& passPhrase, const std::string& as,
                const LintOptions& options, std::ostream& out, std::ostream& err) {
    constexpr XML kRoles[] = {XML::Local, XML::AGlobal, XML::Global};
    std::vector<Finding> all;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        // Without `as`, the position decides the role: first local, then account, then global.
        // With it, all documents get the same role, and a text other than "local" or "account"
        // means global.
        XML role = as.empty() ? kRoles[i] : as == "local" ? XML::Local : as == "account" ? XML::AGlobal : XML::Global;
        DocumentFile doc;
        try {
            doc = DocumentFile::read(documents[i], passPhrase);
        } catch (const std::exception& e) {
            err << "qel-ads: " << validUtf8(e.what()) << "\n";
            // Returns before anything is printed, so findings of the documents already linted are
            // dropped.
            return 2;
        }
        auto found = lint(doc.path, doc.text, role, options);
        all.insert(all.end(), found.begin(), found.end());
    }
    if (options.json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& f : all)
            list.push_back({{"file", f.file}, {"line", f.line}, {"column", f.column}, {"severity", f.severity}, {"message", f.message}, {"rule", f.rule}});
        out << dumpJson(list) << "\n";
    } else {
        // Messages quote attribute values as they are in the document, so the bytes are made valid
        // UTF-8 before printing.
        for (const auto& f : all) out << validUtf8(f.text()) << "\n";
    }
    std::map<std::string, int> count;
    for (const auto& f : all) ++count[f.severity];
    // Looking up a severity that did not occur inserts a zero, so the summary prints "0 errors"
    // without a special case.
    auto n = [&](const char* severity, const char* one, const char* many) {
        const int k = count[severity];
        return std::to_string(k) + " " + (k == 1 ? one : many);
    };
    // The summary goes to `err`, which leaves `out` with nothing but the findings and keeps the
    // JSON parseable.
    err << "qel-ads lint: " << documents.size() << (documents.size() == 1 ? " document, " : " documents, ") << n("error", "error", "errors")
        << ", " << n("warning", "warning", "warnings") << ", " << n("note", "note", "notes") << "\n";
    // An error gives 1 whatever the options say. Warnings give 1 unless warningsOk is set, so
    // three warnings with that option give 0, and notes never change the result.
    if (count["error"] > 0) return 1;
    return count["warning"] > 0 && !options.warningsOk ? 1 : 0;
}

}  // namespace adstool
