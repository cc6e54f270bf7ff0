/*
 * Turns timeline events into short state texts, and those into the lines of a panel. hear() runs
 * for the events of the global timeline from construction until the destructor removes the sink,
 * whether or not the panel is open, so opening it shows what happened before. lines() joins that
 * record with the mediation code's current switches and counters, read afresh at each call, and
 * paint() draws the result only while the panel is open.
 */
#include "app/Inspector.h"

#include <algorithm>
#include <cstdio>

#include "app/AdOverlay.h"
#include "app/DrawList.h"
#include "mediation/AdsMainManagerController.h"
#include "platform/engine/Timeline.h"
#include "sdk/DocumentKind.h"
#include "sdk/HalvornAds.h"

namespace app {

namespace {

// hear() drops entries from the front beyond this count, so the newest decisions stay.
constexpr std::size_t kDecisions = 8;

// The index is the placement id, 0 to 8; another id, which a configuration may hold, gives "?"
// instead of reading past the table.
const char* placementName(int mp) {
    static const char* names[] = {"selection", "gameplay", "exit", "banner", "video", "native", "native 2", "native 3", "splash"};
    return mp >= 0 && mp < 9 ? names[mp] : "?";
}

std::string onOff(bool b) { return b ? "on" : "off"; }

// Padded to seven characters so that decisions line up: 12.5 gives two spaces and "12.50 s". Times
// from 10000 s on grow wider.
std::string clock(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.2f s", t);
    return buf;
}

}  // namespace

Inspector::Inspector() {
    // The sink captures this object's address, so the object must stay where it is until the
    // destructor has removed the sink.
    sink_ = qel::Timeline::global().addSink([this](const qel::TimelineEvent& e) { hear(e); });
}

Inspector::~Inspector() { qel::Timeline::global().removeSink(sink_); }

void Inspector::hear(const qel::TimelineEvent& e) {
    if (e.kind == "ad") {
        const std::string network = e.str("network"), format = e.str("format"), op = e.str("op");
        // lines() splits the key at its first space, so a network token must hold no space itself.
        const std::string key = network + " " + format;
        // Only the latest state of a pair is kept, and an op not named here leaves it as it was.
        // "closed" and "destroy" are stored under their own names.
        if (op == "loaded") readiness_[key] = "ready";
        else if (op == "failed") readiness_[key] = "failed: " + e.str("error");
        else if (op == "load") readiness_[key] = "loading";
        else if (op == "show" || op == "closed" || op == "destroy") readiness_[key] = op == "show" ? "shown" : op;
        if (op == "show" || op == "failed") {
            std::string d = clock(e.at.t) + "  " + AdOverlay::networkName(network) + " " + format + " " + op;
            if (op == "failed") d += " (" + e.str("error") + ")";
            // Before the manager exists there is no walk to report, and the decision is listed
            // without it. The counters are those at the moment of the event, not at painting.
            if (const auto* m = AdsMainManagerController::instance)
                d += "  [walk step " + std::to_string(m->count_Network) + ", fallback stage " + std::to_string(m->lastattempt) + "]";
            decisions_.push_back(std::move(d));
        }
    } else if (e.kind == "log") {
        // Fallback steps are known only by their log text, so a change to those messages would
        // make them vanish from the panel.
        const std::string text = e.str("text");
        if (text.find("fullscreen AD") != std::string::npos || text.find("inhouse") != std::string::npos)
            decisions_.push_back(clock(e.at.t) + "  fallback: " + text);
    } else if (e.kind == "http") {
        const std::string url = e.str("url");
        // The whole address must match; a request to any other address leaves the documents'
        // record alone.
        const std::string kind = url == QelAdSdk::HalvornAds::AUR ? "account" : url == QelAdSdk::HalvornAds::GUR ? "global" : "";
        if (!kind.empty()) {
            const std::string err = e.str("error");
            documents_[kind] = err.empty() ? "fetched" : "failed (" + err + ")";
        }
    }
    while (decisions_.size() > kDecisions) decisions_.pop_front();
}

std::vector<std::string> Inspector::lines() const {
    using QelAdSdk::HalvornAds;
    std::vector<std::string> out;
    // The kind advances past the local and the account documents as each is parsed.
    const QelAdSdk::XML next = QelAdSdk::DocumentKind::xmltype;
    const auto global = documents_.find("global");
    // With the next kind past both Local and AGlobal, the source is "global" if that document was
    // fetched, else "account". A failed global fetch therefore reads as "account".
    const char* source = next == QelAdSdk::XML::Local || next == QelAdSdk::XML::AGlobal ? "local"
                         : global != documents_.end() && global->second == "fetched" ? "global"
                                                                                      : "account";
    std::string docs;
    for (const auto& [k, v] : documents_) docs += "   " + k + " document " + v;
    out.push_back(std::string("Configuration: source ") + source + docs);
    out.push_back("Round robin: interstitial " + onOff(HalvornAds::Ad_RoundRobin) + ", banner " + onOff(HalvornAds::BannerAd_RoundRobin) +
                  ", video " + onOff(HalvornAds::VideoAd_RoundRobin) + "   AdmobFill " + onOff(HalvornAds::AdmobFill) +
                  "   StartApp " + (HalvornAds::AD_DisableStartApp ? "disabled" : "enabled"));
    out.push_back("Flags: full-screen home " + onOff(HalvornAds::AD_FullScreenHomeFlag) + ", native popup " +
                  onOff(HalvornAds::AD_NativePopupFlag) + ", native local " + onOff(HalvornAds::NativeLocalFlag) + ", override " +
                  onOff(HalvornAds::OverrideFlag) + ", backfill " + onOff(HalvornAds::isBackFilledEnabled) + ", daily reward " +
                  onOff(HalvornAds::AD_DailyRewardFlag));
    if (const auto* m = AdsMainManagerController::instance) {
        out.push_back("Manager: interstitial cycle " + std::to_string(m->count_Network) + " of " + std::to_string(m->total_AdNetwork) +
                      ", attempts " + std::to_string(m->max_attempt) + "/" + std::to_string(m->total_attempt) + ", in-house stage " +
                      std::to_string(m->lastattempt) + " (" + std::to_string(m->countlastattempt) + "/" +
                      std::to_string(m->lasttotalattempt) + "), banner turn " + std::to_string(m->ban_attempt));
    } else {
        out.push_back("Manager: not created yet");
    }
    // Keyed by placement id, so placements come out in ascending order whatever order the
    // configuration lists them in.
    std::map<int, std::vector<std::pair<int, std::string>>> orders;
    for (const auto& n : HalvornAds::ni.idnetowrk.adnetwork) orders[n.mp_id].emplace_back(n.netowrk_adorder, n.network_adname);
    for (auto& [mp, list] : orders) {
        // Stable, so networks with the same order number stay as the configuration lists them.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string line = "Placement " + std::to_string(mp) + " (" + placementName(mp) + "):";
        for (const auto& [pos, token] : list) line += " " + token;
        out.push_back(line);
    }
    // One line per network: its formats and how each stands.
    std::map<std::string, std::string> byNetwork;
    for (const auto& [key, state] : readiness_) {
        const std::size_t space = key.find(' ');
        // "admob banner" and "admob interstitial" both land in the line for "admob", giving for
        // example "banner ready, interstitial loading".
        std::string& line = byNetwork[key.substr(0, space)];
        line += (line.empty() ? "" : ", ") + key.substr(space + 1) + " " + state;
    }
    for (const auto& [network, line] : byNetwork) out.push_back(AdOverlay::networkName(network) + ": " + line);
    out.push_back("Last decisions:");
    for (const std::string& d : decisions_) out.push_back("  " + d);
    return out;
}

void Inspector::paint(DrawList& out, float w, float h, const TextFn& text) {
    if (!open_) return;
    // Sizes are laid out for a height of 720 and scaled from there: at 1080 the factor is 1.5 and
    // a 17-unit line becomes 25.5.
    const float s = h / 720.0f;
    // Below the frame-rate readout, which shows with it at the top left.
    const qel::Rect panel{20 * s, 44 * s, w - 40 * s, h - 56 * s};
    out.fill(panel, {0.02f, 0.03f, 0.06f, 0.88f});
    text(out, "Inspector (F2 closes)", 26 * s, {panel.x + 16 * s, panel.y + 8 * s, panel.width, 34 * s}, qel::TextAnchor::MiddleLeft,
         {1, 0.85f, 0.3f, 1});
    float y = panel.y + 48 * s;
    const float line = 17 * s;
    for (const std::string& l : lines()) {
        // Stops at the first line whose box would cross the panel's bottom. At height 720 the
        // lines start at 92, step by 22.95 and must end by 708, so 26 fit and later ones are not
        // drawn.
        if (y + line * 1.3f > panel.y + panel.height) break;
        text(out, l, line, {panel.x + 16 * s, y, panel.width - 32 * s, line * 1.3f}, qel::TextAnchor::UpperLeft, qel::Color::white());
        y += line * 1.35f;
    }
}

}  // namespace app
