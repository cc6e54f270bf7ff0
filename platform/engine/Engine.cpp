#include "platform/engine/Engine.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timeline.h"

namespace qel {

using detail::frameClock;

namespace {
// Absorbs the rounding of summed frame steps, so 25 s at 60 fps are reached on frame 1500.
constexpr double kTimeEpsilon = 1e-9;
// A long stall must not run hundreds of physics steps in one frame.
constexpr int kMaxFixedStepsPerFrame = 10;
// How far the per-frame walks fetch ahead: components and routine frames are scattered over the heap,
// and without it a frame over many objects waits on memory once per object.
constexpr std::size_t kFetchAhead = 16;

// Keeps collect() from freeing anything while it lives.
class SweepHold {
public:
    explicit SweepHold(int& depth) : depth_(depth) { ++depth_; }
    ~SweepHold() { --depth_; }
    SweepHold(const SweepHold&) = delete;
    SweepHold& operator=(const SweepHold&) = delete;

private:
    int& depth_;
};

}  // namespace

// onEnable delivered and onDisable not yet means enabled on an active object; checking the component's
// own flags keeps the per-frame loops from touching the object.
inline bool Engine::ticking(const Component* c) { return c->started_ && c->enabledCalled_ && !c->destroyed_; }

void Engine::remake(detail::TickList& list) {
    list.live.clear();
    list.at.clear();
    for (std::size_t i = 0; i < list.all.size(); ++i) {
        if (!ticking(list.all[i])) continue;
        list.live.push_back(list.all[i]);
        list.at.push_back(i);
    }
}

// While no callback changes which components run, those that run are the live list. Once one does,
// the rest of the walk is the whole list's, each checked as it comes, as if the walk had been over it
// from the start: one disabled by an earlier callback is skipped, one enabled is called, and a component
// added meanwhile is visited but has not started.
template <class Call>
void Engine::tickAll(detail::TickList& list, Call call) {
    if (list.madeAt != tickRevision_) {
        remake(list);
        list.madeAt = tickRevision_;
    }
    const std::uint64_t revision = tickRevision_;
    const std::size_t n = list.live.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Components lie scattered over the heap: fetched ahead in a long list.
        if (n > kFetchAhead && i + kFetchAhead < n) __builtin_prefetch(list.live[i + kFetchAhead]);
        call(list.live[i]);
        if (tickRevision_ != revision) [[unlikely]] {
            for (std::size_t j = list.at[i] + 1; j < list.all.size(); ++j) {
                if (ticking(list.all[j])) call(list.all[j]);
            }
            return;
        }
    }
}

detail::OwnedWork& Engine::workOf(Component& c) {
    if (!c.work_) c.work_.reset(instance().workPool_.make());
    return *c.work_;
}

void detail::ReturnWork::operator()(OwnedWork* work) const { Engine::instance().workPool_.free(work); }

Engine& Engine::make() {
    static Engine engine;
    instance_ = &engine;
    return engine;
}

Engine::Engine() : scenes_(*this) {
    Timeline::global().setClock([] { return TimeStamp{frameClock.frameCount, frameClock.time, frameClock.realTime}; });
}

Engine::~Engine() { clearAll(); }

void Engine::clearAll() {
    // Nothing may reach a freed routine or call through its owner while the objects go.
    for (auto& o : objects_) {
        for (auto& c : o->components_) c->work_.reset();
    }
    for (auto& r : routines_) {
        if (r->handle) r->handle.destroy();
    }
    routines_.clear();
    freeCalls(false);
    for (detail::TickList* list : {&updates_, &lateUpdates_, &fixedUpdates_, &guis_}) {
        list->all.clear();
        list->live.clear();
        list->at.clear();
    }
    ++tickRevision_;
    pendingStart_.clear();
    pendingAwake_.clear();
    destroyQueue_.clear();
    componentsRemoved_.clear();
    for (auto& r : registries_) r->clear();
    componentsDied_ = objectsDied_ = callsEnded_ = routinesEnded_ = false;
    endOfFrameWaits_ = 0;
    untimedWaits_ = true;
    scheduledDue_ = std::numeric_limits<double>::infinity();
    for (auto& o : objects_) o->destroyed_ = true;
    // Children are freed with the list, so no transform points at a freed object while it goes.
    for (auto& o : objects_) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    objects_.clear();
    scenes_.reset();
}

void Engine::newRun(std::uint64_t seed) {
    clearAll();
    StaticReset::resetAll();
    frameClock = {};
    fixedAccumulator_ = 0;
    targetFrameRate_ = 60;
    quitRequested_ = false;
    Timeline::global().clear();
    Random::initState(seed);
}

// ---- objects -------------------------------------------------------------------------------------

Scene* Engine::sceneForNewObject() {
    if (building_) return building_;
    if (Scene* s = scenes_.activeScene()) return s;
    return scenes_.looseScene();
}

GameObject& Engine::create(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    GameObject& o = *objects_.back();
    o.scene_ = sceneForNewObject();
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(&o);
        o.awaitingAwake_ = true;
    }
    if (parent) o.transform_.setParent(parent, false);
    return o;
}

// The built objects are held until every one has woken: one that the builder or an awake destroys
// outside a frame must not be freed while it is still on the list.
void Engine::buildDeferred(const std::function<void()>& build) {
    {
        const SweepHold hold(sweepHeld_);
        ++buildDepth_;
        const std::size_t first = pendingAwake_.size();
        build();
        --buildDepth_;
        if (buildDepth_ > 0) return;
        std::vector<GameObject*> built(pendingAwake_.begin() + static_cast<std::ptrdiff_t>(first), pendingAwake_.end());
        pendingAwake_.clear();
        for (GameObject* o : built) o->awaitingAwake_ = false;
        for (GameObject* o : built) {
            if (o->destroyed_ || !o->activeInHierarchy_) continue;
            for (std::size_t i = 0; i < o->components_.size(); ++i) activate(*o->components_[i]);
        }
    }
    if (!inFrame_) collect();
}

void Engine::registerComponent(Component& c) {
    if (c.callbacks_ & Component::kUpdate) updates_.all.push_back(&c);
    if (c.callbacks_ & Component::kLateUpdate) lateUpdates_.all.push_back(&c);
    if (c.callbacks_ & Component::kFixedUpdate) fixedUpdates_.all.push_back(&c);
    if (c.callbacks_ & Component::kOnGUI) guis_.all.push_back(&c);
    ++tickRevision_;
    GameObject& o = c.gameObject();
    if (!o.awaitingAwake_ && o.activeInHierarchy_) activate(c);
}

// Awake on first activation, then onEnable when the component is enabled.
void Engine::activate(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (c.destroyed_ || !c.gameObject().activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        setEnabledCalled(c, true);
        c.onEnable();
        if (!c.started_) pendingStart_.push_back(&c);
    }
}

void Engine::deactivate(Component& c) {
    stopAllRoutines(c);
    if (c.enabledCalled_) {
        setEnabledCalled(c, false);
        c.onDisable();
    }
}

void Engine::setEnabledCalled(Component& c, bool on) {
    c.enabledCalled_ = on;
    ++tickRevision_;
    if (c.registry_ == 0) return;
    ComponentRegistry& r = registry(c.registry_);
    detail::OwnedWork& work = workOf(c);
    if (on) work.registryPlace = r.add(c);
    else if (Component* moved = r.remove(work.registryPlace)) moved->work_->registryPlace = work.registryPlace;
}

void Engine::addRegistries(std::uint16_t upTo) {
    while (registries_.size() < upTo) registries_.push_back(std::make_unique<ComponentRegistry>());
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed_ || object.destroyQueued_) return;
    if (!inFrame_) {
        destroyImmediate(object);
        collect();
        return;
    }
    object.destroyQueued_ = true;
    destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& c) {
    if (c.destroyed_) return;
    {
        const SweepHold hold(sweepHeld_);
        if (c.gameObject().activeInHierarchy_) deactivate(c);
        stopAllRoutines(c);
        cancelScheduled(c, "", true);
        if (c.awoken_) c.onDestroy();
        c.destroyed_ = true;
        ++tickRevision_;
        componentsDied_ = true;
        componentsRemoved_.push_back(&c.gameObject());
        garbage_ = true;
    }
    if (!inFrame_) collect();
}

void Engine::destroyImmediate(GameObject& object) {
    destroyNow(object);
    if (!inFrame_) collect();
}

void Engine::destroyNow(GameObject& object) {
    if (object.destroyed_) return;
    const SweepHold hold(sweepHeld_);
    finishDestroy(object);
    if (object.transform_.parent_) {
        auto& siblings = object.transform_.parent_->children_;
        std::erase(siblings, &object.transform_);
        object.transform_.parent_ = nullptr;
    }
    objectsDied_ = componentsDied_ = true;
    garbage_ = true;
}

// In order. A scene's objects lie scattered over the heap, so what destroying the next ones reads is
// fetched in stages ahead: the object, then its component list, then its components.
void Engine::destroyEach(const std::vector<GameObject*>& objects) {
    const std::size_t n = objects.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 3 * kFetchAhead < n) {
            const char* o = reinterpret_cast<const char*>(objects[i + 3 * kFetchAhead]);
            for (std::size_t line = 0; line < sizeof(GameObject); line += 64) __builtin_prefetch(o + line);
        }
        if (i + 2 * kFetchAhead < n) __builtin_prefetch(objects[i + 2 * kFetchAhead]->components_.data());
        if (i + kFetchAhead < n) {
            for (const auto& c : objects[i + kFetchAhead]->components_) __builtin_prefetch(c.get());
        }
        destroyNow(*objects[i]);
    }
}

// Children first, each component disabled then destroyed; memory is freed later by collect().
void Engine::finishDestroy(GameObject& object) {
    object.destroyed_ = true;
    for (Transform* child : object.transform_.children_) {
        if (!child->gameObject().destroyed_) finishDestroy(child->gameObject());
    }
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        if (object.activeInHierarchy_) deactivate(*c);
        stopAllRoutines(*c);
        cancelScheduled(*c, "", true);
        if (c->awoken_) c->onDestroy();
        c->destroyed_ = true;
        ++tickRevision_;
    }
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform_.root().gameObject();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scenes_.persistentScene();
        for (Transform* c : o->transform_.children_) stack.push_back(&c->gameObject());
    }
}

// Outside a frame a callback of an object being destroyed may destroy more, which collects at once;
// that sweep waits for the outermost destruction, or it would free the object under its feet.
void Engine::collect() {
    if (!garbage_ || sweepHeld_ > 0) return;
    garbage_ = false;
    if (componentsDied_) {
        auto dead = [](Component* c) { return c->isDestroyed(); };
        for (detail::TickList* list : {&updates_, &lateUpdates_, &fixedUpdates_, &guis_}) std::erase_if(list->all, dead);
        ++tickRevision_;
        std::erase_if(pendingStart_, dead);
    }
    // Freed with the objects that ran them rather than a frame later, so a scene's memory is
    // released together and the next one is laid out as compactly.
    if (routinesEnded_) dropEndedRoutines();
    if (callsEnded_) {
        callsEnded_ = false;
        freeCalls(true);
    }
    if (componentsDied_) {
        componentsDied_ = false;
        // The components of a destroyed object go with it below.
        for (GameObject* o : componentsRemoved_) {
            if (!o->destroyed_) std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
        }
        componentsRemoved_.clear();
    }
    if (objectsDied_) {
        objectsDied_ = false;
        std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
    }
    scenes_.dropRetired();
}

GameObject* Engine::find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

GameObject* Engine::findIncludingInactive(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

std::size_t Engine::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed_; }));
}

// ---- frame ---------------------------------------------------------------------------------------

int Engine::pumpAt(void (*pump)()) const {
    for (std::size_t i = 0; i < pumps_.size(); ++i) {
        if (pumps_[i].second == pump) return static_cast<int>(i);
    }
    return -1;
}

void Engine::addFramePump(int slot, void (*pump)()) {
    if (pumpAt(pump) >= 0) {
        wakeFramePump(pump);
        return;
    }
    if (pumps_.size() >= kMaxFramePumps) {
        Log::error("frame pump refused: " + std::to_string(kMaxFramePumps) + " pumps already");
        return;
    }
    const auto at = std::upper_bound(pumps_.begin(), pumps_.end(), slot, [](int s, const auto& p) { return s < p.first; });
    const auto i = static_cast<unsigned>(at - pumps_.begin());
    pumps_.insert(at, {slot, pump});
    // The flags of the pumps after it move up with them.
    const std::uint64_t below = (std::uint64_t{1} << i) - 1;
    pumpsAwake_ = (pumpsAwake_ & below) | ((pumpsAwake_ & ~below) << 1) | (std::uint64_t{1} << i);
}

void Engine::wakeFramePump(void (*pump)()) {
    if (const int i = pumpAt(pump); i >= 0) pumpsAwake_ |= std::uint64_t{1} << i;
}

void Engine::idleFramePump(void (*pump)()) {
    if (const int i = pumpAt(pump); i >= 0) pumpsAwake_ &= ~(std::uint64_t{1} << i);
}

bool Engine::framePumpAwake(void (*pump)()) const {
    const int i = pumpAt(pump);
    return i >= 0 && (pumpsAwake_ >> i & 1) != 0;
}

void Engine::addPhysicsStepPump(void (*pump)()) {
    if (std::find(physicsPumps_.begin(), physicsPumps_.end(), pump) == physicsPumps_.end()) physicsPumps_.push_back(pump);
}

int Engine::addFrameHook(std::function<void()> hook) {
    hooks_.emplace_back(nextHook_, std::move(hook));
    return nextHook_++;
}

void Engine::removeFrameHook(int id) {
    std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

void Engine::setTimeScale(float scale) {
    if (scale < 0) scale = 0;
    if (scale == frameClock.timeScale) return;
    frameClock.timeScale = scale;
    record("timescale", {{"value", static_cast<double>(scale)}});
}

void Engine::startPending() {
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || !c->enabledCalled_ || c->destroyed_) continue;
        c->started_ = true;
        ++tickRevision_;
        c->start();
    }
    pendingStart_.clear();
}

// On a cache line of its own, so that the walks' loops keep their alignment whatever code comes before
// them in the program: the frame over a thousand components varied by a seventh with the layout.
[[gnu::aligned(64)]] void Engine::frame(double realDelta) {
    inFrame_ = true;
    ++frameClock.frameCount;
    frameClock.unscaledDeltaTime = static_cast<float>(realDelta);
    frameClock.deltaTime = static_cast<float>(realDelta * frameClock.timeScale);
    frameClock.realTime += realDelta;
    frameClock.time += realDelta * frameClock.timeScale;

    // The awake pumps in slot order, the flags read again after each call: one woken by an earlier
    // pump runs in this frame.
    for (std::uint64_t due = pumpsAwake_; due != 0;) {
        const int i = std::countr_zero(due);
        pumps_[static_cast<std::size_t>(i)].second();
        due = pumpsAwake_ & ~((std::uint64_t{2} << i) - 1);
    }
    for (std::size_t i = 0; i < hooks_.size(); ++i) hooks_[i].second();

    fixedAccumulator_ += realDelta * frameClock.timeScale;
    for (int steps = 0; fixedAccumulator_ + kTimeEpsilon >= Time::fixedDeltaTime(); ++steps) {
        fixedAccumulator_ -= Time::fixedDeltaTime();
        if (steps >= kMaxFixedStepsPerFrame) continue;
        tickAll(fixedUpdates_, [](Component* c) { c->fixedUpdate(); });
        for (std::size_t i = 0; i < physicsPumps_.size(); ++i) physicsPumps_[i]();
    }

    // Each pass below is entered only when it has something to do.
    if (!pendingStart_.empty()) startPending();
    tickAll(updates_, [](Component* c) { c->update(); });
    if (untimedWaits_ || routinesEnded_ || frameClock.time + kTimeEpsilon >= gameTimeDue_ ||
        frameClock.realTime + kTimeEpsilon >= realTimeDue_)
        resumeRoutines(false);
    if (frameClock.time + kTimeEpsilon >= scheduledDue_) runScheduled();
    tickAll(lateUpdates_, [](Component* c) { c->lateUpdate(); });
    tickAll(guis_, [](Component* c) { c->onGUI(); });
    if (endOfFrameWaits_ != 0) resumeRoutines(true);

    if (scenes_.anyQueued()) scenes_.processQueue();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) destroyNow(*destroyQueue_[i]);
    destroyQueue_.clear();
    inFrame_ = false;
    collect();
}

void Engine::pause(bool paused) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.destroyed_ || !o.activeInHierarchy_) continue;
        for (std::size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            if (!c.destroyed_ && c.enabled_) c.onApplicationPause(paused);
        }
    }
}

void Engine::quit() {
    quitRequested_ = true;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.destroyed_ || !o.activeInHierarchy_) continue;
        for (std::size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            if (!c.destroyed_ && c.enabled_) c.onApplicationQuit();
        }
    }
}

// ---- routines ------------------------------------------------------------------------------------

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    if (owner.destroyed_ || !owner.gameObject().activeInHierarchy_) {
        Log::error("Coroutine couldn't be started because the game object '" + owner.gameObject().name() + "' is inactive!");
        h.destroy();
        return 0;
    }
    routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{nextRoutine_++, &owner, h}));
    RoutineEntry& e = *routines_.back();
    workOf(owner).routines.push_back(&e);
    h.promise().owner = &owner;
    resume(e);
    return e.id;
}

void Engine::resume(RoutineEntry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    const bool stopped = e.cancelled;  // then it has already left its owner's list
    auto& p = e.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Log::error(std::string("Exception in coroutine: ") + ex.what());
        } catch (...) {
            Log::error("Exception in coroutine");
        }
        e.cancelled = true;
    }
    if (e.handle.done() || e.cancelled) {
        if (!stopped) std::erase(e.owner->work_->routines, &e);
        *p.finished = true;
        e.handle.destroy();
        e.handle = {};
        e.cancelled = true;
        routinesEnded_ = true;
    } else {
        p.suspendedAt = frameClock.frameCount;
        if (p.wait == WaitKind::EndOfFrame) ++endOfFrameWaits_;
    }
}

void Engine::resumeRoutines(bool endOfFrame) {
    // Most frames no routine waits for the end of the frame; those that do were counted as they suspended.
    if (endOfFrame) {
        if (endOfFrameWaits_ == 0) return;
        endOfFrameWaits_ = 0;
    } else {
        // Most frames every routine waits on a time not yet reached.
        if (!untimedWaits_ && frameClock.time + kTimeEpsilon < gameTimeDue_ && frameClock.realTime + kTimeEpsilon < realTimeDue_) {
            if (routinesEnded_) dropEndedRoutines();
            return;
        }
        // The waits are noted again below, for those that stay, and as the resumed ones suspend.
        untimedWaits_ = false;
        gameTimeDue_ = realTimeDue_ = std::numeric_limits<double>::infinity();
    }
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // The entry two steps ahead of its frame, so both are in cache when their turn comes.
        if (i + 2 * kFetchAhead < routines_.size()) __builtin_prefetch(routines_[i + 2 * kFetchAhead].get());
        if (i + kFetchAhead < routines_.size()) {
            const RoutineEntry& ahead = *routines_[i + kFetchAhead];
            if (ahead.handle) __builtin_prefetch(&ahead.handle.promise());
        }
        RoutineEntry& e = *routines_[i];
        if (e.cancelled || !e.handle) continue;
        auto& p = e.handle.promise();
        bool ready = false;
        if (endOfFrame) {
            ready = p.wait == WaitKind::EndOfFrame;
        } else if (frameClock.frameCount > p.suspendedAt) {
            switch (p.wait) {
                case WaitKind::GameTime: ready = frameClock.time + kTimeEpsilon >= p.until; break;
                case WaitKind::RealTime: ready = frameClock.realTime + kTimeEpsilon >= p.until; break;
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::Until: ready = p.predicate && p.predicate(); break;
                case WaitKind::Child: ready = p.childFinished && *p.childFinished; break;
                default: break;
            }
        }
        // A routine whose predicate stopped it is already cancelled here.
        if (ready && !e.cancelled) {
            p.wait = WaitKind::None;
            p.predicate = nullptr;
            resume(e);
        } else if (!endOfFrame) {
            noteWait(p.wait, p.until);
        }
    }
    if (routinesEnded_) dropEndedRoutines();
}

void Engine::noteWait(WaitKind kind, double until) {
    switch (kind) {
        case WaitKind::GameTime: gameTimeDue_ = std::min(gameTimeDue_, until); break;
        case WaitKind::RealTime: realTimeDue_ = std::min(realTimeDue_, until); break;
        case WaitKind::None:
        case WaitKind::EndOfFrame: break;  // never resumed by the frame's pass (the end of the frame's own)
        default: untimedWaits_ = true; break;
    }
}

void Engine::dropEndedRoutines() {
    routinesEnded_ = false;
    std::erase_if(routines_, [](const auto& e) { return e->cancelled && !e->running && !e->handle; });
}

// Off its owner's list already. The routine that is running now is destroyed by resume() once it suspends.
void Engine::endRoutine(RoutineEntry& e) {
    e.cancelled = true;
    routinesEnded_ = true;
    if (!e.running) {
        *e.handle.promise().finished = true;
        e.handle.destroy();
        e.handle = {};
    }
}

void Engine::stopRoutine(Component& owner, RoutineId id) {
    if (!owner.work_) return;
    auto& mine = owner.work_->routines;
    const auto it = std::find_if(mine.begin(), mine.end(), [id](const RoutineEntry* e) { return e->id == id; });
    if (it == mine.end()) return;
    RoutineEntry& e = **it;
    mine.erase(it);
    endRoutine(e);
}

void Engine::stopAllRoutines(Component& owner) {
    if (!owner.work_ || owner.work_->routines.empty()) return;
    // Taken first: ending a routine destroys its frame, whose locals may start or stop routines.
    std::vector<RoutineEntry*> mine;
    mine.swap(owner.work_->routines);
    for (RoutineEntry* e : mine) endRoutine(*e);
}

std::size_t Engine::routineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->cancelled; }));
}

// ---- scheduled calls -----------------------------------------------------------------------------


void Engine::schedule(Component& owner, std::string name, double delay, double interval, std::function<void()> call) {
    if (owner.destroyed_) return;
    detail::OwnedWork& work = workOf(owner);
    ScheduledCall* s = callPool_.make(ScheduledCall{&owner, frameClock.time + std::max(0.0, delay), interval, false, nullptr,
                                                    work.calls, scheduled_.size(), std::move(name), std::move(call)});
    if (work.calls) work.calls->prevOfOwner = s;
    work.calls = s;
    scheduled_.push_back(s);
    scheduledDue_ = std::min(scheduledDue_, s->due);
}

void Engine::unlink(ScheduledCall& s) {
    if (s.prevOfOwner) s.prevOfOwner->nextOfOwner = s.nextOfOwner;
    else s.owner->work_->calls = s.nextOfOwner;
    if (s.nextOfOwner) s.nextOfOwner->prevOfOwner = s.prevOfOwner;
    s.prevOfOwner = s.nextOfOwner = nullptr;
}

// A cancelled call is freed at once, while it is in the cache, and leaves a gap in the list that the
// frame passes over without reading the call; a call running now is a copy, so it may cancel itself.
void Engine::endCall(ScheduledCall& s) {
    unlink(s);
    scheduled_[s.index] = nullptr;
    callPool_.free(&s);
    callsEnded_ = true;
}

// Frees the calls that ran once (or all, the objects going too) and closes the gaps, keeping the order.
void Engine::freeCalls(bool onlyCancelled) {
    std::size_t kept = 0;
    for (ScheduledCall* s : scheduled_) {
        if (!s) continue;
        if (onlyCancelled && !s->cancelled) {
            s->index = kept;
            scheduled_[kept++] = s;
        } else {
            callPool_.free(s);
        }
    }
    scheduled_.resize(kept);
}

void Engine::cancelScheduled(Component& owner, std::string_view name, bool all) {
    garbage_ = true;
    if (!owner.work_) return;
    for (ScheduledCall* s = owner.work_->calls; s;) {
        ScheduledCall* next = s->nextOfOwner;
        if (all || s->name == name) endCall(*s);
        s = next;
    }
}

bool Engine::isScheduled(const Component& owner, std::string_view name) const {
    if (!owner.work_) return false;
    for (const ScheduledCall* s = owner.work_->calls; s; s = s->nextOfOwner) {
        if (s->name == name) return true;
    }
    return false;
}

void Engine::runScheduled() {
    // The earliest due of the calls that stay; those scheduled meanwhile lower it as they come.
    scheduledDue_ = std::numeric_limits<double>::infinity();
    double earliest = scheduledDue_;
    const std::size_t n = scheduled_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kFetchAhead < n) __builtin_prefetch(scheduled_[i + kFetchAhead]);
        if (!scheduled_[i]) continue;
        ScheduledCall& s = *scheduled_[i];
        if (s.cancelled) continue;
        if (frameClock.time + kTimeEpsilon < s.due) {
            earliest = std::min(earliest, s.due);
            continue;
        }
        if (s.interval < 0) {
            s.cancelled = true;
            unlink(s);
            callsEnded_ = true;
            garbage_ = true;
        } else {
            // At most once per frame, however short the interval.
            s.due = std::max(s.due + s.interval, frameClock.time + kTimeEpsilon * 2);
            earliest = std::min(earliest, s.due);
        }
        auto call = s.call;  // the call may schedule more and grow the list
        call();
    }
    scheduledDue_ = std::min(scheduledDue_, earliest);
}

}  // namespace qel
