/*
 * Collects HTTP routes into one JSON array, each pairing an address from the XML documents, or the
 * probe address, with a file name or an inline body and a latency. All three documents are parsed
 * before the first write, so an unreadable one leaves the output folder untouched. Icons and
 * pictures are written just before their routes are added, and the scenario goes last, so an early
 * return leaves no new scenario behind. The two .txt documents are only named here, not written.
 */
#include "app/tools/LaunchScenario.h"

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "platform/files/Files.h"
#include "platform/image/Texture.h"

namespace app {

namespace {

// A plain colour per icon slot, so each package's icon can be told apart.
std::vector<std::uint8_t> iconPng(int index) {
    qel::Texture icon(64, 64);
    // Slots 0 to 9 give shades 40 to 220. For the last one 200 - 220 wraps to 236 in the cast, and
    // the colour still differs from the others.
    const auto shade = static_cast<std::uint8_t>(40 + 20 * index);
    icon.fill({shade, static_cast<std::uint8_t>(200 - shade), 180, 255});
    return icon.encodeToPNG();
}

nlohmann::json route(const std::string& url, const char* field, const std::string& value, double latency) {
    return {{"url", url}, {field, value}, {"latency", latency}};
}

}  // namespace

std::string LaunchScenario::write(const std::string& localDocument, const std::string& accountDocument,
                                  const std::string& globalDocument, const std::string& probeUrl,
                                  const std::string& outDir) {
    pugi::xml_document local, account, global;
    if (!local.load_file(localDocument.c_str())) return "cannot read " + localDocument;
    if (!account.load_file(accountDocument.c_str())) return "cannot read " + accountDocument;
    if (!global.load_file(globalDocument.c_str())) return "cannot read " + globalDocument;
    // A missing IDs element gives a null node whose attributes read as empty strings, so its
    // routes are left out without an error.
    const pugi::xml_node ids = local.document_element().child("IDs");
    const pugi::xml_node promo = account.document_element().child("IDs");

    nlohmann::json http = nlohmann::json::array();
    if (const char* aur = ids.attribute("AUR").as_string(); *aur)
        http.push_back(route(aur, "file", "AccountDetails.txt", 0.4));
    if (const char* ur = ids.attribute("UR").as_string(); *ur)
        http.push_back(route(ur, "file", "GlobalDetails.txt", 0.4));
    http.push_back(route(probeUrl, "body", "<!doctype html><title>ok</title>", 0.2));
    int index = 0;
    // The index advances even past an empty slot, which ties the colour to the letter: C has shade
    // 80 whether or not A and B are present.
    for (char c = 'A'; c <= 'J'; ++c, ++index) {
        const char* location = promo.attribute((std::string("Package") + c).c_str()).as_string();
        if (!*location) continue;
        const std::string name = std::string("icon") + c + ".png";
        std::string error;
        if (!qel::Files::writeBytes((std::filesystem::path(outDir) / name).string(), iconPng(index), &error))
            return error;
        http.push_back(route(location, "file", name, 0.2));
    }
    const pugi::xml_node images = global.document_element().child("IDs");
    const std::filesystem::path pictures = std::filesystem::path(globalDocument).parent_path();
    for (char c = 'A'; c <= 'J'; ++c) {
        const std::string location = images.attribute((std::string("FullInsterUR_") + c).c_str()).as_string();
        // Without a slash, rfind gives npos and npos + 1 is 0, so the whole location becomes the
        // name; "x/y/b.png" gives "b.png".
        const std::string name = location.substr(location.rfind('/') + 1);
        // An empty name is ruled out first, since joining it would yield the folder's own path.
        if (name.empty() || !qel::Files::exists((pictures / name).string())) continue;
        std::string error;
        const auto bytes = qel::Files::readBytes((pictures / name).string(), &error);
        if (!bytes || !qel::Files::writeBytes((std::filesystem::path(outDir) / name).string(), *bytes, &error))
            return error;
        http.push_back(route(location, "file", name, 0.3));
    }
    // The GIFs, from gif/ beside the scenario by their addresses' last path segment.
    for (const pugi::xml_attribute& a : images.attributes()) {
        const std::string location = a.as_string();
        if (!std::string_view(a.name()).starts_with("GICONUR") || location.empty()) continue;
        const std::string name = "gif/" + location.substr(location.rfind('/') + 1);
        if (qel::Files::exists((std::filesystem::path(outDir) / name).string())) http.push_back(route(location, "file", name, 0.5));
    }
    const nlohmann::json scenario = {{"reachable", true}, {"http", http}};
    std::string error;
    if (!qel::Files::writeText((std::filesystem::path(outDir) / kFileName).string(), scenario.dump(2) + "\n", &error))
        return error;
    return {};
}

}  // namespace app
