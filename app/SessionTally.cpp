/*
 * Builds a run's summary from two live sources: timeline events, which give network, panel, level
 * and failed-action counts, and placement callbacks, which tell which network or fallback stage
 * answered a request. The two meet for splash ads, where a show event marks the network as
 * fetching, served() parks the choice, and a later loaded event credits it. Correct counts
 * therefore depend on the show event arriving before the matching served() call. finish() detaches
 * from both sources, and RunTally::text() prints the result.
 */
#include "app/SessionTally.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/engine/Engine.h"

namespace app {

namespace {

double now() { return qel::engine().realTime(); }

bool isBanner(const std::string& format) {
    return format == "banner" || format == "smart_banner" || format == "big_banner";
}

// "Level-0-Sucess" / "Level-3-Failed", as the game reports a level's end (index from 0).
std::optional<std::string> levelEnd(const std::string& name) {
    // Both fields must be read, and the width 15 leaves room for the terminator in the 16-byte
    // buffer. "Level-0-Sucess" gives "level 1 won"; the spelling must match what the game sends,
    // so correcting it here would lose every win.
    int index = -1;
    char outcome[16] = {};
    if (std::sscanf(name.c_str(), "Level-%d-%15s", &index, outcome) != 2 || index < 0) return std::nullopt;
    const std::string word = outcome;
    if (word != "Sucess" && word != "Failed") return std::nullopt;
    return "level " + std::to_string(index + 1) + (word == "Sucess" ? " won" : " lost");
}

std::string inSeconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", s);
    return buf;
}

}  // namespace

SessionTally::SessionTally() {
    sink_ = qel::Timeline::global().addSink([this](const qel::TimelineEvent& e) { onEvent(e); });
    PlacementTrace::setObserver(this);
    listening_ = true;
}

// Detaches before the object goes, since both sources hold a pointer to it. Passing the stored
// seconds keeps the value of an earlier finish().
SessionTally::~SessionTally() { finish(tally_.seconds); }

// May be called again: listening_ guards the detaching, and a second call only updates the
// seconds.
RunTally SessionTally::finish(double seconds) {
    if (listening_) {
        qel::Timeline::global().removeSink(sink_);
        PlacementTrace::setObserver(nullptr);
        listening_ = false;
    }
    tally_.seconds = seconds;
    return tally_;
}

void SessionTally::onEvent(const qel::TimelineEvent& e) {
    if (e.kind == "ad") {
        const std::string op = e.str("op");
        const std::string format = e.str("format");
        const std::string network = e.str("network");
        // Creates the entry on any ad event, so a network can appear with all counts at zero.
        NetworkTally& n = tally_.networks[network];
        // The splash ad is fetched and shown in one go: its show is the request, and it is on screen
        // once it has loaded (an unfilled one never is).
        const bool fetchedByShow = format == "splash";
        // Shared by both ways an ad reaches the screen; only the first one of the run sets
        // firstAdAt.
        const auto onScreen = [&] {
            ++n.shows;
            if (!tally_.firstAdAt) tally_.firstAdAt = e.at.rt;
            if (isBanner(format)) ++tally_.bannerShows;
        };
        // Reassigned on every ad event, so the mark lasts only until the next one. served() has to
        // come in between.
        fetchingNow_ = op == "show" && fetchedByShow ? network : std::string();
        if (fetchedByShow && (op == "loaded" || op == "failed")) {
            // Takes the oldest waiting entry of that network. A loaded ad is credited to its
            // placement; a failed one is dropped and never counts as served.
            const auto it = std::find_if(awaitingFill_.begin(), awaitingFill_.end(),
                                         [&](const AwaitingFill& a) { return a.network == network; });
            if (it != awaitingFill_.end()) {
                if (op == "loaded") credit(it->placement, it->network, it->step);
                awaitingFill_.erase(it);
            }
        }
        // A splash ad that fills goes show (loads 1), then loaded (fills 1, shows 1). Other
        // formats count load, loaded and show separately. The splash test must come before the
        // plain show branch, or its request would count as a show.
        if (op == "load" || (op == "show" && fetchedByShow)) {
            ++n.loads;
        } else if (op == "loaded") {
            ++n.fills;
            if (fetchedByShow) onScreen();
        } else if (op == "show") {
            onScreen();
        } else if (op == "reward") {
            ++tally_.rewardedCompletions;
        }
    } else if (e.kind == "panel") {
        if (e.str("op") == "show") ++tally_.panels[e.str("name")];
    } else if (e.kind == "analytics") {
        // Each event goes to two services; one of them is enough to count.
        if (e.str("service") == "flurry")
            if (auto level = levelEnd(e.str("name"))) tally_.levels.push_back(*level);
    } else if (e.kind == "log") {
        const std::string text = e.str("text");
        // Matches the start of the line ScenarioRunner::beforeFrame() logs; the two texts must
        // change together.
        if (text.starts_with("scenario: actions[")) tally_.failedActions.push_back(text);
    }
}

void SessionTally::requested(Placement placement) {
    ++tally_.placements[std::string(PlacementTrace::name(placement))].requests;
    // Keeps a fallback of this request from undoing a step counted for the previous one.
    lastStep_.clear();
}

void SessionTally::served(Placement placement, AdNetwork network, int step) {
    const std::string name(PlacementTrace::name(placement));
    const std::string token(PlacementTrace::token(network));
    lastStep_ = "step " + std::to_string(step);
    // The network was marked by its splash show, so nothing is on screen yet; the choice waits for
    // loaded or failed in onEvent().
    if (!fetchingNow_.empty() && fetchingNow_ == token) {
        fetchingNow_.clear();
        awaitingFill_.push_back({name, token, step});
        return;
    }
    credit(name, token, step);
}

void SessionTally::credit(const std::string& placement, const std::string& network, int step) {
    PlacementTally& p = tally_.placements[placement];
    ++p.served;
    ++p.shows[network];
    ++p.servedBy["step " + std::to_string(step)];
    // For a splash ad this is the moment it loaded, not the moment it was chosen.
    if (!p.firstServedAt) p.firstServedAt = now();
}

void SessionTally::fellBack(Placement placement, FallbackStage stage) {
    PlacementTally& p = tally_.placements[std::string(PlacementTrace::name(placement))];
    const std::string how(PlacementTrace::name(stage));
    tally_.fallbacks.push_back(how);
    // The StartApp stage shows through the network, which counted it as a step of the walk: it is the
    // stage that served the request.
    if (stage == FallbackStage::StartApp && !lastStep_.empty()) {
        // Moves the count instead of adding one: after "step 2" was credited, its entry drops from
        // 1 to 0 and is erased, and the stage gets 1. The served total stays at 1.
        if (--p.servedBy[lastStep_] == 0) p.servedBy.erase(lastStep_);
    }
    ++p.servedBy[how];
    // These two stages have no served() call behind them, so they add to the total here. StartApp
    // was already added by credit().
    const bool showsSomething = stage == FallbackStage::Gif || stage == FallbackStage::FullScreen;
    if (showsSomething) {
        ++p.served;
        if (!p.firstServedAt) p.firstServedAt = now();
    }
}

// Maps print in key order, levels and failed actions in the order they happened. Network tallies,
// banner shows and rewarded completions are left out of this text.
std::string RunTally::text() const {
    std::ostringstream out;
    out << "Levels:";
    if (levels.empty()) out << " none played to the end";
    for (std::size_t i = 0; i < levels.size(); ++i) out << (i ? ", " : " ") << levels[i];
    out << "\nPanels shown:";
    if (panels.empty()) out << " none";
    bool first = true;
    for (const auto& [name, n] : panels) {
        out << (first ? " " : ", ") << name << (n > 1 ? " x" + std::to_string(n) : "");
        first = false;
    }
    out << "\nAds per placement:\n";
    if (placements.empty()) out << "  (no placement asked for an ad)\n";
    for (const auto& [name, p] : placements) {
        out << "  " << name << ": " << p.requests << " requested, " << p.served << " served";
        for (const auto& [network, n] : p.shows) out << ", " << network << " x" << n;
        // Walk steps share this map but are not printed; only keys starting with "fallback" are,
        // so the stage names must keep that prefix.
        for (const auto& [how, n] : p.servedBy)
            if (how.starts_with("fallback")) out << ", " << how << " x" << n;
        out << "\n";
    }
    out << "First ad on screen: " << (firstAdAt ? "at " + inSeconds(*firstAdAt) : std::string("none")) << "\n";
    out << "Actions not carried out: " << failedActions.size() << "\n";
    for (const auto& line : failedActions) out << "  " << line << "\n";
    return out.str();
}

}  // namespace app
