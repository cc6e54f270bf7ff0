#pragma once
// What each placement request of the mediation manager came to: which placement asked, which network
// served it at which step of its walk, or which in-house fallback stage took over. Nothing listens in
// a game; the ad-operations tools and the headless summary install an observer.

#include <string_view>

#include "mediation/AdNetworkTable.h"

enum class Placement { Selection, Gameplay, Exit, Banner, RewardedVideo, Splash };

// The in-house stages of an interstitial nobody served, and the banner and video fallbacks.
enum class FallbackStage { StartApp, Gif, FullScreen, Nothing, BuiltinBanner, BuiltinVideo };

class PlacementTrace {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void requested(Placement placement) = 0;
        // `step` counts the networks offered in this request before the one that showed, from 0 (for
        // a round robin or cascade: offers in this request).
        virtual void served(Placement placement, AdNetwork network, int step) = 0;
        virtual void fellBack(Placement placement, FallbackStage stage) = 0;
    };

    static void setObserver(Observer* observer) { observer_ = observer; }

    // The walks' reports; no-ops without an observer.
    static void requested(Placement placement);
    static void offered() { ++step_; }
    static void served(AdNetwork network);
    static void fellBack(FallbackStage stage);

    static std::string_view name(Placement placement);
    static std::string_view name(FallbackStage stage);
    static std::string_view token(AdNetwork network);

private:
    static inline Observer* observer_ = nullptr;
    static inline Placement current_ = Placement::Selection;
    static inline int step_ = 0;
};
