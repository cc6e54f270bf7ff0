/*
 * Reads the SDK's static configuration fields into one JSON object and compares two such objects.
 * capture expands the SDK's field-list macros, so values are keyed by their field names; the
 * overloads of Fields::put sort them by type, and placements adds the order or cycle of each
 * placement. The statics hold just the present state, so a caller that wants to see the effect of
 * a document captures before and after applying it and passes both to diff.
 */
#include "app/ads/ConfigSnapshot.h"

#include <map>
#include <string_view>

#include "mediation/BannerRotation.h"
#include "mediation/InterstitialWalk.h"
#include "mediation/NetworkOrder.h"
#include "mediation/PlacementTrace.h"
#include "mediation/RewardedCascade.h"
#include "sdk/AGameUtils.h"
#include "sdk/AdIDs.h"
#include "sdk/ConfigDocumentParser.h"
#include "sdk/DocumentKind.h"
#include "sdk/HalvornAds.h"

namespace adstool {

using nlohmann::json;
using nlohmann::ordered_json;
using QelAdSdk::AdIDs;
using QelAdSdk::HalvornAds;

namespace {

// Indexed by placement id, which placements() takes from the position in the parser's
// orderAttributes. The two lists must keep the same order, and a further attribute needs a name
// here.
constexpr const char* kPlacements[] = {"selection", "gameplay", "exit", "banner", "rewarded",
                                       "native loading", "native splash", "native panel", "splash"};

// The network an identifier belongs to, by its field name.
std::string networkOf(std::string_view field) {
    if (field.starts_with("Admob")) return "admob";
    // Has to come before the test for the FB prefix, which would match this field too.
    if (field == "FBAnalyticID") return "facebook analytics";
    if (field.starts_with("FB")) return "fb";
    if (field.starts_with("Unity")) return "unityad";
    if (field.starts_with("Chart")) return "chartboost";
    if (field.starts_with("StartApp")) return "startapp";
    if (field.starts_with("IronSource")) return "ironsource";
    if (field.starts_with("AppLovin")) return "applovin";
    return "other";
}

// An unset text becomes JSON null and not an empty string, so diff can tell the two apart.
ordered_json value(const QelAdSdk::Text& t) { return t ? ordered_json(*t) : ordered_json(nullptr); }

// Fields of HalvornAds by type: flags, texts, lists; the document and the store themselves are not values.
struct Fields {
    ordered_json flags = ordered_json::object();
    ordered_json texts = ordered_json::object();
    ordered_json lists = ordered_json::object();

    void put(const char* n, bool v) { flags[n] = v; }
    void put(const char* n, int v) { texts[n] = v; }
    void put(const char* n, const std::string& v) { texts[n] = v; }
    void put(const char* n, const QelAdSdk::Text& v) {
        // The decrypted document itself is not part of the configuration.
        if (std::string_view(n) != "dataObj") texts[n] = value(v);
    }
    void put(const char* n, const QelAdSdk::PackageArray& v) {
        ordered_json a = ordered_json::array();
        for (const auto& t : v) a.push_back(value(t));
        lists[n] = a;
    }
    void put(const char* n, const QelAdSdk::TextList& v) { lists[n] = v; }
    void put(const char* n, const QelAdSdk::PopupList& v) {
        ordered_json a = ordered_json::array();
        for (const auto& t : v) a.push_back(value(t));
        lists[n] = a;
    }
    // Takes the types that have no overload above and drops them. As an exact match it wins over a
    // conversion, so a field of type long would be missing from the snapshot, not stored as an
    // int.
    template <class T>
    void put(const char*, const T&) {}
};

// Asks for one position after another until the end marker no_namefound comes back; the loop has
// no other way out.
std::vector<std::string> order(int mpId) {
    std::vector<std::string> tokens;
    for (int pos = 0;; ++pos) {
        std::string t = NetworkOrder::at(mpId, pos);
        if (t == "no_namefound") break;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

ordered_json placements() {
    using AdType = AdsMainManagerController::AdType;
    ordered_json list = ordered_json::array();
    const auto attributes = QelAdSdk::ConfigDocumentParser::orderAttributes();
    for (int mp = 0; mp < static_cast<int>(attributes.size()); ++mp) {
        ordered_json p;
        p["id"] = mp;
        p["placement"] = kPlacements[mp];
        p["attribute"] = attributes[static_cast<std::size_t>(mp)].name;
        p["order"] = order(mp);
        std::string mode = "order";
        ordered_json cycle = ordered_json::array();
        // One flag switches ids 0 to 2, another id 3 and a third id 4; ids from 5 up stay in mode
        // order. An empty slot in the cycle is kept as null, so the positions of the others stay
        // true.
        if (mp <= 2 && HalvornAds::Ad_RoundRobin) {
            mode = "round robin";
            for (const auto& slot : InterstitialWalk::cycle(static_cast<AdType>(mp)))
                cycle.push_back(slot ? ordered_json(PlacementTrace::token(*slot)) : ordered_json(nullptr));
        } else if (mp == 3 && HalvornAds::BannerAd_RoundRobin) {
            mode = "round robin";
            for (AdNetwork n : BannerRotation::kRotation) cycle.push_back(PlacementTrace::token(n));
        } else if (mp == 4 && HalvornAds::VideoAd_RoundRobin) {
            mode = "round robin";
            for (AdNetwork n : RewardedCascade::cascadeOrder()) cycle.push_back(PlacementTrace::token(n));
        }
        p["mode"] = mode;
        // Present only in round robin mode, so a reader has to look at mode before taking cycle.
        // The order is listed in both modes.
        if (mode != "order") p["cycle"] = cycle;
        // This is the first entry of the order, asked for directly; with an empty order it holds
        // the end marker.
        if (mp >= 5 && mp <= 7) p["native_priority"] = NetworkOrder::at(mp, 0);
        list.push_back(p);
    }
    return list;
}

}  // namespace

// An id outside 0 to 8 gives an empty string, not a null pointer.
const char* ConfigSnapshot::placementName(int mpId) { return mpId >= 0 && mpId < 9 ? kPlacements[mpId] : ""; }

std::string ConfigSnapshot::kindName() {
    switch (QelAdSdk::DocumentKind::xmltype) {
        case QelAdSdk::XML::Local: return "Local";
        case QelAdSdk::XML::AGlobal: return "AGlobal";
        case QelAdSdk::XML::Global: return "Global";
    }
    return "";
}

ordered_json ConfigSnapshot::capture() {
    ordered_json j;
    j["kind"] = kindName();
    ordered_json ids = ordered_json::object();
// The field name serves as both the key and the member to read, so a field added to the SDK's list
// shows up here by itself. A network's object comes into being with its first identifier.
#define QEL_SNAPSHOT_ID(name) ids[networkOf(#name)][#name] = value(AdIDs::name);
    QEL_ADIDS_TEXT_FIELDS(QEL_SNAPSHOT_ID)
#undef QEL_SNAPSHOT_ID
    j["identifiers"] = ids;

    Fields f;
// The declared type of each field picks the put overload and with it the group the value lands in.
#define QEL_SNAPSHOT_FIELD(type, name, init) f.put(#name, HalvornAds::name);
    QEL_HALVORNADS_FIELDS(QEL_SNAPSHOT_FIELD)
#undef QEL_SNAPSHOT_FIELD
    f.texts["AdDelayValue"] = AdIDs::AdDelayValue;
    f.texts["NativePopupCount"] = AdIDs::NativePopupCount;
    f.texts["LocalNativePopupCount"] = AdIDs::LocalNativePopupCount;
#define QEL_SNAPSHOT_POPUP(name) f.texts[#name] = value(AdIDs::name);
    QEL_ADIDS_POPUP_FIELDS(QEL_SNAPSHOT_POPUP)
#undef QEL_SNAPSHOT_POPUP
    f.texts["MORE_APPS_DN"] = AGameUtils::MORE_APPS_DN;
    f.texts["FLURRY_ID"] = AGameUtils::FLURRY_ID;
    j["flags"] = f.flags;
    j["texts"] = f.texts;
    j["placements"] = placements();
    j["lists"] = f.lists;
    return j;
}

// Flattens both sides to JSON pointers with plain values, so a nested change comes out as one key.
// Lists compare by index: dropping the first of a, b, c gives changes at /0 and /1 and a removal
// at /2. An empty list flattens to null at its own path, so filling it with one entry yields two
// changes.
std::vector<Change> ConfigSnapshot::diff(const ordered_json& before, const ordered_json& after) {
    // Copying into json sorts the keys, and with them the changes. contains and the index operator
    // take the whole pointer text as one literal key.
    const json a = json(before).flatten();
    const json b = json(after).flatten();
    std::vector<Change> out;
    for (const auto& [key, v] : b.items()) {
        if (!a.contains(key))
            out.push_back({key, nullptr, v});
        else if (a[key] != v)
            out.push_back({key, a[key], v});
    }
    // A second pass for keys that only the earlier snapshot has; they follow all other changes.
    for (const auto& [key, v] : a.items())
        if (!b.contains(key)) out.push_back({key, v, nullptr});
    return out;
}

}  // namespace adstool
