/*
 * Turns load and unload calls into requests that run at once outside a frame or wait in a queue
 * until their due frame. Running a request destroys the root objects concerned, updates the list
 * of loaded scenes and, for a load, calls the registered builder with the new scene set as the
 * engine's building scene. Scenes taken out of use move to a retired list, because objects
 * awaiting collection still point at them, and are freed by dropRetired.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Timeline.h"

namespace qel {

// Registering an index again replaces its earlier entry. The list stays sorted by index, so when
// two scenes share a name, buildIndexOf finds the one with the lower index.
void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
    std::erase_if(buildList_, [&](const Entry& e) { return e.buildIndex == buildIndex; });
    buildList_.push_back({buildIndex, std::move(name), std::move(builder)});
    std::sort(buildList_.begin(), buildList_.end(), [](const Entry& a, const Entry& b) { return a.buildIndex < b.buildIndex; });
}

const SceneManager::Entry* SceneManager::entry(int buildIndex) const {
    for (const auto& e : buildList_) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (const auto& e : buildList_) {
        if (e.name == name) return e.buildIndex;
    }
    return -1;
}

std::string SceneManager::nameOf(int buildIndex) const {
    const Entry* e = entry(buildIndex);
    return e ? e->name : std::string();
}

void SceneManager::loadScene(int buildIndex, LoadSceneMode mode) {
    request({Request::Load, buildIndex, mode, engine_.frameCount(), nullptr});
}

void SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    loadScene(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // The due frame lies one ahead, so the request is queued even outside a frame. Asked for at
    // frame count 10, it is held by processQueue until the count reaches 11, and the operation
    // reports done only after the builder has run.
    request({Request::Load, buildIndex, mode, engine_.frameCount() + 1, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    return loadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    // An unload is due in the current frame, unlike an asynchronous load: outside a frame it has
    // finished by the time the operation is returned. The mode is not read for unloads.
    request({Request::Unload, buildIndex, LoadSceneMode::Additive, engine_.frameCount(), op});
    return op;
}

void SceneManager::request(Request r) {
    if (r.kind == Request::Load && !entry(r.buildIndex)) {
        Log::error("Scene with build index " + std::to_string(r.buildIndex) +
                   " couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // Inside a frame even a due request waits, so scenes are not torn down while the engine is
    // still updating their objects.
    if (!engine_.inFrame() && r.dueFrame <= engine_.frameCount()) {
        run(r);
        return;
    }
    queue_.push_back(std::move(r));
}

void SceneManager::processQueue() {
    // In request order; an asynchronous request that is not due yet holds back the ones after it.
    while (!queue_.empty() && queue_.front().dueFrame <= engine_.frameCount()) {
        // The request leaves the queue before it runs, because a builder may request more scenes.
        // One it queues for the current frame is reached by this same loop.
        Request r = std::move(queue_.front());
        queue_.pop_front();
        run(r);
    }
}

void SceneManager::run(const Request& r) {
    if (r.kind == Request::Load) {
        if (const Entry* e = entry(r.buildIndex)) doLoad(*e, r.mode);
    } else {
        doUnload(r.buildIndex);
    }
    // Set once the work is over, also for an unload that found no such scene, so a routine waiting
    // on the operation does not hang.
    if (r.op) r.op->done_ = true;
    if (!engine_.inFrame()) engine_.collect();
}

void SceneManager::doLoad(const Entry& e, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Everything outside the persistent scene goes, objects of the loose scene included. This
        // comes before the scenes are retired, while they still count as loaded.
        destroyRoots([&](const Scene* s) { return s != persistent_.get(); });
        for (auto& s : loaded_) {
            s->loaded_ = false;
            // Moved rather than freed: destroyed objects keep their scene pointer until they are
            // collected.
            retired_.push_back(std::move(s));
        }
        loaded_.clear();
        if (loose_) retired_.push_back(std::move(loose_));
        active_ = nullptr;
    }
    record("scene", {{"op", mode == LoadSceneMode::Single ? "load" : "load_additive"}, {"index", e.buildIndex}, {"name", e.name}});
    // Each load takes a fresh handle, so loading the same build index twice gives two scenes that
    // can be told apart.
    loaded_.push_back(std::make_unique<Scene>(e.buildIndex, e.name, nextHandle_++));
    Scene* scene = loaded_.back().get();
    // An additive load leaves the active scene alone unless there is none.
    if (mode == LoadSceneMode::Single || !active_) active_ = scene;
    // Saved and put back because a builder running outside a frame can load another scene at once,
    // which nests this call; the outer builder then goes on filling its own scene.
    Scene* outer = engine_.building_;
    engine_.building_ = scene;
    Builder builder = e.builder;  // the builder may register scenes
    engine_.buildDeferred([&] {
        if (builder) builder();
    });
    engine_.building_ = outer;
}

void SceneManager::doUnload(int buildIndex) {
    // If the same index was loaded more than once, the scene loaded earliest is the one unloaded.
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& s) { return s->buildIndex() == buildIndex; });
    if (it == loaded_.end()) return;
    Scene* scene = it->get();
    record("scene", {{"op", "unload"}, {"index", buildIndex}, {"name", scene->name()}});
    destroyRoots([scene](const Scene* s) { return s == scene; });
    scene->loaded_ = false;
    if (active_ == scene) active_ = nullptr;
    // Objects still point at the scene until collected; it is freed with them.
    retired_.push_back(std::move(*it));
    loaded_.erase(it);
    // The scene that has been loaded longest takes over; with none left, the active scene stays
    // null.
    if (!active_ && !loaded_.empty()) active_ = loaded_.front().get();
}

// Picks out objects without a parent whose scene satisfies the test. They are gathered first and
// destroyed afterwards, so the engine's object list is not being walked while destruction runs.
void SceneManager::destroyRoots(const std::function<bool(const Scene*)>& which) {
    std::vector<GameObject*> roots;
    for (auto& o : engine_.objects_) {
        if (!o->isDestroyed() && !o->transform().parent() && which(o->scene())) roots.push_back(o.get());
    }
    engine_.destroyEach(roots);
}

void SceneManager::dropRetired() { retired_.clear(); }

Scene* SceneManager::activeScene() const { return active_; }

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : loaded_) out.push_back(s.get());
    return out;
}

Scene* SceneManager::sceneByBuildIndex(int buildIndex) const {
    for (const auto& s : loaded_) {
        if (s->buildIndex() == buildIndex) return s.get();
    }
    return nullptr;
}

Scene* SceneManager::looseScene() {
    // Created on first use, and again after a single load has retired the previous one.
    if (!loose_) loose_ = std::make_unique<Scene>(Scene::kLooseIndex, "", 0);
    return loose_.get();
}

// Frees the scenes immediately instead of retiring them, so no object may use its scene pointer
// afterwards. The build list, the persistent scene and the handle counter are kept.
void SceneManager::reset() {
    queue_.clear();
    loaded_.clear();
    retired_.clear();
    loose_.reset();
    active_ = nullptr;
}

}  // namespace qel
