#include "app/ads/StudyConfiguration.h"

#include <openssl/sha.h>

#include "app/ScenarioDocuments.h"
#include "app/ads/ConfigSnapshot.h"
#include "app/ads/DocumentApplier.h"
#include "platform/files/Files.h"
#include "platform/http/HttpPolicy.h"
#include "sdk/DocumentKind.h"

namespace adstool {

using nlohmann::ordered_json;

namespace {

const app::Scenario::Route* routeAt(const app::Scenario& s, const std::string& url) {
    for (const auto& r : s.http)
        if (r.url == url) return &r;
    return nullptr;
}

}  // namespace

std::string StudyConfiguration::sha256(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : digest) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

ordered_json StudyConfiguration::of(const app::Scenario& s) {
    ordered_json docs = ordered_json::array();
    std::vector<std::pair<QelAdSdk::XML, std::string>> inForce;
    auto add = [&](const char* role, const std::string& served, const std::string& source, const std::optional<std::string>& plain) {
        ordered_json d;
        d["role"] = role;
        d["served"] = served;
        d["source"] = source;
        if (plain) {
            d["sha256"] = sha256(*plain);
            d["bytes"] = plain->size();
        }
        docs.push_back(d);
    };

    // The local document: a route at the asset's file URL, else the build's file.
    std::optional<std::string> local;
    const std::string localUrl = app::localDocumentUrl();
    if (const auto* r = routeAt(s, localUrl)) {
        local = app::plainDocument(r->body.value_or(""));
        add("local", local ? "by the scenario, at the asset's file URL" : "by the scenario, but not decryptable", localUrl, local);
    } else {
        const auto built = qel::Files::readText(app::localDocumentPath());
        local = built ? app::plainDocument(*built) : std::nullopt;
        add("local", local ? "the build's asset" : "the build's asset, which cannot be read", app::localDocumentPath(), local);
    }
    if (local) inForce.emplace_back(QelAdSdk::XML::Local, *local);

    for (auto [role, name, xml] : {std::tuple{"account", "AUR", QelAdSdk::XML::AGlobal}, {"global", "UR", QelAdSdk::XML::Global}}) {
        const std::string url = local ? app::documentAddress(*local, name) : std::string();
        if (url.empty()) {
            add(role, "not fetched: the local document names no address", "", std::nullopt);
            continue;
        }
        const auto* r = routeAt(s, url);
        if (!r) {
            add(role, "not served: no route answers its address (the fetch fails)", url, std::nullopt);
            continue;
        }
        if (r->error || !qel::HttpPolicy::isSuccessStatus(r->status)) {
            add(role, "not served: the route fails (" + r->error.value_or("status " + std::to_string(r->status)) + ")", url, std::nullopt);
            continue;
        }
        const auto plain = app::plainDocument(r->body.value_or(""));
        add(role, plain ? "by a route" : "by a route, but not decryptable", url, plain);
        if (plain) inForce.emplace_back(xml, *plain);
    }

    DocumentApplier::reset(s.platform.value_or(qel::PlatformKind::Android), s.installedPackages);
    for (const auto& [role, text] : inForce) {
        // A fetch happens only after the document before it was accepted.
        if (QelAdSdk::DocumentKind::xmltype != role) break;
        if (DocumentApplier::apply(role, text)) break;
    }
    ordered_json c;
    c["documents"] = docs;
    c["effective"] = ConfigSnapshot::capture();
    return c;
}

}  // namespace adstool
