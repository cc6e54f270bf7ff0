/*
 * Counts what happened in a run from three sources: timeline events, the placement trace and the
 * ad sandbox. A request opens in requested(), is filled in by the trace calls that follow, and is
 * settled by close() when the next request starts or the run finishes. One that ended on a splash
 * ad still loading moves to awaiting_ until loadAnswered() settles it. The sources meet in shared
 * state: the show event notes the network's format, presented() notes that an ad came up, and
 * served() reads both, so they must arrive in that order. decide() then adds the settled request
 * to its placement's counts.
 */
#include "app/SessionTally.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/engine/Engine.h"

namespace app {

namespace {

double now() { return qel::engine().realTime(); }

// A field's text as TimelineEvent::str gives it, without a copy when the field is text (the tally
// hears every event of every run, log lines included).
std::string_view textOf(const qel::TimelineEvent& e, std::string_view name, std::string& other) {
    // The returned view points into the event or into `other`, so it is good only while both live
    // and until `other` is used for the next field.
    const qel::FieldValue* v = e.get(name);
    if (!v) return {};
    if (const auto* text = std::get_if<std::string>(v)) return *text;
    other = e.str(name);
    return other;
}

bool isBanner(std::string_view format) {
    return format == "banner" || format == "smart_banner" || format == "big_banner";
}

// "Level-0-Sucess" / "Level-3-Failed", as the game reports a level's end (index from 0).
std::optional<std::string> levelEnd(const std::string& name) {
    // "Level-0-Sucess" gives "level 1 won" and "Level-3-Failed" gives "level 4 lost". The width 15
    // leaves room for the terminating zero in outcome, and a longer word is cut there and then
    // matches neither result. The misspelt "Sucess" must stay, since it is compared with the
    // reported name.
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

const char* stageName(int stage) {
    switch (stage) {
        case 1: return "fallback startapp";
        case 2: return "fallback gif";
        case 3: return "fallback fullscreen";
    }
    return "fallback";
}

}  // namespace

// decide() adds a request to one of networks, inHouse and notServed, so served() and unserved()
// together make up the placement's requests.
int PlacementTally::served() const {
    int n = 0;
    for (const auto& [k, v] : networks) n += v;
    for (const auto& [k, v] : inHouse) n += v;
    return n;
}

int PlacementTally::unserved() const {
    int n = 0;
    for (const auto& [k, v] : notServed) n += v;
    return n;
}

// The sink captures this, so the tally must stay at its address until finish() has removed it.
// finish() sets both observers to null instead of restoring earlier ones, so one tally should
// listen at a time.
SessionTally::SessionTally(bool keepWalks) : keepWalks_(keepWalks) {
    sink_ = qel::Timeline::global().addSink([this](const qel::TimelineEvent& e) { onEvent(e); });
    PlacementTrace::setObserver(this);
    qel::AdSandbox::setObserver(this);
    listening_ = true;
}

// Harmless after an explicit finish(): listening_ is false by then, and the stored seconds are
// written back unchanged.
SessionTally::~SessionTally() { finish(tally_.seconds); }

RunTally SessionTally::finish(double seconds) {
    if (listening_) {
        qel::Timeline::global().removeSink(sink_);
        PlacementTrace::setObserver(nullptr);
        qel::AdSandbox::setObserver(nullptr);
        listening_ = false;
        // The last request has no successor to close it. This must come before the loop below,
        // because close() may add that request to awaiting_.
        close();
        for (AdRequestRecord& r : awaiting_) {
            r.outcome = RequestOutcome::NotServed;
            r.reason = "its splash ad was still loading when the run ended";
            decide(r);
        }
        awaiting_.clear();
        // A splash request is recorded when its answer comes, perhaps after later requests: one
        // made at 10 s and answered at 25 s lands behind one made at 12 s and settled at 20 s.
        // Sorting restores the order of asking.
        std::stable_sort(tally_.requests.begin(), tally_.requests.end(),
                         [](const AdRequestRecord& a, const AdRequestRecord& b) { return a.rt < b.rt; });
    }
    tally_.seconds = seconds;
    return tally_;
}

void SessionTally::onScreen(const std::string& network, const std::string& format) {
    ++tally_.networks[network][format].shows;
    if (!tally_.firstAdAt) tally_.firstAdAt = now();
    if (isBanner(format)) ++tally_.bannerShows;
}

void SessionTally::onEvent(const qel::TimelineEvent& e) {
    std::string other;
    if (e.kind == "ad") {
        const std::string_view op = textOf(e, "op", other);
        if (op == "show") {
            const std::string network = e.str("network");
            const std::string format = e.str("format");
            // Kept for served(), which is told the network but not the format.
            lastShowFormat_[network] = format;
            // A new show needs its own presented(); an ad that came up for an earlier show must
            // not count for this one.
            presentedSinceShow_ = false;
            // A show call of a network with nothing to show still names it and its format.
            tally_.networks[network][format];
            fetchingByShow_ = format == "splash" ? network : std::string();
            // A banner's show and a native ad's registration put it on screen; a full-screen ad is on
            // screen once the network presents it.
            if (isBanner(format) || format == "native") onScreen(network, format);
        } else if (op == "clicked") {
            ++tally_.networks[e.str("network")][e.str("format")].clicks;
        } else if (op == "reward") {
            ++tally_.networks[e.str("network")][e.str("format")].rewards;
            ++tally_.rewardedCompletions;
        }
    } else if (e.kind == "panel") {
        if (textOf(e, "op", other) == "show") ++tally_.panels[e.str("name")];
    } else if (e.kind == "analytics") {
        // Each event goes to two services; one of them is enough to count.
        if (textOf(e, "service", other) == "flurry")
            if (auto level = levelEnd(e.str("name"))) tally_.levels.push_back(*level);
    } else if (e.kind == "log") {
        const std::string_view text = textOf(e, "text", other);
        if (text.starts_with("scenario: actions[")) tally_.failedActions.emplace_back(text);
        // The parser's own line as it starts on a document ("- - - - - Parsing global configuration ...").
        static constexpr std::string_view kParsing = "- - - - - Parsing ";
        if (text.starts_with(kParsing)) {
            // Takes the one word after the prefix: "global" from "global configuration ...". With
            // no further space, npos as the length takes the rest of the line.
            const std::size_t end = text.find(' ', kParsing.size());
            tally_.documentsRead.emplace_back(text.substr(kParsing.size(), end == std::string_view::npos ? end : end - kParsing.size()));
        }
    }
}

// ---- the placement trace

void SessionTally::step(WalkStep s) {
    // Steps reported outside a request, or when walks are not kept, are dropped here, so the trace
    // callbacks need no check of their own.
    if (!keepWalks_ || !open_) return;
    s.t = qel::engine().time();
    s.rt = now();
    open_->steps.push_back(std::move(s));
}

void SessionTally::requested(Placement placement) {
    // Nothing reports the end of a request, so the start of the next one settles it. The show
    // notes are cleared below so that this request cannot be credited with the previous one's ad.
    close();
    open_.emplace();
    open_->placement = std::string(PlacementTrace::name(placement));
    open_->t = qel::engine().time();
    open_->rt = now();
    // A walk that reports nothing more thus counts as not served.
    open_->outcome = RequestOutcome::NotServed;
    lastShowFormat_.clear();
    presentedSinceShow_ = false;
    fetchingByShow_.clear();
}

void SessionTally::position(int pass, int position, std::string_view token) {
    WalkStep s;
    s.kind = WalkStep::Kind::Position;
    s.pass = pass;
    s.index = position;
    s.network = std::string(token);
    step(std::move(s));
}

void SessionTally::slot(int slot, std::optional<AdNetwork> network) {
    WalkStep s;
    s.kind = WalkStep::Kind::Slot;
    s.index = slot;
    if (network) s.network = std::string(PlacementTrace::token(*network));
    step(std::move(s));
}

void SessionTally::offered(AdNetwork network, bool ready, bool askedToLoad) {
    WalkStep s;
    s.kind = WalkStep::Kind::Offer;
    s.network = std::string(PlacementTrace::token(network));
    s.ready = ready;
    s.askedToLoad = askedToLoad;
    step(std::move(s));
}

void SessionTally::skipped(std::string_view why) {
    WalkStep s;
    s.kind = WalkStep::Kind::Skip;
    s.text = std::string(why);
    step(std::move(s));
}

// Being served by a network's word is not enough: the request counts as a network's when the show
// also put an ad on screen. A splash show leaves the question open, and openAwaits_ tells close()
// to set the request aside instead of counting it.
void SessionTally::served(Placement, AdNetwork network, int walkStep) {
    if (!open_) return;
    const std::string token(PlacementTrace::token(network));
    AdRequestRecord& r = *open_;
    r.network = token;
    r.step = walkStep;
    if (!fetchingByShow_.empty() && fetchingByShow_ == token) {
        // The show asked for the splash ad; whether it serves is known once it answers.
        fetchingByShow_.clear();
        r.format = "splash";
        openAwaits_ = true;
        return;
    }
    const auto shown = lastShowFormat_.find(token);
    r.format = shown == lastShowFormat_.end() ? std::string() : shown->second;
    // A banner is accepted on its show alone, as no presentation is waited for; a full-screen ad
    // must have been presented since the last show.
    if (presentedSinceShow_ || isBanner(r.format)) {
        r.outcome = RequestOutcome::Network;
        r.decidedAt = now();
    } else {
        r.outcome = RequestOutcome::NotServed;
        r.reason = "\"" + token + "\" answered ready, but its show put no ad on screen";
    }
}

void SessionTally::fellBack(Placement, FallbackStage stage) {
    tally_.fallbacks.emplace_back(PlacementTrace::name(stage));
    WalkStep s;
    s.kind = WalkStep::Kind::Fallback;
    s.text = std::string(PlacementTrace::name(stage));
    step(std::move(s));
    if (!open_) return;
    AdRequestRecord& r = *open_;
    // These numbers are the keys of inHouse, and stageName() turns them back into words. Any other
    // stage gives 0: it is listed among the fallbacks but leaves the request's outcome alone.
    const int stageNumber = stage == FallbackStage::StartApp ? 1 : stage == FallbackStage::Gif ? 2 : stage == FallbackStage::FullScreen ? 3 : 0;
    if (stageNumber == 0) return;
    // The StartApp stage shows through the network, which reported it as served: the stage is what
    // served the request, once.
    if (stageNumber == 1 && r.outcome != RequestOutcome::Network) return;
    r.outcome = RequestOutcome::InHouse;
    r.stage = stageNumber;
    // Stages 2 and 3 use no network's ad, so a network noted earlier in the walk must not stay on
    // the record. Stage 1 keeps both fields, which decide() needs for its "network/format" count.
    if (stageNumber != 1) {
        r.network.clear();
        r.format.clear();
    }
    r.decidedAt = now();
}

void SessionTally::unserved(std::string_view why) {
    WalkStep s;
    s.kind = WalkStep::Kind::Unserved;
    s.text = std::string(why);
    step(std::move(s));
    // The first reason wins: when served() has already noted that a ready network showed nothing,
    // the general reason given at the end of the walk does not replace it.
    if (open_ && open_->outcome == RequestOutcome::NotServed && open_->reason.empty()) open_->reason = std::string(why);
}

void SessionTally::close() {
    if (!open_) return;
    if (openAwaits_)
        awaiting_.push_back(std::move(*open_));
    else
        decide(*open_);
    // Moving the record out leaves the optional engaged, so it has to be emptied explicitly;
    // otherwise step() would go on adding to it.
    open_.reset();
    openAwaits_ = false;
}

// Call this once per request, after its outcome is final, since it adds to the counts. When walks
// are kept it moves the record into the list, so the caller must not read r afterwards.
void SessionTally::decide(AdRequestRecord& r) {
    PlacementTally& p = tally_.placements[r.placement];
    ++p.requests;
    switch (r.outcome) {
        case RequestOutcome::Network:
            ++p.networks[r.network];
            ++p.steps[r.step];
            ++p.shows[r.network + "/" + r.format];
            break;
        case RequestOutcome::InHouse:
            ++p.inHouse[r.stage];
            if (r.stage == 1) ++p.shows[r.network + "/" + r.format];
            break;
        case RequestOutcome::NotServed:
            if (r.reason.empty()) r.reason = "the walk ended with no ad shown";
            ++p.notServed[r.reason];
            break;
    }
    if (r.outcome != RequestOutcome::NotServed && !p.firstServedAt) p.firstServedAt = r.decidedAt;
    if (keepWalks_) tally_.requests.push_back(std::move(r));
}

// ---- the ad sandbox

void SessionTally::loadAsked(std::string_view network, std::string_view format, bool coalesced) {
    FormatTally& f = tally_.networks[std::string(network)][std::string(format)];
    // A coalesced load counts here too, so coalesced is a part of loads and not an addition to it.
    ++f.loads;
    if (coalesced) ++f.coalesced;
}

void SessionTally::loadAnswered(std::string_view network, std::string_view format, bool filled) {
    FormatTally& f = tally_.networks[std::string(network)][std::string(format)];
    ++(filled ? f.filled : f.failed);
    if (format != "splash") return;
    // The oldest request still waiting for this network's splash ad hears the answer.
    auto decideWaiting = [&](AdRequestRecord& r) {
        if (filled) {
            r.outcome = RequestOutcome::Network;
            r.decidedAt = now();
        } else {
            r.outcome = RequestOutcome::NotServed;
            r.reason = "\"" + r.network + "\" showed its splash ad, which did not fill; the walk ends on it whether it fills or not";
        }
    };
    // Requests join awaiting_ in the order they were made, so the first match is the oldest. The
    // open request is newer than those, so it gets the answer only when none of them waits for
    // this network.
    const auto it = std::find_if(awaiting_.begin(), awaiting_.end(), [&](const AdRequestRecord& r) { return r.network == network; });
    if (it != awaiting_.end()) {
        // Taken out before the erase, which would leave the iterator's record gone while it is
        // still needed.
        AdRequestRecord r = std::move(*it);
        awaiting_.erase(it);
        decideWaiting(r);
        decide(r);
    } else if (open_ && openAwaits_ && open_->network == network) {
        // Only the outcome is set here. With openAwaits_ cleared, close() will count the request
        // itself; deciding it now as well would count it twice.
        decideWaiting(*open_);
        openAwaits_ = false;
    }
}

void SessionTally::loadDropped(std::string_view network, std::string_view format) {
    ++tally_.networks[std::string(network)][std::string(format)].dropped;
}

void SessionTally::presented(std::string_view network, std::string_view format) {
    onScreen(std::string(network), std::string(format));
    // Read by served(), so the presentation has to be reported before the trace says the network
    // served.
    presentedSinceShow_ = true;
}

// ---- the summary's first lines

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
        // A line may read "  name: 5 requested, 4 served, net x3, fallback gif x1; 1 not served:
        // the walk ended with no ad shown x1". The network and stage counts add up to the served
        // figure, here 3 + 1 = 4.
        out << "  " << name << ": " << p.requests << " requested, " << p.served() << " served";
        for (const auto& [network, n] : p.networks) out << ", " << network << " x" << n;
        for (const auto& [stage, n] : p.inHouse) out << ", " << stageName(stage) << " x" << n;
        // The reasons are left out altogether when every request of the placement was served.
        if (const int none = p.unserved()) {
            out << "; " << none << " not served:";
            bool firstReason = true;
            for (const auto& [why, n] : p.notServed) {
                out << (firstReason ? " " : "; ") << why << " x" << n;
                firstReason = false;
            }
        }
        out << "\n";
    }
    out << "First ad on screen: " << (firstAdAt ? "at " + inSeconds(*firstAdAt) : std::string("none")) << "\n";
    out << "Actions not carried out: " << failedActions.size() << "\n";
    for (const auto& line : failedActions) out << "  " << line << "\n";
    return out.str();
}

}  // namespace app
