#include "app/ScenarioRunner.h"

#include "app/DataDir.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include <pugixml.hpp>

#include "platform/ads/AdSandbox.h"
#include "platform/android/DialogPopup.h"
#include "platform/android/PackageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/http/Http.h"
#include "platform/http/SimulatedTransport.h"
#include "platform/image/Texture.h"
#include "platform/input/Input.h"
#include "platform/kits/ShootAction.h"
#include "platform/net/Reachability.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Ui.h"
#include "sdk/AGameUtils.h"
#include "sdk/StringCipher.h"
#include "startup/Merrowlocal.h"

#ifndef QEL_GAME_ID
#define QEL_GAME_ID ""
#endif

namespace app {

namespace {

// The frame clock is summed from fixed steps and drifts just below exact multiples.
constexpr double kClockSlack = 1e-9;

// Attributes of the first IDs element of an encrypted document file; empty when it cannot be read.
pugi::xml_node idsOf(pugi::xml_document& doc, const std::string& path) {
    auto encrypted = qel::Files::readText(path);
    if (!encrypted) return {};
    const std::string plain = EncryptStringSample::StringCipher::Decrypt(*encrypted, AGameUtils::Cipher_Passwords);
    if (!doc.load_buffer(plain.data(), plain.size())) return {};
    return doc.document_element().child("IDs");
}

std::string iconPng(int index) {
    qel::Texture icon(64, 64);
    const auto shade = static_cast<std::uint8_t>(40 + 20 * index);
    icon.fill({shade, static_cast<std::uint8_t>(200 - shade), 180, 255});
    const auto png = icon.encodeToPNG();
    return std::string(png.begin(), png.end());
}

}  // namespace

ScenarioRunner::ScenarioRunner(Scenario scenario)
    : scenario_(std::move(scenario)), done_(scenario_.actions.size(), false) {}

void ScenarioRunner::install(const DataDir& dataDir, std::function<double()> realClock) {
    qel::Platform::setKind(scenario_.platform.value_or(qel::PlatformKind::Android));
    qel::Reachability::setOverride(scenario_.reachable ? qel::NetworkReachability::ReachableViaLocalAreaNetwork
                                                       : qel::NetworkReachability::NotReachable);
    qel::PackageManager::setInstalled(scenario_.installedPackages);

    dataDir.install();
    for (const auto& s : scenario_.settings) {
        if (const int* i = std::get_if<int>(&s.value))
            qel::Settings::SetInt(s.key, *i);
        else
            qel::Settings::SetString(s.key, std::get<std::string>(s.value));
    }

    // Nothing of a headless run leaves the machine: every request is answered by the simulation.
    auto transport = std::make_unique<qel::SimulatedTransport>(std::move(realClock));
    addRoutes(*transport);
    qel::Http::setTransport(std::move(transport));

    for (const auto& a : scenario_.ads) qel::AdSandbox::setPlan(a.network, a.format, a.plan);

    if (scenario_.dialog) {
        qel::DialogPopup::setAnswerProvider(
            [answer = *scenario_.dialog](const qel::DialogRequest&) -> std::optional<std::string> { return answer; });
    } else {
        qel::DialogPopup::setAnswerProvider({});
    }
}

void ScenarioRunner::addRoutes(qel::SimulatedTransport& transport) const {
    for (const auto& r : scenario_.http) {
        qel::SimulatedTransport::Route route;
        std::string body = r.body.value_or("");
        if (r.encrypt) body = EncryptStringSample::StringCipher::Encrypt(body, AGameUtils::Cipher_Passwords);
        route.body.assign(body.begin(), body.end());
        route.error = r.error.value_or("");
        route.statusCode = r.status;
        route.latency = r.latency;
        transport.setRoute(r.url, std::move(route));
    }
}

void ScenarioRunner::beforeFrame() {
    for (auto& release : releases_) release();
    releases_.clear();
    qel::Engine& engine = qel::engine();
    for (std::size_t i = 0; i < scenario_.actions.size(); ++i) {
        const Scenario::Action& a = scenario_.actions[i];
        if (done_[i]) continue;
        const double now = a.realTime ? engine.realTime() : engine.time();
        if (now + kClockSlack < a.at) continue;
        done_[i] = true;
        if (const std::string problem = perform(a); !problem.empty()) {
            ++failed_;
            // Said where the scenario no longer matches the game, with the action's place in the file.
            std::ostringstream line;
            line << "scenario: actions[" << i << "] at " << a.at << " s: " << problem;
            qel::Log::error(line.str());
        }
    }
}

std::string ScenarioRunner::perform(const Scenario::Action& a) {
    using Kind = Scenario::Action::Kind;
    switch (a.kind) {
        case Kind::Tap:
            if (!qel::Ui::tap(a.name)) return "tap \"" + a.name + "\": no active button of that name";
            break;
        case Kind::Touch: {
            qel::Ui::clickAt(a.point);
            // Touches count y upwards from the bottom edge.
            const qel::Vec2 touch{a.point.x, static_cast<float>(qel::Screen::height()) - a.point.y};
            qel::Input::beginTouch(0, touch);
            releases_.push_back([] { qel::Input::endTouch(0); });
            break;
        }
        case Kind::Key: {
            const qel::KeyCode key = a.key;
            qel::Input::setKey(key, true);
            releases_.push_back([key] { qel::Input::setKey(key, false); });
            break;
        }
        case Kind::Shoot:
            // An empty gun is play (the level is lost on it), not a scenario that misses the game.
            return qel::ShootAction::shoot(a.name).error;
    }
    return {};
}

Scenario ScenarioRunner::defaultLaunch(const std::string& assetDir, const std::string& serverDir) {
    Scenario s;
    s.reachable = true;
    auto serve = [&](const std::string& url, const std::string& file, double latency) {
        Scenario::Route r;
        r.url = url;
        r.body = qel::Files::readText((std::filesystem::path(serverDir) / file).string()).value_or("");
        r.latency = latency;
        s.http.push_back(std::move(r));
    };

    pugi::xml_document local;
    pugi::xml_node ids = idsOf(local, (std::filesystem::path(assetDir) / (std::string(QEL_GAME_ID) + "UserDetails.xml")).string());
    if (const char* aur = ids.attribute("AUR").as_string(); *aur) serve(aur, "AccountDetails.txt", 0.4);
    if (const char* ur = ids.attribute("UR").as_string(); *ur) serve(ur, "GlobalDetails.txt", 0.4);

    Scenario::Route probe;
    probe.url = Merrowlocal::NetProbeURL;
    probe.body = "<!doctype html><title>ok</title>";
    probe.latency = 0.2;
    s.http.push_back(std::move(probe));

    // The icons of the cross-promotion packages the account document names.
    pugi::xml_document account;
    pugi::xml_node promo = idsOf(account, (std::filesystem::path(serverDir) / "AccountDetails.txt").string());
    int index = 0;
    for (char c = 'A'; c <= 'J'; ++c, ++index) {
        const char* location = promo.attribute((std::string("Package") + c).c_str()).as_string();
        if (!*location) continue;
        Scenario::Route icon;
        icon.url = location;
        icon.body = iconPng(index);
        icon.latency = 0.2;
        s.http.push_back(std::move(icon));
    }
    return s;
}

}  // namespace app
