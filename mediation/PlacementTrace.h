#pragma once
// What each placement request of the mediation manager came to, step by step: which placement asked,
// each position of its walk (or slot of its cycle) and the network offered there, ready or asked to
// load, why a position offered nothing, which network served it at which step, which in-house fallback
// stage took over, or why nothing was served. Nothing listens in a game; the ad-operations tools and
// the headless summary install an observer. Reports never change what the walks do.

#include <optional>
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
        // An order walk reaches `position` of its order (pass counts the walks over it, from 0).
        virtual void position(int /*pass*/, int /*position*/, std::string_view /*token*/) {}
        // A round-robin pass reaches a slot of its cycle; an empty slot has no network.
        virtual void slot(int /*slot*/, std::optional<AdNetwork> /*network*/) {}
        // A network is offered: shown when ready, else asked to load when it loads on request.
        virtual void offered(AdNetwork /*network*/, bool /*ready*/, bool /*askedToLoad*/) {}
        // A position, slot or fallback stage offered nothing, and why.
        virtual void skipped(std::string_view /*why*/) {}
        // The request ends with nothing shown, and why.
        virtual void unserved(std::string_view /*why*/) {}
    };

    static void setObserver(Observer* observer) { observer_ = observer; }
    static bool observed() { return observer_ != nullptr; }

    // The walks' reports; no-ops without an observer.
    static void requested(Placement placement);
    static void position(int position, std::string_view token);
    static void slot(int slot, std::optional<AdNetwork> network);
    static void offered(AdNetwork network, bool ready, bool askedToLoad);
    static void skipped(std::string_view why);
    static void served(AdNetwork network);
    static void fellBack(FallbackStage stage);
    static void unserved(std::string_view why);

    static std::string_view name(Placement placement);
    static std::string_view name(FallbackStage stage);
    static std::string_view token(AdNetwork network);

private:
    static inline Observer* observer_ = nullptr;
    static inline Placement current_ = Placement::Selection;
    static inline int step_ = 0;
    static inline int pass_ = -1;
};
