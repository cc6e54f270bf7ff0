/*
 * Sets up the IronSource agent in one pass, then forwards pause changes to it for as long as the
 * component lives.
 */
#include "startup/IronSourceStart.h"

#include "platform/ads/IronSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "sdk/AdIDs.h"

namespace {
const char* truth(bool value) { return value ? "True" : "False"; }
}  // namespace

void IronSourceStart::start() {
    auto& agent = qel::ironsource::Agent();
    agent.reportAppStarted();
    agent.setClientSideCallbacks(true);
    qel::Log::write("IronSource.Agent.getAdvertiserId : " + agent.getAdvertiserId());
    qel::Log::write("IronSource.Agent.validateIntegration");
    agent.validateIntegration();
    qel::Log::write("IronSource engine version : " + agent.engineVersion());
    // The user id is set before init, so the library already has it when it starts.
    agent.setUserId(kUserId);
    // The key is read here once; an id parsed later does not reach the library through this call.
    agent.init(QelAdSdk::AdIDs::IronSourceId.value_or(""));
}

void IronSourceStart::onApplicationPause(bool paused) {
    qel::Log::write(std::string("IronSource OnApplicationPause = ") + truth(paused));
    qel::ironsource::Agent().onApplicationPause(paused);
}

void IronSourceStart::Back() { qel::engine().scenes().loadScene(2); }
