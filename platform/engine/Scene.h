#pragma once
// A loaded scene, and the progress object of an asynchronous scene load.

#include <memory>
#include <string>

namespace qel {

class Scene {
public:
    // Objects marked to survive scene loads live in this pseudo-scene.
    static constexpr int kPersistentIndex = -2;
    // Objects created while nothing is loaded (tests, tools) live in this one.
    static constexpr int kLooseIndex = -1;

    Scene(int buildIndex, std::string name, int handle) : buildIndex_(buildIndex), name_(std::move(name)), handle_(handle) {}
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }

private:
    friend class SceneManager;
    int buildIndex_;
    std::string name_;
    int handle_;
    bool loaded_ = true;
};

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }

private:
    friend class SceneManager;
    bool done_ = false;
};

}  // namespace qel
