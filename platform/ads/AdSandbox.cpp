/*
 * Simulates ad networks: plans decide whether loads fill and how long ads stay up, and the results
 * arrive later through the engine's frame pump. A load draws its outcome at once but queues the
 * answer, while a presented ad sits in a list until its time runs out or the host closes it. The
 * pump runs the due answers first and then the timed closes. Plans, queue, shown ads and banner
 * probes share one State, which is replaced at each static reset; the observer is kept outside it.
 */
#include "platform/ads/AdSandbox.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/FirstUse.h"
#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"

namespace qel {

namespace {

// The virtual clock adds up float frame steps, so "due" tolerates their rounding.
constexpr double kDueEpsilon = 1e-6;

// Runs once both its time and its frame are reached. The frame bound keeps a zero delay from
// firing in the frame that queued it, and seq settles the order of equal times.
struct Delivery {
    double due;
    std::int64_t notBeforeFrame;
    std::uint64_t seq;
    std::function<void()> fn;
};

struct Presentation {
    int id;
    std::string network;
    std::string format;
    double closesAt;  // < 0: only the host closes it
    std::int64_t notBeforeFrame;
    // Set once the host's close is queued: the ad stays listed until that delivery runs, but can
    // be neither closed again nor timed out.
    bool closing = false;
    std::function<void()> onClose;
    std::function<void()> beforeClose;
};

// A plan with the positions reached in its two scripted lists; storing a new plan starts both
// again at 0.
struct PlanState {
    AdPlan plan;
    std::size_t nextOutcome = 0;
    std::size_t nextReward = 0;
};

struct State {
    AdPlan defaultPlan;
    std::map<std::string, PlanState, std::less<>> plans;
    std::map<std::string, PlanState, std::less<>> unitPlans;
    std::vector<Delivery> queue;
    std::vector<Presentation> showing;
    // The pointer serves only to tell banners apart; the probe is asked afresh at every query and
    // answers nothing while its banner is off screen.
    std::vector<std::pair<const void*, std::function<std::optional<AdSandbox::BannerOnScreen>()>>> banners;
    std::uint64_t seq = 0;
    int nextPresentation = 1;
    bool unitySupported = true;
    int screenHeight = 1920;
    double pixelsPerUnit = 3.0;
    unsigned run = 0;  // counts app runs, so a drain stops the moment a delivery starts a new one
};

State& state() { return onFirstUse<State>(); }

// Outlives app runs: the tools install it for a run and take it away after.
AdSandbox::Observer* observer_ = nullptr;

QEL_REGISTER_STATIC_RESET([] {
    // The run number is carried across the reset, because a fresh State would put it back to 0 and
    // a drain in progress could not notice the change.
    const unsigned run = state().run + 1;
    // Assigned in place, so the State reference held by a running drain sees the new run number.
    state() = State{};
    state().run = run;
});

std::string key(std::string_view network, std::string_view format) {
    std::string k(network);
    k += '/';
    k += format;
    return k;
}

// Extends the pair's key with the unit, as in "admob/banner#unit1".
std::string unitKey(std::string_view network, std::string_view format, std::string_view unit) {
    std::string k = key(network, format);
    k += '#';
    k += unit;
    return k;
}

PlanState& planState(std::string_view network, std::string_view format) {
    State& s = state();
    auto it = s.plans.find(key(network, format));
    if (it != s.plans.end()) return it->second;
    // Pairs without a plan draw from their own copy of the default, so counters never leak between them.
    return s.plans.emplace(key(network, format), PlanState{s.defaultPlan}).first->second;
}

// The unit's own plan, if it has one.
PlanState* unitPlanState(std::string_view network, std::string_view format, std::string_view unit) {
    auto& units = state().unitPlans;
    auto it = units.find(unitKey(network, format, unit));
    return it == units.end() ? nullptr : &it->second;
}

bool drawFill(double probability);

// Scripted outcomes come first, then the probability. With outcomes NoFill, Fill and a probability
// of 0, the first load fails, the second fills and all later ones fail.
bool nextOf(PlanState& p) {
    if (p.nextOutcome < p.plan.outcomes.size()) return p.plan.outcomes[p.nextOutcome++] == AdLoadOutcome::Fill;
    return drawFill(p.plan.fillProbability);
}

// The order is fixed: beforeClose runs ahead of the "closed" record and onClose after it, so
// whatever each one records lands on its own side of the close.
void finish(Presentation& p) {
    if (p.beforeClose) p.beforeClose();
    AdSandbox::record(p.network, p.format, "closed");
    if (p.onClose) p.onClose();
}

// Events are delivered by the sandbox's frame pump; a sandbox used before any host installed the pumps
// (a bare test) adds its own.
void ensureHooked() { Engine::instance().addFramePump(AdSandbox::kPumpSlot, &AdSandbox::pump); }

// Certain results draw nothing from Random, so plans with probability 0 or 1 leave the random
// sequence untouched.
bool drawFill(double probability) {
    if (probability >= 1.0) return true;
    if (probability <= 0.0) return false;
    return Random::value() < probability;
}

}  // namespace

void AdSandbox::setObserver(Observer* observer) { observer_ = observer; }
AdSandbox::Observer* AdSandbox::observer() { return observer_; }

// Records a load without queuing an answer or using up a planned outcome; the true flag sets it
// apart from the loads that load itself reports.
void AdSandbox::recordCoalescedLoad(std::string_view network, std::string_view format) {
    record(network, format, "load");
    if (observer_) observer_->loadAsked(network, format, true);
}

void AdSandbox::splashAsked(std::string_view network) {
    if (observer_) observer_->loadAsked(network, "splash", false);
}

void AdSandbox::splashAnswered(std::string_view network, bool filled) {
    if (observer_) observer_->loadAnswered(network, "splash", filled);
}

// Replacing a plan also restarts its scripts, even when the new plan equals the old one.
void AdSandbox::setPlan(std::string_view network, std::string_view format, AdPlan plan) {
    state().plans[key(network, format)] = PlanState{std::move(plan)};
}

void AdSandbox::setUnitPlan(std::string_view network, std::string_view format, std::string_view unit, AdPlan plan) {
    state().unitPlans[unitKey(network, format, unit)] = PlanState{std::move(plan)};
}

// Drops every pair and unit plan as well, so set the default first and the specific plans after
// it.
void AdSandbox::setDefaultPlan(AdPlan plan) {
    State& s = state();
    s.defaultPlan = std::move(plan);
    s.plans.clear();
    s.unitPlans.clear();
}

// The reference points into stored state: setPlan for the same pair overwrites what it shows, and
// setDefaultPlan or a reset leaves it dangling.
const AdPlan& AdSandbox::plan(std::string_view network, std::string_view format) {
    return planState(network, format).plan;
}

const AdPlan& AdSandbox::plan(std::string_view network, std::string_view format, std::string_view unit) {
    if (PlanState* p = unitPlanState(network, format, unit)) return p->plan;
    return plan(network, format);
}

bool AdSandbox::nextFill(std::string_view network, std::string_view format) {
    return nextOf(planState(network, format));
}

bool AdSandbox::nextFill(std::string_view network, std::string_view format, std::string_view unit) {
    // A unit with its own plan uses up its own script and leaves that of the network and format
    // alone.
    if (PlanState* p = unitPlanState(network, format, unit)) return nextOf(*p);
    return nextFill(network, format);
}

// Reward outcomes are kept per network and format; unit plans are not consulted here.
RewardOutcome AdSandbox::nextRewardOutcome(std::string_view network, std::string_view format) {
    PlanState& p = planState(network, format);
    if (p.nextReward < p.plan.rewardedOutcomes.size()) return p.plan.rewardedOutcomes[p.nextReward++];
    return p.plan.rewarded;
}

void AdSandbox::record(std::string_view network, std::string_view format, std::string_view op,
                       std::vector<Field> extra) {
    std::vector<Field> fields{{"network", network}, {"format", format}, {"op", op}};
    for (auto& f : extra) fields.push_back(std::move(f));
    qel::record("ad", std::move(fields));
}

void AdSandbox::later(double delaySeconds, std::function<void()> fn) {
    ensureHooked();
    const Engine& e = Engine::instance();
    State& s = state();
    // A negative delay counts as zero. A delay of 0.5 asked at real time 10 in frame 600 is due at
    // 10.5, and no earlier than frame 601.
    s.queue.push_back(Delivery{e.realTime() + std::max(0.0, delaySeconds), e.frameCount() + 1, s.seq++, std::move(fn)});
}

void AdSandbox::load(std::string_view network, std::string_view format, std::optional<std::string> unit,
                     std::function<bool()> alive, std::function<void(bool, const std::string&)> deliver) {
    std::vector<Field> extra;
    if (unit) extra.emplace_back("unit", *unit);
    record(network, format, "load", std::move(extra));
    if (observer_) observer_->loadAsked(network, format, false);
    // An absent unit means the caller names none, while a present but empty one fails the load;
    // the short circuit below then leaves the planned outcomes unused.
    const bool invalid = unit && unit->empty();
    const std::string_view u = unit ? std::string_view(*unit) : std::string_view();
    const bool filled = !invalid && (unit ? nextFill(network, format, u) : nextFill(network, format));
    const std::string error = invalid ? "Invalid ad unit" : (filled ? "" : "No fill");
    // The latency comes from the same plan as the outcome, and an invalid unit waits for it too.
    later((unit ? plan(network, format, u) : plan(network, format)).latency,
          [n = std::string(network), f = std::string(format), unit, filled, error, alive = std::move(alive),
           deliver = std::move(deliver)] {
              // Liveness is asked at delivery, not at request, so an object released in between
              // hears nothing. Its planned outcome stays used up, and no "loaded" or "failed" is
              // recorded.
              if (alive && !alive()) {
                  if (observer_) observer_->loadDropped(n, f);
                  return;
              }
              if (observer_) observer_->loadAnswered(n, f, filled);
              std::vector<Field> fields;
              if (unit) fields.emplace_back("unit", *unit);
              if (!filled) fields.emplace_back("error", error);
              // Recorded before the callback, so the log shows the outcome ahead of anything the
              // callback starts.
              record(n, f, filled ? "loaded" : "failed", std::move(fields));
              deliver(filled, error);
          });
}

int AdSandbox::present(std::string_view network, std::string_view format, double seconds, std::function<void()> onClose,
                       std::function<void()> beforeClose) {
    ensureHooked();
    if (observer_) observer_->presented(network, format);
    State& s = state();
    // Any negative duration is stored as -1, which the pump never times out.
    const double closesAt = seconds < 0 ? -1.0 : Engine::instance().realTime() + seconds;
    s.showing.push_back(Presentation{s.nextPresentation, std::string(network), std::string(format), closesAt,
                                     Engine::instance().frameCount() + 1, false, std::move(onClose),
                                     std::move(beforeClose)});
    // Ids start at 1, which leaves 0 free to mean any ad in closeShown.
    return s.nextPresentation++;
}

int AdSandbox::present(std::string_view network, std::string_view format, std::function<void()> onClose,
                       std::function<void()> beforeClose) {
    return present(network, format, plan(network, format).showSeconds, std::move(onClose), std::move(beforeClose));
}

// Nothing is put on screen: the failure is recorded no earlier than the next frame, and then the
// optional callback runs.
void AdSandbox::showFailed(std::string_view network, std::string_view format, std::string error,
                           std::function<void()> then) {
    later(0, [n = std::string(network), f = std::string(format), error = std::move(error), then = std::move(then)] {
        record(n, f, "failed", {{"error", error}});
        if (then) then();
    });
}

// An empty format matches every format of the network. An ad whose close is queued still counts as
// showing, although shown leaves it out.
bool AdSandbox::isShowing(std::string_view network, std::string_view format) {
    return std::any_of(state().showing.begin(), state().showing.end(), [&](const Presentation& p) {
        return p.network == network && (format.empty() || p.format == format);
    });
}

bool AdSandbox::anyShowing() { return !state().showing.empty(); }

std::vector<AdSandbox::Shown> AdSandbox::shown() {
    std::vector<Shown> out;
    const double now = Engine::instance().realTime();
    for (const Presentation& p : state().showing) {
        if (p.closing) continue;
        // An ad closing at 13.0 and asked about at 11.5 has 1.5 seconds left; an overdue one
        // reports 0, and one that waits for the host reports -1.
        out.push_back({p.id, p.network, p.format, p.closesAt < 0 ? -1.0 : std::max(0.0, p.closesAt - now)});
    }
    return out;
}

// A known key gets its probe replaced and keeps its place in the list. Entries go only when the
// state is reset, so a probe must stay callable after its banner is gone.
void AdSandbox::trackBanner(const void* key, std::function<std::optional<BannerOnScreen>()> probe) {
    auto& list = state().banners;
    for (auto& [k, f] : list) {
        if (k == key) {
            f = std::move(probe);
            return;
        }
    }
    list.emplace_back(key, std::move(probe));
}

std::vector<AdSandbox::BannerOnScreen> AdSandbox::banners() {
    std::vector<BannerOnScreen> out;
    for (const auto& [key, probe] : state().banners) {
        if (auto b = probe()) out.push_back(std::move(*b));
    }
    return out;
}

// True as soon as one probe is registered, even if no banner is on screen.
bool AdSandbox::tracksBanners() { return !state().banners.empty(); }

// The list is walked in place, so visit must not register a new banner, which could move the
// entries under the loop.
void AdSandbox::visitBanners(const std::function<void(const BannerOnScreen&)>& visit) {
    for (const auto& [key, probe] : state().banners) {
        if (auto b = probe()) visit(*b);
    }
}

bool AdSandbox::closeShownId(int id) {
    for (const Presentation& p : state().showing) {
        if (p.id == id && !p.closing) return closeShown(p.network, id);
    }
    return false;
}

bool AdSandbox::closeShown(std::string_view network) { return closeShown(network, 0); }

// Closes the first match in the order shown, one ad per call. The ad leaves the list in a later
// frame, so its handlers never run inside this call.
bool AdSandbox::closeShown(std::string_view network, int onlyId) {
    for (Presentation& p : state().showing) {
        if ((!network.empty() && p.network != network) || p.closing || (onlyId != 0 && p.id != onlyId)) continue;
        p.closing = true;
        const int id = p.id;
        later(0, [id] {
            auto& showing = state().showing;
            // Searched again by id, since other ads may have come or gone and shifted the
            // positions.
            auto it = std::find_if(showing.begin(), showing.end(), [id](const Presentation& q) { return q.id == id; });
            if (it == showing.end()) return;
            // Moved out and erased before its handlers run, so they find the ad gone and may
            // present another without disturbing this one.
            Presentation done = std::move(*it);
            showing.erase(it);
            finish(done);
        });
        return true;
    }
    return false;
}

// A click is only recorded: the ad stays up and no handler is called.
bool AdSandbox::clickShown(std::string_view network) {
    for (const Presentation& p : state().showing) {
        if ((!network.empty() && p.network != network) || p.closing) continue;
        record(p.network, p.format, "clicked");
        return true;
    }
    return false;
}

void AdSandbox::setUnityAdsSupported(bool supported) { state().unitySupported = supported; }
bool AdSandbox::unityAdsSupported() { return state().unitySupported; }

void AdSandbox::setScreen(int heightPixels, double pixelsPerUnit) {
    state().screenHeight = heightPixels;
    // A zero or negative density is stored as 1.0.
    state().pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0;
}
int AdSandbox::screenHeightPixels() { return state().screenHeight; }
double AdSandbox::pixelsPerUnit() { return state().pixelsPerUnit; }

namespace {
// Out of line, so that a pump with nothing queued or showing returns without its register saves.
[[gnu::noinline]] void deliver(State& s);
}  // namespace

void AdSandbox::pump() {
    State& s = state();
    if (!s.queue.empty() || !s.showing.empty()) deliver(s);
}

namespace {
void deliver(State& s) {
    const Engine& e = Engine::instance();
    const double now = e.realTime() + kDueEpsilon;
    // Compared after each callback: if one starts a new app run, the remaining callbacks belong to
    // the old run and are dropped.
    const unsigned run = s.run;

    // Take the due deliveries out first: whatever they queue waits for a later frame.
    std::vector<Delivery> due;
    auto& q = s.queue;
    for (auto it = q.begin(); it != q.end();) {
        if (it->due <= now && it->notBeforeFrame <= e.frameCount()) {
            due.push_back(std::move(*it));
            it = q.erase(it);
        } else {
            ++it;
        }
    }
    // Orders by due time first, so an answer due at 5.0 with seq 7 runs before one due at 5.2 with
    // seq 3.
    std::stable_sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Delivery& d : due) {
        d.fn();
        if (s.run != run) return;
    }

    // Then the full-screen ads whose time is up, in the order they were shown, so that an ad's opening
    // is always heard before its close.
    std::vector<Presentation> closing;
    for (auto it = s.showing.begin(); it != s.showing.end();) {
        // Ads marked closing are passed over, because their queued delivery removes them.
        if (!it->closing && it->closesAt >= 0 && it->closesAt <= now && it->notBeforeFrame <= e.frameCount()) {
            closing.push_back(std::move(*it));
            it = s.showing.erase(it);
        } else {
            ++it;
        }
    }
    for (Presentation& p : closing) {
        // These ads have already left the list, so a close handler can present the next ad without
        // upsetting this loop.
        finish(p);
        if (s.run != run) return;
    }
}
}  // namespace

// Counts queued loads, show failures and host closes, but not the ads waiting for their time to
// run out.
std::size_t AdSandbox::pendingCount() { return state().queue.size(); }

}  // namespace qel
