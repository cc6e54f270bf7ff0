/*
 * Lays out a scenario's documents and promotion pictures as host/path files in an output folder.
 * Publisher::run lints the documents, gathers the addresses with their bytes in memory, counts
 * errors as it goes, and starts writing only when the count is zero. placeOf turns an address into
 * its relative path and doubles as the check that it can be published at all. Document addresses
 * are gathered before promotions, so a promotion that repeats a document's address is not looked
 * up again. The manifest is written last, after the files it lists.
 */
#include "app/ads/Publisher.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "app/ads/Linter.h"
#include "app/ads/StudyConfiguration.h"
#include "app/ads/TextOut.h"
#include "platform/files/Files.h"

namespace adstool {

namespace fs = std::filesystem;

namespace {

// The promotion addresses a document names: icons, GIFs and full-screen pictures.
std::vector<std::pair<std::string, std::string>> promotions(const std::string& plain) {
    std::vector<std::pair<std::string, std::string>> out;
    pugi::xml_document doc;
    // A document that does not parse as XML names no promotions; this step reports no error of its
    // own.
    if (!doc.load_buffer(plain.data(), plain.size())) return out;
    for (pugi::xml_node ids : doc.document_element().children("IDs"))
        for (pugi::xml_attribute a : ids.attributes()) {
            // The size test takes "Package" plus exactly one more character, so a longer name such
            // as PackageName is passed over. The other two tests are plain prefixes.
            const std::string_view name = a.name();
            const bool promotion =
                (name.size() == 8 && name.starts_with("Package")) || name.starts_with("GICONUR") || name.starts_with("FullInsterUR_");
            const std::string value = a.value();
            if (promotion && (value.starts_with("https://") || value.starts_with("http://"))) out.emplace_back(std::string(name), value);
        }
    return out;
}

// Slashes are not looked for because placeOf cuts at them before it asks. Refusing "." and ".."
// keeps a place from climbing out of the output folder. The explicit length 2 keeps the NUL in the
// search set; a plain literal would end before it.
bool folderName(const std::string& s) {
    return !s.empty() && s != "." && s != ".." && s.find_first_of(std::string("\\\0", 2)) == std::string::npos;
}

// A file of that name under one of the folders (the first found, folders in order).
std::optional<fs::path> findFile(const std::vector<std::string>& folders, const std::string& name) {
    std::error_code ec;
    for (const auto& folder : folders) {
        if (fs::is_regular_file(fs::path(folder) / name, ec)) return fs::path(folder) / name;
        // The tree is walked only when the folder itself has no such file. Its order is the file
        // system's, so which of two same-named files in subfolders is found is not fixed. The
        // error_code overloads make a missing folder end its own search instead of throwing.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && it->path().filename() == name) return it->path();
    }
    return std::nullopt;
}

}  // namespace

// Host Ads.Example:8443 with path QTS1/GlobalDetails.txt gives
// "ads.example/QTS1/GlobalDetails.txt": scheme and port are dropped, and only the host is
// lower-cased. `why` is written only on refusal, so callers test the returned string for empty.
std::string Publisher::placeOf(const std::string& address, std::string& why) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string::npos || (address.substr(0, scheme) != "https" && address.substr(0, scheme) != "http")) {
        why = "not an http or https address";
        return {};
    }
    if (address.find_first_of("?#") != std::string::npos) {
        why = "a query or fragment, which a static host does not tell apart";
        return {};
    }
    const std::string rest = address.substr(scheme + 3);
    const std::size_t slash = rest.find('/');
    std::string host = rest.substr(0, slash);
    if (const auto colon = host.find(':'); colon != std::string::npos) host = host.substr(0, colon);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (host.empty() || host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") != std::string::npos || !folderName(host)) {
        why = "its host \"" + host + "\" is no folder name";
        return {};
    }
    std::string place = host;
    const std::string path = slash == std::string::npos ? "" : rest.substr(slash + 1);
    // The bound is <= so that a path ending in a slash still gets its last, empty segment and is
    // refused: "QTS1/" has size 5 and its second pass starts at 5.
    for (std::size_t from = 0; from <= path.size();) {
        const std::size_t next = path.find('/', from);
        const std::string segment = path.substr(from, next == std::string::npos ? std::string::npos : next - from);
        if (!folderName(segment)) {
            why = "a path segment \"" + segment + "\" that names no file";
            return {};
        }
        place += "/" + segment;
        if (next == std::string::npos) break;
        from = next + 1;
    }
    if (place == host) {
        why = "no file name";
        return {};
    }
    return place;
}

int Publisher::run(const app::Scenario& scenario, const std::vector<std::string>& fileFolders, const std::string& outDir,
                   std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // is_empty answers false when it fails, so an existing folder that cannot be read is refused
    // as well.
    if (fs::exists(outDir, ec) && !fs::is_empty(outDir, ec)) {
        err << "qel-ads: publish writes into a new or empty folder; " << outDir << " is not empty\n";
        return 2;
    }
    const auto documents = StudyConfiguration::documents(scenario);

    // The documents first: an error in one is refused, as the game would refuse it.
    int errors = 0;
    for (const auto& d : documents) {
        if (!d.plain) {
            // A document other than the local one that has no address is passed over; an
            // unreadable local document always counts as an error.
            if (std::string_view(d.role) != "local" && d.address.empty()) continue;
            err << "qel-ads: the " << d.role << " document " << d.how << "\n";
            ++errors;
            continue;
        }
        for (const Finding& f : Linter::lint(std::string(d.role) + " document", *d.plain, d.kind)) {
            err << validUtf8(f.text()) << "\n";
            errors += f.severity == "error";
        }
    }

    // Every address and what answers it.
    struct Entry {
        std::string address, from, place;
        std::string bytes;
    };
    std::vector<Entry> entries;
    // Takes one address into `entries` or counts an error and returns, so a single run reports the
    // problems of all addresses instead of stopping at the first.
    auto add = [&](const std::string& address, const std::optional<std::string>& bytes, const std::string& from) {
        std::string why;
        Entry e{address, from, placeOf(address, why), bytes.value_or("")};
        if (e.place.empty()) {
            err << "qel-ads: " << validUtf8(address) << ": " << why << "; it cannot be published\n";
            ++errors;
            return;
        }
        if (!bytes) {
            err << "qel-ads: " << validUtf8(address) << ": no route of the scenario answers it, and no --files folder holds "
                << validUtf8(fs::path(e.place).filename().string()) << "\n";
            ++errors;
            return;
        }
        // Addresses that differ only in scheme, port or host case share a place. With equal bytes
        // the first entry stands for both; with different bytes one file cannot serve them.
        for (const Entry& other : entries)
            if (other.place == e.place && other.bytes != e.bytes) {
                err << "qel-ads: " << validUtf8(address) << " and " << validUtf8(other.address) << " are one file with two contents\n";
                ++errors;
                return;
            }
        if (std::none_of(entries.begin(), entries.end(), [&](const Entry& o) { return o.place == e.place; })) entries.push_back(std::move(e));
    };
    // Gives the bytes and where they came from. A route counts only if it has no error and a 2xx
    // status; one without a body gives an empty file, which differs from the nullopt of an address
    // nothing answers.
    auto source = [&](const std::string& address) -> std::pair<std::optional<std::string>, std::string> {
        for (const auto& r : scenario.http)
            if (r.url == address && !r.error && r.status >= 200 && r.status < 300) return {r.body.value_or(""), "route"};
        const std::string name = address.substr(address.rfind('/') + 1);
        if (const auto file = findFile(fileFolders, name)) {
            if (auto bytes = qel::Files::readText(file->string())) return {std::move(*bytes), file->string()};
        }
        return {std::nullopt, ""};
    };
    std::set<std::string> seen;
    for (const auto& d : documents) {
        if (std::string_view(d.role) == "local" || d.address.empty()) continue;
        if (d.served) add(d.address, d.served, "route");
        seen.insert(d.address);
    }
    for (const auto& d : documents) {
        if (!d.plain) continue;
        for (const auto& [attribute, address] : promotions(*d.plain)) {
            // insert reports false for an address already handled, so a picture named by several
            // documents is looked up, and complained about, once.
            if (!seen.insert(address).second) continue;
            const auto [bytes, from] = source(address);
            add(address, bytes, from);
        }
    }
    // Nothing has touched the disk up to here, which is what makes the message true; keep new
    // checks above this point.
    if (errors > 0) {
        err << "qel-ads: publish refused: " << errors << (errors == 1 ? " error" : " errors") << "; nothing was written\n";
        return 1;
    }

    nlohmann::ordered_json manifest;
    std::set<std::string> hosts;
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const Entry& e : entries) {
        const fs::path target = fs::path(outDir) / e.place;
        fs::create_directories(target.parent_path(), ec);
        std::string error;
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(e.bytes.data()), e.bytes.size());
        // A failure here leaves the files written so far in place but no published.json, so the
        // manifest's presence marks a run that got through its files.
        if (ec || !qel::Files::writeBytes(target.string(), bytes, &error)) {
            err << "qel-ads: cannot write " << target.string() << ": " << (ec ? ec.message() : error) << "\n";
            return 2;
        }
        // A place has at least one segment after the host, so the text before the first slash is
        // the host.
        hosts.insert(e.place.substr(0, e.place.find('/')));
        files.push_back({{"address", e.address}, {"file", e.place}, {"bytes", e.bytes.size()},
                         {"sha256", StudyConfiguration::sha256(e.bytes)}, {"from", e.from}});
    }
    manifest["hosts"] = hosts;
    manifest["files"] = files;
    std::string error;
    if (!qel::Files::writeText((fs::path(outDir) / "published.json").string(), dumpJson(manifest) + "\n", &error)) {
        err << "qel-ads: " << error << "\n";
        return 2;
    }
    out << "Published " << entries.size() << " files for " << hosts.size() << (hosts.size() == 1 ? " host" : " hosts") << " to "
        << validUtf8(outDir) << ":";
    for (const auto& h : hosts) out << " " << h;
    out << "\n";
    return 0;
}

}  // namespace adstool
