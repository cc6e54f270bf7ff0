/*
 * Rewrites a scenario's documents and launch flag into entries of its HTTP route list, so that the
 * transport later needs to know only routes. The local document in force comes first, either the
 * scenario's own or the build's asset, because its decrypted text supplies the addresses for the
 * account and global ones. New routes are collected apart, checked against the scenario's own,
 * then appended; the built-in launch's routes are merged last, so they give way to both.
 */
#include "app/ScenarioDocuments.h"

#include <filesystem>

#include <pugixml.hpp>

#include "app/HostedGame.h"
#include "app/ScenarioRunner.h"
#include "platform/files/Files.h"
#include "sdk/AGameUtils.h"
#include "sdk/GameIdentity.h"
#include "sdk/StringCipher.h"
#include "startup/StreamingAssets.h"

namespace app {

namespace {

// The listed bytes are skipped singly and in any order, which covers a UTF-8 byte order mark as
// well as blanks. Empty or all-blank text is not XML.
bool isXml(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && text[first] == '<';
}

Scenario::Route documentRoute(const std::string& url, const Scenario::Document& d) {
    Scenario::Route r;
    r.url = url;
    r.body = d.bytes;
    // Bytes that are not XML count as already encrypted and go out as they are; encrypting them
    // again would leave the game with cipher text after one decryption.
    r.encrypt = isXml(d.bytes);
    r.latency = 0.4;
    return r;
}

}  // namespace

std::string documentAddress(const std::string& plain, const char* attribute) {
    pugi::xml_document doc;
    if (!doc.load_buffer(plain.data(), plain.size())) return {};
    std::string value;
    // No break here: with two IDs elements carrying "a" and then "b", the result is "b".
    for (pugi::xml_node ids : doc.document_element().children("IDs"))
        if (pugi::xml_attribute a = ids.attribute(attribute)) value = a.value();
    return value;
}

std::optional<std::string> plainDocument(const std::string& served) {
    if (isXml(served)) return served;
    // A text file often ends in a line break that is no part of the cipher text.
    std::string trimmed = served;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' ')) trimmed.pop_back();
    auto plain = EncryptStringSample::StringCipher::TryDecrypt(trimmed, AGameUtils::Cipher_Passwords);
    // Decrypted text must also look like XML, so a decryption that yields something else counts as
    // a failure.
    if (!plain || !isXml(*plain)) return std::nullopt;
    return plain;
}

std::string localDocumentPath() {
    std::error_code ec;
    const auto root = std::filesystem::absolute(HostedGame::get().assetDir, ec).lexically_normal();
    return (root / (GameIdentity::gameId() + "UserDetails.xml")).string();
}

std::string localDocumentUrl() { return StreamingAssets::fileUrl(localDocumentPath()); }

void serveDocuments(Scenario& s, bool replaceRoutes) {
    std::vector<Scenario::Route> added;
    if (s.localDocument || s.accountDocument || s.globalDocument) {
        std::string local;
        if (s.localDocument) {
            // An unset platform passes, as the runner then defaults to Android.
            if (s.platform == qel::PlatformKind::Desktop)
                throw ScenarioError("documents.local", "the desktop platform reads the local document from the asset folder; serve it "
                                                       "on the android platform");
            const auto plain = plainDocument(s.localDocument->bytes);
            if (!plain) throw ScenarioError("documents.local", "neither XML nor a text encrypted with the app's pass phrase");
            local = *plain;
            added.push_back(documentRoute(localDocumentUrl(), *s.localDocument));
            added.back().latency = std::nullopt;
        } else {
            std::string error;
            const auto built = qel::Files::readText(localDocumentPath(), &error);
            const auto plain = built ? plainDocument(*built) : std::nullopt;
            if (!plain) throw ScenarioError("documents", "the build's local document cannot be read: " + (built ? "not decryptable" : error));
            local = *plain;
        }
        for (auto [role, attribute, doc] : {std::tuple{"account", "AUR", &s.accountDocument}, {"global", "UR", &s.globalDocument}}) {
            // A missing address matters only for a document the scenario supplies.
            if (!*doc) continue;
            const std::string url = documentAddress(local, attribute);
            if (url.empty())
                throw ScenarioError(std::string("documents.") + role,
                                    std::string("the local document in force names no address (") + attribute + ") to serve it at");
            added.push_back(documentRoute(url, **doc));
        }
    }
    for (const auto& r : added) {
        // Runs before the duplicate check, which then finds nothing left at this address.
        if (replaceRoutes) std::erase_if(s.http, [&](const Scenario::Route& own) { return own.url == r.url; });
        for (std::size_t i = 0; i < s.http.size(); ++i)
            if (s.http[i].url == r.url)
                throw ScenarioError("http[" + std::to_string(i) + "].url", "documents already serve " + r.url);
    }
    s.http.insert(s.http.end(), added.begin(), added.end());
    if (s.launchRoutes) {
        const std::string& launchDir = HostedGame::get().launchDir;
        if (launchDir.empty()) throw ScenarioError("launch_routes", "this game has no built-in launch");
        const Scenario launch = loadScenario((std::filesystem::path(launchDir) / "DefaultLaunch.json").string());
        std::vector<Scenario::Route> routes;
        for (const auto& r : launch.http) {
            bool overridden = false;
            // The list already holds the document routes here, so they displace launch routes of
            // the same URL too.
            for (const auto& own : s.http) overridden |= own.url == r.url;
            if (!overridden) routes.push_back(r);
        }
        routes.insert(routes.end(), s.http.begin(), s.http.end());
        s.http = std::move(routes);
    }
    // Cleared only once everything has succeeded; a repeated call would otherwise meet its own
    // routes as duplicates.
    s.localDocument.reset();
    s.accountDocument.reset();
    s.globalDocument.reset();
    s.launchRoutes = false;
}

}  // namespace app
