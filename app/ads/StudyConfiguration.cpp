/*
 * Finds which configuration documents a scenario puts in force and what configuration they add up
 * to. The local document comes first, because the account and global addresses are read out of its
 * plain text. Listing and applying are separate steps: the three documents are listed however they
 * fared, then fed in that order to DocumentApplier until one breaks the chain. The applier and the
 * snapshot work on state shared by the whole process, so computing a configuration replaces the
 * one in force there.
 */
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

// The first route with exactly this URL wins. The pointer leads into the scenario's own list, so
// it holds only while that list is unchanged.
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
        // High half first: byte 0x0a gives "0a", and 32 bytes give 64 characters.
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

std::vector<StudyConfiguration::Document> StudyConfiguration::documents(const app::Scenario& s) {
    std::vector<Document> out;
    // The local document: a route at the asset's file URL, else the build's file.
    Document local;
    local.role = "local";
    if (const auto* r = routeAt(s, app::localDocumentUrl())) {
        local.address = app::localDocumentUrl();
        local.routed = true;
        local.served = r->body.value_or("");
        local.plain = app::plainDocument(*local.served);
        local.how = local.plain ? "by the scenario, at the asset's file URL" : "by the scenario, but not decryptable";
    } else {
        local.address = app::localDocumentPath();
        local.served = qel::Files::readText(local.address);
        local.plain = local.served ? app::plainDocument(*local.served) : std::nullopt;
        local.how = local.plain ? "the build's asset" : "the build's asset, which cannot be read";
    }
    out.push_back(local);
    for (auto [role, name, xml] : {std::tuple{"account", "AUR", QelAdSdk::XML::AGlobal}, {"global", "UR", QelAdSdk::XML::Global}}) {
        Document d;
        d.role = role;
        d.kind = xml;
        // Without a readable local document both addresses are empty, and both documents are
        // listed as not fetched.
        d.address = local.plain ? app::documentAddress(*local.plain, name) : std::string();
        const auto* r = d.address.empty() ? nullptr : routeAt(s, d.address);
        if (d.address.empty()) {
            d.how = "not fetched: the local document names no address";
        } else if (!r) {
            d.how = "not served: no route answers its address (the fetch fails)";
        } else if (r->error || !qel::HttpPolicy::isSuccessStatus(r->status)) {
            // The route's error text takes precedence; the status is named only when there is
            // none.
            d.how = "not served: the route fails (" + r->error.value_or("status " + std::to_string(r->status)) + ")";
        } else {
            d.routed = true;
            d.served = r->body.value_or("");
            d.plain = app::plainDocument(*d.served);
            d.how = d.plain ? "by a route" : "by a route, but not decryptable";
        }
        out.push_back(d);
    }
    return out;
}

ordered_json StudyConfiguration::of(const app::Scenario& s) {
    ordered_json docs = ordered_json::array();
    const auto inForce = documents(s);
    for (const Document& d : inForce) {
        ordered_json j;
        j["role"] = d.role;
        j["served"] = d.how;
        j["source"] = d.address;
        if (d.plain) {
            // Hashed after decryption, so a document has the same hash whether it was served plain
            // or encrypted.
            j["sha256"] = sha256(*d.plain);
            j["bytes"] = d.plain->size();
        }
        docs.push_back(j);
    }
    DocumentApplier::reset(s.platform.value_or(qel::PlatformKind::Android), s.installedPackages);
    for (const Document& d : inForce) {
        if (!d.plain) break;
        // A fetch happens only after the document before it was accepted.
        if (QelAdSdk::DocumentKind::xmltype != d.kind) break;
        // A result that tests true ends the chain: later documents stay in the list but do not
        // shape the effective configuration.
        if (DocumentApplier::apply(d.kind, *d.plain)) break;
    }
    ordered_json c;
    c["documents"] = docs;
    c["effective"] = ConfigSnapshot::capture();
    return c;
}

}  // namespace adstool
