#pragma once
// The sandbox behind every ad network header of platform/ads: the per-network plans, the delivery of
// network events on the main thread, the full-screen ads on screen, and the timeline record of every
// call into a network and every event it delivers (kind "ad": network, format, op, and where known
// "unit" for the ad unit or placement and "error" for a failure).
//
// Nothing a network delivers runs inside the call that caused it: deliveries wait in a queue that the
// engine's frame hook drains, at the earliest in the next frame, and not before their due real time.
// A new app run (Engine::newRun) drops every plan, shown ad and pending delivery of the previous one,
// even a delivery already due in the frame whose callback started the new run; so a network needs no
// guard of its own against hearing an earlier run.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdPlan.h"
#include "platform/engine/Timeline.h"

namespace qel {

class AdSandbox {
public:
    // What the ad-operations tools count beyond the timeline: which load calls get an answer of their
    // own, which are answered by a load already in flight or an ad already loaded (coalesced), which
    // lose their answer because the ad object went away first, and which ads were really put on screen
    // (a show call without an ad shows nothing). Nothing listens in a game; reports change nothing.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void loadAsked(std::string_view network, std::string_view format, bool coalesced) = 0;
        virtual void loadAnswered(std::string_view network, std::string_view format, bool filled) = 0;
        virtual void loadDropped(std::string_view network, std::string_view format) = 0;
        virtual void presented(std::string_view network, std::string_view format) = 0;
    };
    static void setObserver(Observer* observer);
    static Observer* observer();

    // Plans. A pair without a plan of its own uses the default plan (fills after 0.5 s). An ad unit of a
    // pair may have a plan of its own, so that one id of a chain fails while the next fills; loads of
    // other units (and loads without a unit) use the pair's plan.
    static void setPlan(std::string_view network, std::string_view format, AdPlan plan);
    static void setUnitPlan(std::string_view network, std::string_view format, std::string_view unit, AdPlan plan);
    static void setDefaultPlan(AdPlan plan);
    static const AdPlan& plan(std::string_view network, std::string_view format);
    // The unit's own plan when it has one, else the pair's.
    static const AdPlan& plan(std::string_view network, std::string_view format, std::string_view unit);
    // Draws the outcome of the next load / the ending of the next rewarded show, consuming the plan.
    static bool nextFill(std::string_view network, std::string_view format);
    static bool nextFill(std::string_view network, std::string_view format, std::string_view unit);
    static RewardOutcome nextRewardOutcome(std::string_view network, std::string_view format);

    // One "ad" timeline event.
    static void record(std::string_view network, std::string_view format, std::string_view op,
                       std::vector<Field> extra = {});

    // Runs `fn` on the main thread in the first frame after this one whose real time has reached
    // now + delaySeconds. Deliveries due together run in the order they were queued.
    static void later(double delaySeconds, std::function<void()> fn);

    // A load call the network answers from a load in flight or an ad it holds: recorded "load" like any
    // other, with no answer of its own.
    static void recordCoalescedLoad(std::string_view network, std::string_view format);
    // A splash ad, fetched by its show: the show asks for it and its fill is the answer.
    static void splashAsked(std::string_view network);
    static void splashAnswered(std::string_view network, bool filled);

    // Records the load call and queues its planned outcome after the plan's latency. An empty ad unit
    // always fails. `deliver` runs (and the outcome is recorded) only while `alive` still holds, so an
    // ad object destroyed meanwhile hears nothing.
    static void load(std::string_view network, std::string_view format, std::optional<std::string> unit,
                     std::function<bool()> alive, std::function<void(bool filled, const std::string& error)> deliver);

    // Puts a full-screen ad on screen (recorded "show" by the caller). It stays up until it closes by
    // itself after `seconds` of real time (negative: never) or the host closes it; then "closed" is
    // recorded and `onClose` runs; `beforeClose` (a rewarded video's reward) runs just before that.
    // Returns its id.
    static int present(std::string_view network, std::string_view format, double seconds, std::function<void()> onClose,
                       std::function<void()> beforeClose = {});
    // The same for the plan's show time of the pair.
    static int present(std::string_view network, std::string_view format, std::function<void()> onClose,
                       std::function<void()> beforeClose = {});
    // A show that opens nothing: in the next frame "failed" with `error` is recorded, then `then` runs.
    static void showFailed(std::string_view network, std::string_view format, std::string error,
                           std::function<void()> then = {});
    static bool isShowing(std::string_view network, std::string_view format = {});
    static bool anyShowing();
    // The host closes the network's oldest shown ad (any network's when empty); its close is delivered
    // in the next frame. False when none is on screen.
    static bool closeShown(std::string_view network);
    // The player taps the network's oldest shown ad (any network's when empty): "clicked" is recorded.
    static bool clickShown(std::string_view network);

    // What the host draws: the full-screen ads up now, oldest first, and the banners on screen.
    struct Shown {
        int id;
        std::string network;
        std::string format;
        double secondsLeft;  // until it closes by itself; negative: only the host closes it
    };
    static std::vector<Shown> shown();
    // The host closes this shown ad (its close button); false when it is not up or already closing.
    static bool closeShownId(int id);
    struct BannerOnScreen {
        enum class Place { Top, Bottom, TopLeft, TopRight, At };
        std::string network;
        std::string format;  // "banner", "smart_banner", "big_banner"
        Place place = Place::Bottom;
        double top = 0;  // Place::At: the top edge as a fraction of the screen height
    };
    // A banner object answers, whenever asked, where it is on screen (nothing while hidden); `key` is
    // the object, and a key tracked again replaces its probe. Probes go with the app run.
    static void trackBanner(const void* key, std::function<std::optional<BannerOnScreen>()> probe);
    static std::vector<BannerOnScreen> banners();
    // Some banner object is tracked (it may be hidden).
    static bool tracksBanners();
    // The same one at a time, without a list (what a frame asks every frame).
    static void visitBanners(const std::function<void(const BannerOnScreen&)>& visit);

    // Device facts the libraries report.
    static void setUnityAdsSupported(bool supported);
    static bool unityAdsSupported();
    // Screen height in pixels and pixels per layout unit of the Audience Network's banner placement.
    static void setScreen(int heightPixels, double pixelsPerUnit);
    static int screenHeightPixels();
    static double pixelsPerUnit();

    // Drains the due deliveries; the engine calls it at the start of every frame (hooked on first use).
    static constexpr int kPumpSlot = 3;  // order among the frame pumps (platform/services/FramePumps.h)
    static void pump();
    static std::size_t pendingCount();

private:
    static bool closeShown(std::string_view network, int onlyId);
};

}  // namespace qel
