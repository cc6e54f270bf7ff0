#pragma once
// The engine runtime: owns every object, runs the frame, the waiting routines and the scheduled calls,
// and keeps the clock. One engine per process (Engine::instance()); newRun() starts a clean app run.
//
// A frame, in order: clock advance; frame hooks (platform services deliver their callbacks here);
// physics steps (fixed 0.02 s of game time); start of new components; update; routines; scheduled calls;
// lateUpdate; onGUI; end-of-frame routines; queued scene loads; deferred destruction.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SlotPool.h"
#include "platform/engine/Time.h"

namespace qel {

namespace detail {
struct RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine::Handle handle;
    bool running = false;
    bool cancelled = false;
};
// What the frame reads of every call comes first, in one cache line.
struct ScheduledCall {
    Component* owner;
    double due;
    double interval;  // < 0: once
    bool cancelled;
    // The owner's other pending calls: ending one unlinks it, with no list of the owner's to search.
    ScheduledCall* prevOfOwner;
    ScheduledCall* nextOfOwner;
    std::size_t index;  // in the engine's list of calls
    std::string name;
    std::function<void()> call;
};
// The components with one per-frame callback, and those of them that run: the frame walks only the
// second list, made again from the first whenever a component starts, is enabled, disabled, added or
// destroyed (the engine's tick revision), so components of inactive objects cost nothing per frame.
struct TickList {
    std::vector<Component*> all;   // in registration order
    std::vector<Component*> live;  // the running ones at the last making, in the same order
    std::vector<std::size_t> at;   // live[i]'s place in all
    std::uint64_t madeAt = ~std::uint64_t{0};
};
struct OwnedWork {
    std::vector<RoutineEntry*> routines;  // running, in start order
    ScheduledCall* calls = nullptr;       // pending, the newest first
    std::uint32_t registryPlace = 0;      // in its kind's registry, while a member
};
}  // namespace detail

class Engine {
public:
    // Inline: it is asked for many times a frame.
    static Engine& instance() {
        if (!instance_) [[unlikely]]
            return make();
        return *instance_;
    }

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A fresh app run: every object destroyed without callbacks, static state of every registered class
    // reset, clock and time scale back to start, timeline cleared, random source seeded. The build list
    // and the frame hooks stay.
    void newRun(std::uint64_t seed = 0);

    // Runs one frame that lasted `realDelta` seconds of real time.
    void frame(double realDelta);
    bool inFrame() const { return inFrame_; }

    // Objects. A new object joins the scene being built, else the active scene.
    GameObject& create(std::string name, Transform* parent = nullptr);
    // Runs `build`, then awake/onEnable for every object it created, as a loaded scene or prefab does,
    // so that fields set by the builder are in place before the components wake.
    void buildDeferred(const std::function<void()>& build);
    // Destroyed at the end of the frame (at once outside a frame).
    void destroy(GameObject& object);
    void destroy(Component& component);
    void destroyImmediate(GameObject& object);
    void dontDestroyOnLoad(GameObject& object);

    // Look-up over the loaded scenes; active objects only, in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* findIncludingInactive(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (T* t : o->getComponents<T>()) out.push_back(t);
        }
        return out;
    }
    std::size_t objectCount() const;
    // The enabled components of a registered kind on active objects (see ComponentRegistry.h).
    template <class T>
    const ComponentRegistry& registered() {
        static_assert(std::is_same_v<typename T::Registered, T>, "T names its own registry");
        return registry(ComponentRegistry::idOf<T>());
    }

    SceneManager& scenes() { return scenes_; }

    // The platform services' pumps: called at the start of every frame before the frame hooks, in the
    // order of their slots whoever added them first; adding a pump that is there already keeps its slot,
    // so a service used before a host hooked it can hook itself. They stay across app runs. A pump with
    // nothing left to do takes itself off the frame's list (idleFramePump, in its own call or outside a
    // frame) and its service puts it back when it queues work (wakeFramePump, or adding it again): a pump
    // woken during a frame runs in that frame if its slot comes after the pump running now, as it would
    // if every pump were called every frame. A pump is added awake; at most kMaxFramePumps.
    static constexpr std::size_t kMaxFramePumps = 64;
    void addFramePump(int slot, void (*pump)());
    void wakeFramePump(void (*pump)());
    void idleFramePump(void (*pump)());
    bool framePumpAwake(void (*pump)()) const;

    // Called after every physics step's fixedUpdate calls (trigger contacts); added once, kept across runs.
    void addPhysicsStepPump(void (*pump)());
    // Called at the start of every frame, in the order added.
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);

    // App life cycle notifications to every component.
    void pause(bool paused);
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // Clock.
    double time() const { return detail::frameClock.time; }
    double realTime() const { return detail::frameClock.realTime; }
    float deltaTime() const { return detail::frameClock.deltaTime; }
    float unscaledDeltaTime() const { return detail::frameClock.unscaledDeltaTime; }
    std::int64_t frameCount() const { return detail::frameClock.frameCount; }
    float timeScale() const { return detail::frameClock.timeScale; }
    void setTimeScale(float scale);
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Used by components and routines.
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(Component& owner, RoutineId id);
    void stopAllRoutines(Component& owner);
    void schedule(Component& owner, std::string name, double delay, double interval, std::function<void()> call);
    void cancelScheduled(Component& owner, std::string_view name, bool all);
    bool isScheduled(const Component& owner, std::string_view name) const;
    std::size_t routineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend struct detail::ReturnWork;

    using RoutineEntry = detail::RoutineEntry;
    using ScheduledCall = detail::ScheduledCall;

    friend void detail::suspendOn(Routine::Handle h, WaitKind kind, double until);

    static Engine& make();
    static inline Engine* instance_ = nullptr;

    static bool ticking(const Component* c);
    static detail::OwnedWork& workOf(Component& c);
    void registerComponent(Component& c);
    // Sets whether onEnable was delivered and not yet onDisable, which is membership of the kind's registry.
    void setEnabledCalled(Component& c, bool on);
    // Inline: systems ask for theirs every step.
    ComponentRegistry& registry(std::uint16_t id) {
        if (id > registries_.size()) [[unlikely]]
            addRegistries(id);
        return *registries_[id - 1];
    }
    void addRegistries(std::uint16_t upTo);
    void activate(Component& c);
    void deactivate(Component& c);
    void resume(RoutineEntry& e);
    void endRoutine(RoutineEntry& e);
    void dropComponent(Component& c);
    void resumeRoutines(bool endOfFrame);
    // A routine suspended on `kind`: what the next pass of resumeRoutines has to look at.
    void noteWait(WaitKind kind, double until);
    void dropEndedRoutines();
    void runScheduled();
    static void unlink(ScheduledCall& s);
    void endCall(ScheduledCall& s);
    void freeCalls(bool onlyCancelled);
    void startPending();
    void destroyNow(GameObject& object);
    void destroyEach(const std::vector<GameObject*>& objects);
    void finishDestroy(GameObject& object);
    void collect();
    void clearAll();
    Scene* sceneForNewObject();

    std::vector<std::unique_ptr<GameObject>> objects_;
    template <class Call>
    void tickAll(detail::TickList& list, Call call);
    static void remake(detail::TickList& list);

    detail::TickList updates_, lateUpdates_, fixedUpdates_, guis_;
    // Raised whenever the set of running components may have changed (see TickList).
    std::uint64_t tickRevision_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingAwake_;
    std::vector<GameObject*> destroyQueue_;
    // What collect() has to sweep, so that it touches only the lists that hold something dead.
    std::vector<GameObject*> componentsRemoved_;  // live objects that lost a component
    bool componentsDied_ = false;
    bool objectsDied_ = false;
    bool callsEnded_ = false;
    bool routinesEnded_ = false;
    std::size_t endOfFrameWaits_ = 0;  // suspensions on the end of the frame since its last pass
    // No routine waiting on game or real time is due before these, and none waits on anything else
    // (the next frame, a predicate, a child) unless untimedWaits_: then a pass would resume nothing.
    double gameTimeDue_ = 0, realTimeDue_ = 0;
    bool untimedWaits_ = true;
    int sweepHeld_ = 0;  // destructions in progress
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    // Before the lists that point into them. A component's work and its calls come from pools of their
    // own: a scene's components make theirs one after the other and end them together.
    detail::SlotPool<ScheduledCall> callPool_;
    detail::SlotPool<detail::OwnedWork> workPool_;
    std::vector<ScheduledCall*> scheduled_;  // null where a cancelled call was, until collected
    // No pending call is due before this: a frame before it passes the calls by.
    double scheduledDue_ = std::numeric_limits<double>::infinity();
    std::vector<std::unique_ptr<ComponentRegistry>> registries_;  // by id - 1
    std::vector<std::pair<int, void (*)()>> pumps_;  // by slot
    std::uint64_t pumpsAwake_ = 0;                    // bit i: pumps_[i] is called by the frame
    int pumpAt(void (*pump)()) const;                 // its place in pumps_, or -1
    std::vector<void (*)()> physicsPumps_;
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    SceneManager scenes_;
    Scene* building_ = nullptr;
    int buildDepth_ = 0;
    int nextHook_ = 1;
    RoutineId nextRoutine_ = 1;
    bool inFrame_ = false;
    bool garbage_ = false;
    bool quitRequested_ = false;

    // The clock itself is detail::frameClock (Time.h).
    double fixedAccumulator_ = 0;
    int targetFrameRate_ = 60;
};

// Shorthand for Engine::instance().
inline Engine& engine() { return Engine::instance(); }

}  // namespace qel
