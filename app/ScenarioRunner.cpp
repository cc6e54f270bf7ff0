#include "app/ScenarioRunner.h"

#include "app/DataDir.h"
#include "app/ScenarioDocuments.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <utility>

#include "platform/ads/AdSandbox.h"
#include "platform/android/DialogPopup.h"
#include "platform/android/PackageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/input/Input.h"
#include "platform/kits/ShootAction.h"
#include "platform/net/Reachability.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Ui.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"

namespace app {

namespace {

// The frame clock is summed from fixed steps and drifts just below exact multiples.
constexpr double kClockSlack = 1e-9;

}  // namespace

namespace {

// The scenario with its documents turned into routes; shared as it is when it has none left to serve.
std::shared_ptr<const Scenario> served(std::shared_ptr<const Scenario> s) {
    if (!s->localDocument && !s->accountDocument && !s->globalDocument && !s->launchRoutes) return s;
    Scenario own = *s;
    serveDocuments(own);
    return std::make_shared<const Scenario>(std::move(own));
}

}  // namespace

ScenarioRunner::ScenarioRunner(Scenario scenario) : ScenarioRunner(std::make_shared<const Scenario>(std::move(scenario))) {}

ScenarioRunner::ScenarioRunner(std::shared_ptr<const Scenario> scenario) : scenario_(served(std::move(scenario))) {
    done_.assign(scenario_->actions.size(), false);
    // Per clock, the actions in the order they fall due (file order among equal times); the waiting
    // ones in file order.
    for (std::size_t i = 0; i < scenario_->actions.size(); ++i) {
        if (scenario_->actions[i].waits())
            waiting_.order.push_back(i);
        else
            queues_[scenario_->actions[i].realTime].order.push_back(i);
    }
    for (auto& q : queues_)
        std::stable_sort(q.order.begin(), q.order.end(),
                         [this](std::size_t a, std::size_t b) { return scenario_->actions[a].at < scenario_->actions[b].at; });
}

void ScenarioRunner::install(const DataDir& dataDir, std::function<double()> realClock) {
    qel::Platform::setKind(scenario_->platform.value_or(qel::PlatformKind::Android));
    qel::Reachability::setOverride(scenario_->reachable ? qel::NetworkReachability::ReachableViaLocalAreaNetwork
                                                       : qel::NetworkReachability::NotReachable);
    qel::PackageManager::setInstalled(scenario_->installedPackages);

    dataDir.install();
    for (const auto& f : scenario_->privateFiles) {
        std::string error;
        const auto path = qel::Files::privatePath(f.name);
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(f.bytes.data()), f.bytes.size());
        if (!path || !qel::Files::writeBytes(*path, bytes, &error))
            qel::Log::warning("scenario: private file " + f.name + " not written: " + error);
    }
    for (const auto& s : scenario_->settings) {
        if (const int* i = std::get_if<int>(&s.value))
            qel::Settings::SetInt(s.key, *i);
        else
            qel::Settings::SetString(s.key, std::get<std::string>(s.value));
    }

    // Nothing of a headless run leaves the machine: every request is answered by the simulation.
    auto transport = std::make_unique<qel::SimulatedTransport>(std::move(realClock));
    addRoutes(*transport);
    qel::Http::setTransport(std::move(transport));

    for (const auto& a : scenario_->ads) {
        if (a.unit.empty()) qel::AdSandbox::setPlan(a.network, a.format, a.plan);
        else qel::AdSandbox::setUnitPlan(a.network, a.format, a.unit, a.plan);
    }
    if (scenario_->unitySupported) qel::AdSandbox::setUnityAdsSupported(*scenario_->unitySupported);
    if (scenario_->screenHeight || scenario_->pixelsPerUnit)
        qel::AdSandbox::setScreen(scenario_->screenHeight.value_or(qel::AdSandbox::screenHeightPixels()),
                                  scenario_->pixelsPerUnit.value_or(qel::AdSandbox::pixelsPerUnit()));

    if (scenario_->dialog) {
        qel::DialogPopup::setAnswerProvider(
            [answer = *scenario_->dialog](const qel::DialogRequest&) -> std::optional<std::string> { return answer; });
    } else {
        qel::DialogPopup::setAnswerProvider({});
    }
}

void ScenarioRunner::addRoutes(qel::SimulatedTransport& transport) const {
    for (const auto& r : scenario_->http) {
        qel::SimulatedTransport::Route route;
        if (r.encrypt)
            route.body = EncryptStringSample::StringCipher::Encrypt(r.body.view(), AGameUtils::Cipher_Passwords);
        else
            route.body = r.body;
        route.error = r.error.value_or("");
        route.statusCode = r.status;
        route.latency = r.latency;
        transport.setRoute(r.url, std::move(route));
    }
}

void ScenarioRunner::step() {
    // Called every frame of thousands of study runs: each part is skipped when it has nothing to do.
    if (!releases_.empty()) {
        for (auto& release : releases_) release();
        releases_.clear();
    }
    qel::Engine& engine = qel::engine();
    if (!drags_.empty()) std::erase_if(drags_, [&engine](Drag& d) {
        const double f = std::min(1.0, (engine.realTime() - d.start) / d.seconds);
        // A finger that has not moved is not reported as moved: it stays Stationary, as on a screen.
        const qel::Vec2 at = d.from + (d.to - d.from) * static_cast<float>(f);
        if (at != d.at) qel::Input::moveTouch(d.finger, at);
        d.at = at;
        if (f < 1) return false;
        // Lifted in the frame after the one that reached the end.
        const int finger = d.finger;
        qel::Input::endTouch(finger);
        return true;
    });
    // What both clocks have made due, performed in file order.
    due_.clear();
    for (bool real : {false, true}) {
        Queue& q = queues_[real];
        const double now = real ? engine.realTime() : engine.time();
        while (q.next < q.order.size() && scenario_->actions[q.order[q.next]].at <= now + kClockSlack)
            due_.push_back(q.order[q.next++]);
    }
    if (!due_.empty()) {
        std::sort(due_.begin(), due_.end());
        for (const std::size_t i : due_) {
            if (const std::string problem = perform(scenario_->actions[i]); !problem.empty()) report(i, problem);
            done_[i] = true;
        }
    }
    if (waiting_.next < waiting_.order.size()) advanceWaiting();
}

void ScenarioRunner::report(std::size_t i, const std::string& problem) {
    ++failed_;
    // Said where the scenario no longer matches the game, with the action's place in the file.
    const Scenario::Action& a = scenario_->actions[i];
    std::ostringstream line;
    line << "scenario: actions[" << i << "]";
    if (a.waits())
        line << " (" << (a.afterScene.empty() ? "when \"" + a.whenActive + "\" is active" : "after \"" + a.afterScene + "\"") << ")";
    else
        line << " at " << a.at << " s";
    line << ": " << problem;
    qel::Log::error(line.str());
}

void ScenarioRunner::advanceWaiting() {
    qel::Engine& engine = qel::engine();
    Waiting& w = waiting_;
    while (w.next < w.order.size()) {
        const std::size_t i = w.order[w.next];
        const Scenario::Action& a = scenario_->actions[i];
        const double now = a.realTime ? engine.realTime() : engine.time();
        if (!w.armed) {
            // A waiting action follows the actions before it in the file.
            for (std::size_t k = 0; k < i; ++k)
                if (!done_[k]) return;
            w.armed = true;
            w.armedAt = now;
            w.armedFrame = engine.frameCount();
            w.heldSince.reset();
        }
        // Once the condition has held, only the delay is left: no scan of the scenes or objects again.
        if (!w.heldSince) {
            bool holds = true;
            if (!a.afterScene.empty()) {
                holds = false;
                for (const qel::Scene* scene : engine.scenes().loadedScenes()) holds |= scene->name() == a.afterScene;
            }
            if (holds && !a.whenActive.empty()) holds = engine.find(a.whenActive) != nullptr;
            if (holds) w.heldSince = now;
        }
        const bool due = w.heldSince && now + kClockSlack >= *w.heldSince + a.delay && now + kClockSlack >= a.at &&
                         engine.frameCount() > w.armedFrame;
        if (due) {
            if (const std::string problem = perform(a); !problem.empty()) report(i, problem);
        } else if (!w.heldSince && now - w.armedAt >= a.timeout - kClockSlack) {
            std::ostringstream why;
            why << "waited " << a.timeout << " s for "
                << (a.afterScene.empty() ? "an active \"" + a.whenActive + "\"" : "scene \"" + a.afterScene + "\"")
                << " in vain";
            report(i, why.str());
        } else {
            return;
        }
        done_[i] = true;
        w.armed = false;
        ++w.next;
    }
}

std::string ScenarioRunner::perform(const Scenario::Action& a) {
    using Kind = Scenario::Action::Kind;
    switch (a.kind) {
        case Kind::Tap:
            if (!qel::Ui::tap(a.name) && !a.ifPresent) return "tap \"" + a.name + "\": no active button of that name";
            break;
        case Kind::Touch: {
            qel::Ui::clickAt(a.point);
            // Touches count y upwards from the bottom edge.
            const qel::Vec2 touch{a.point.x, static_cast<float>(qel::Screen::height()) - a.point.y};
            qel::Input::beginTouch(0, touch);
            releases_.push_back([] { qel::Input::endTouch(0); });
            break;
        }
        case Kind::Drag: {
            // Touches count y upwards from the bottom edge.
            const float h = static_cast<float>(qel::Screen::height());
            const qel::Vec2 from{a.point.x, h - a.point.y};
            Drag d{nextDragFinger_++, from, {a.to.x, h - a.to.y}, qel::engine().realTime(), a.seconds, from};
            qel::Input::beginTouch(d.finger, d.from);
            drags_.push_back(d);
            break;
        }
        case Kind::Key: {
            const qel::KeyCode key = a.key;
            qel::Input::setKey(key, true);
            releases_.push_back([key] { qel::Input::setKey(key, false); });
            break;
        }
        case Kind::AdClose:
        case Kind::AdClick: {
            const bool close = a.kind == Kind::AdClose;
            const bool done = close ? qel::AdSandbox::closeShown(a.name) : qel::AdSandbox::clickShown(a.name);
            if (!done)
                return std::string(close ? "ad_close" : "ad_click") + " \"" + (a.name.empty() ? "any" : a.name) +
                       "\": no full-screen ad of that network on screen";
            break;
        }
        case Kind::Scene:
            // Tests reach a screen directly, as its neighbour's button would open it.
            if (qel::engine().scenes().buildIndexOf(a.name) < 0) return "scene \"" + a.name + "\": no scene of that name";
            qel::engine().scenes().loadScene(a.name);
            break;
        case Kind::Shoot:
            // An empty gun is play (the level is lost on it), not a scenario that misses the game.
            return qel::ShootAction::shoot(a.name).error;
        case Kind::Screenshot: {
            if (!screenshot) return "screenshot \"" + a.name + "\": this host takes no screenshots";
            if (auto why = screenshot(a.name)) return "screenshot \"" + a.name + "\": " + *why;
            break;
        }
    }
    return {};
}

// The consent taps are appended after the file's own actions, so in a shared frame they run last.
// ScenarioError from loading passes through to the caller.
Scenario ScenarioRunner::defaultLaunch(const std::string& serverDir) {
    Scenario s = loadScenario((std::filesystem::path(serverDir) / "DefaultLaunch.json").string());
    // The player's taps through the consent dialog of a first launch; later launches pass it by.
    for (const auto& [at, button] : {std::pair{1.0, "TickBtn"}, std::pair{1.5, "ConsentOkBtn"}}) {
        // Kind and clock are not set here, so these taps depend on the defaults of
        // Scenario::Action.
        Scenario::Action tap;
        tap.at = at;
        tap.name = button;
        // Without this, each launch that shows no consent dialog would count two failed actions.
        tap.ifPresent = true;
        s.actions.push_back(std::move(tap));
    }
    return s;
}

}  // namespace app
