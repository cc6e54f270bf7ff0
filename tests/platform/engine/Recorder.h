/*
 * Callbacks forward to note, which appends the id, a dot and a short word, as in "a.awake", so
 * recorders sharing a list show their relative order. fixedUpdate is not recorded.
 */
#pragma once
// A component that writes each callback it receives into a shared list, for order assertions.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace qeltest {

struct Recorder : qel::Component {
    std::vector<std::string>* out;
    std::string id;
    Recorder(std::vector<std::string>& o, std::string name) : out(&o), id(std::move(name)) {}
    void note(const char* what) { out->push_back(id + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onGUI() override { note("gui"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    // One callback serves both directions, so the flag picks the word that tests see.
    void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
    void onApplicationQuit() override { note("quit"); }
};

}  // namespace qeltest
