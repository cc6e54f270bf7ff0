#pragma once
// What one headless run came to, in the words a person reads first: levels won and lost, panels
// shown, every placement request with what came of it (a network at a step of its walk, an in-house
// fallback stage, or nothing and why), per network and ad format the load calls and what answered
// them, the ads really put on screen, clicks and rewards, the first ad after launch, and the scenario
// actions that could not be carried out. It listens to the timeline, the mediation's placement trace
// and the ad sandbox while it lives; it changes nothing any of them does.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mediation/PlacementTrace.h"
#include "platform/ads/AdSandbox.h"
#include "platform/engine/Timeline.h"

namespace app {

// One network's calls of one ad format. A load call is answered (filled or failed) once, unless the
// network answers it from a load already in flight or an ad it already holds (coalesced: no answer of
// its own), or the ad object asking goes away before its answer (dropped); what is left was still
// unanswered when the run ended.
struct FormatTally {
    int loads = 0;
    int coalesced = 0;
    int filled = 0;
    int failed = 0;
    int dropped = 0;
    int shows = 0;  // ads on screen: a full-screen ad presented, a banner shown, a native ad registered
    int clicks = 0;
    int rewards = 0;
    int unanswered() const { return loads - coalesced - filled - failed - dropped; }
};

// How a request ended.
enum class RequestOutcome { Network, InHouse, NotServed };

// One placement request and its walk, as `qel-ads trace` prints it.
struct WalkStep {
    enum class Kind { Position, Slot, Offer, Skip, Fallback, Unserved };
    Kind kind = Kind::Position;
    double t = 0, rt = 0;       // game and real seconds
    int pass = 0, index = 0;    // Position: walk over the order and position; Slot: slot of the cycle
    std::string network;        // Position: the order's token; Slot, Offer: network token ("" an empty slot)
    bool ready = false;         // Offer
    bool askedToLoad = false;   // Offer: not ready and asked to load
    std::string text;           // Skip, Unserved: why; Fallback: the stage
};

struct AdRequestRecord {
    std::string placement;
    double t = 0, rt = 0;
    std::vector<WalkStep> steps;  // kept only when the tally is asked to keep walks
    RequestOutcome outcome = RequestOutcome::NotServed;
    std::string network, format;  // Network, in-house stage 1: what was shown
    int step = 0;                 // Network: offers before the one that showed
    int stage = 0;                // InHouse: 1 StartApp interstitial, 2 GIF, 3 full-screen picture
    std::string reason;           // NotServed
    std::optional<double> decidedAt;  // real seconds: when the ad came on screen, or when it was known that none would
};

struct PlacementTally {
    int requests = 0;
    std::map<std::string, int> networks;      // network token -> requests it served
    std::map<int, int> steps;                 // walk step of a network that served -> requests
    std::map<int, int> inHouse;               // in-house stage 1, 2, 3 -> requests
    std::map<std::string, int> notServed;     // reason -> requests
    std::map<std::string, int> shows;         // "network/format" -> ads on screen that served it
    std::optional<double> firstServedAt;      // real seconds after launch

    int served() const;
    int unserved() const;
};

struct RunTally {
    std::map<std::string, PlacementTally> placements;
    std::map<std::string, std::map<std::string, FormatTally>> networks;  // network -> format -> calls
    std::optional<double> firstAdAt;          // the first ad of any kind on screen, real seconds
    int bannerShows = 0;
    int rewardedCompletions = 0;
    // Fallback stages that took over a request ("fallback gif", ...), in order.
    std::vector<std::string> fallbacks;
    std::vector<std::string> levels;          // "level 1 won", "level 2 lost", in order
    std::map<std::string, int> panels;        // panel name -> times shown
    std::vector<std::string> failedActions;   // the error lines of actions not carried out
    std::vector<std::string> documentsRead;   // configuration documents the SDK parsed: "local", "account", "global"
    std::vector<AdRequestRecord> requests;    // every request, in order, when walks are kept
    double seconds = 0;                       // real seconds the run lasted

    // The lines `qel-game --summary` starts with.
    std::string text() const;
};

class SessionTally : public PlacementTrace::Observer, public qel::AdSandbox::Observer {
public:
    // `keepWalks`: keep every request with each step of its walk (RunTally::requests).
    explicit SessionTally(bool keepWalks = false);
    ~SessionTally() override;
    SessionTally(const SessionTally&) = delete;
    SessionTally& operator=(const SessionTally&) = delete;

    // Ends listening and returns the tally; `seconds` is the run's real length.
    RunTally finish(double seconds);

    // The placement trace's reports.
    void requested(Placement placement) override;
    void position(int pass, int position, std::string_view token) override;
    void slot(int slot, std::optional<AdNetwork> network) override;
    void offered(AdNetwork network, bool ready, bool askedToLoad) override;
    void skipped(std::string_view why) override;
    void served(Placement placement, AdNetwork network, int step) override;
    void fellBack(Placement placement, FallbackStage stage) override;
    void unserved(std::string_view why) override;
    // The ad sandbox's reports.
    void loadAsked(std::string_view network, std::string_view format, bool coalesced) override;
    void loadAnswered(std::string_view network, std::string_view format, bool filled) override;
    void loadDropped(std::string_view network, std::string_view format) override;
    void presented(std::string_view network, std::string_view format) override;

private:
    void onEvent(const qel::TimelineEvent& e);
    void step(WalkStep s);
    void onScreen(const std::string& network, const std::string& format);
    // Ends the open request: decided now, or waiting for its splash ad's answer.
    void close();
    void decide(AdRequestRecord& r);

    RunTally tally_;
    bool keepWalks_;
    std::optional<AdRequestRecord> open_;
    // Requests whose splash ad (fetched by its show) has not answered yet.
    std::vector<AdRequestRecord> awaiting_;
    // Within the open request: the format of each network's last show call, and whether a show call
    // since then put an ad on screen.
    std::map<std::string, std::string, std::less<>> lastShowFormat_;
    bool presentedSinceShow_ = false;
    std::string fetchingByShow_;  // network whose splash ad the last show call asked for
    bool openAwaits_ = false;     // the open request waits for its splash ad's answer
    int sink_ = 0;
    bool listening_ = false;
};

}  // namespace app
