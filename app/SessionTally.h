#pragma once
// What one headless run came to, in the words a person reads first: levels won and lost, panels
// shown, per placement the requests and who served them (network and walk step, or fallback stage),
// per network the loads, fills and shows, the first ad after launch, banners and rewarded completions,
// and the scenario actions that could not be carried out. It listens to the timeline and to the
// mediation's placement trace while it lives.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mediation/PlacementTrace.h"
#include "platform/engine/Timeline.h"

namespace app {

struct PlacementTally {
    int requests = 0;
    int served = 0;                           // requests a network or an in-house stage showed something for
    std::map<std::string, int> shows;         // network token -> shows
    std::map<std::string, int> servedBy;      // "step 0", "step 1", ... or a fallback stage -> requests
    std::optional<double> firstServedAt;      // real seconds after launch
};

struct NetworkTally {
    int loads = 0;
    int fills = 0;
    int shows = 0;
};

struct RunTally {
    std::map<std::string, PlacementTally> placements;
    std::map<std::string, NetworkTally> networks;
    std::optional<double> firstAdAt;          // the first ad of any kind on screen, real seconds
    int bannerShows = 0;
    int rewardedCompletions = 0;
    // Fallback stages that took over an interstitial request ("fallback gif", ...), in order.
    std::vector<std::string> fallbacks;
    std::vector<std::string> levels;          // "level 1 won", "level 2 lost", in order
    std::map<std::string, int> panels;        // panel name -> times shown
    std::vector<std::string> failedActions;   // the error lines of actions not carried out
    double seconds = 0;                       // real seconds the run lasted

    // The lines `qel-game --summary` starts with.
    std::string text() const;
};

class SessionTally : private PlacementTrace::Observer {
public:
    SessionTally();
    ~SessionTally() override;
    SessionTally(const SessionTally&) = delete;
    SessionTally& operator=(const SessionTally&) = delete;

    // Ends listening and returns the tally; `seconds` is the run's real length.
    RunTally finish(double seconds);
    const RunTally& current() const { return tally_; }

private:
    void onEvent(const qel::TimelineEvent& e);
    void requested(Placement placement) override;
    void served(Placement placement, AdNetwork network, int step) override;
    void fellBack(Placement placement, FallbackStage stage) override;

    void credit(const std::string& placement, const std::string& network, int step);

    RunTally tally_;
    std::string lastStep_;  // how the current request's last show was counted
    // A splash ad is fetched by its show: the walk's choice is credited once it has loaded.
    std::string fetchingNow_;  // network whose fetching show was the last ad event
    struct AwaitingFill {
        std::string placement, network;
        int step;
    };
    std::vector<AwaitingFill> awaitingFill_;
    int sink_ = 0;
    bool listening_ = false;
};

}  // namespace app
