#pragma once
// The scene build list (index, name, builder) and scene loading. Loads and unloads requested during a
// frame run in request order at the frame's end, so of two loads in one frame the later one remains;
// an asynchronous load completes at the end of the frame after the request. Requests made outside a
// frame (host start-up, tests) run at once. A single load destroys every object of the loaded scenes
// except those marked to survive scene loads. Every load and unload is a "scene" timeline event.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Scene.h"

namespace qel {

class Engine;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    // Creates the scene's objects through Engine::create; their awake runs once the builder returns.
    using Builder = std::function<void()>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void registerScene(int buildIndex, std::string name, Builder builder);
    void clearBuildList() { buildList_.clear(); }
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    // -1 when there is no such scene in the build list.
    int buildIndexOf(std::string_view name) const;
    std::string nameOf(int buildIndex) const;

    void loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> unloadSceneAsync(int buildIndex);

    // The scene loaded last by a single load (the one new objects go to); null when none.
    Scene* activeScene() const;
    std::vector<Scene*> loadedScenes() const;
    Scene* sceneByBuildIndex(int buildIndex) const;
    Scene* persistentScene() const { return persistent_.get(); }
    Scene* looseScene();

    // Runs the requests that are due; the engine calls it at the end of every frame.
    void processQueue();
    bool anyQueued() const { return !queue_.empty(); }
    // Frees unloaded scenes once no object refers to them (the engine calls it after collecting).
    void dropRetired();
    // Drops every loaded scene and pending request without callbacks (a new app run).
    void reset();

private:
    struct Entry {
        int buildIndex;
        std::string name;
        Builder builder;
    };
    struct Request {
        enum Kind { Load, Unload } kind;
        int buildIndex;
        LoadSceneMode mode;
        std::int64_t dueFrame;
        std::shared_ptr<AsyncOperation> op;
    };
    const Entry* entry(int buildIndex) const;
    void request(Request r);
    void run(const Request& r);
    void doLoad(const Entry& e, LoadSceneMode mode);
    void doUnload(int buildIndex);
    void destroyRoots(const std::function<bool(const Scene*)>& which);

    Engine& engine_;
    std::vector<Entry> buildList_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_ = std::make_unique<Scene>(Scene::kPersistentIndex, "DontDestroyOnLoad", 0);
    std::vector<std::unique_ptr<Scene>> retired_;
    std::unique_ptr<Scene> loose_;
    std::deque<Request> queue_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
};

}  // namespace qel
