/*
 * Rewrites absolute web addresses into addresses below one base, cutting the text into host, path
 * and query by hand and giving nullopt for what it will not map. The accepted pieces are appended
 * to the base as text, so each check has to pass before they are joined. allowedBase() is a
 * separate test of the base itself; the constructor does not apply it, so a caller with a base
 * from outside must ask first.
 */
#include "app/web/OriginMap.h"

#include <cctype>

namespace app {

namespace {

// `prefix` must be given in lower case, since only the characters of `s` are lowered.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// "." and ".." as a browser reads a segment: "%2e" is a dot too.
bool climbs(std::string_view segment) {
    // Counts dots in either spelling: "%2E." gives 2 and climbs, "..." gives 3 and is an ordinary
    // name, and an empty segment gives 0.
    std::size_t dots = 0;
    for (std::size_t i = 0; i < segment.size();) {
        if (segment[i] == '.') {
            ++dots;
            ++i;
        } else if (segment.size() - i >= 3 && segment[i] == '%' && segment[i + 1] == '2' &&
                   std::tolower(static_cast<unsigned char>(segment[i + 2])) == 'e') {
            ++dots;
            i += 3;
        } else {
            return false;
        }
    }
    return dots == 1 || dots == 2;
}

}  // namespace

bool OriginMap::allowedBase(std::string_view base) {
    if (base.empty()) return false;
    std::string_view rest;
    if (startsWithNoCase(base, "https://"))
        rest = base.substr(8);
    else if (startsWithNoCase(base, "http://"))
        rest = base.substr(7);
    else  // a folder beside the page: no scheme, no other host ("//host"), no climbing out
        return base.find(':') == std::string_view::npos && base.front() != '/' && base.find('\\') == std::string_view::npos &&
               !climbs(base.substr(0, base.find('/')));
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A colon counts as a port separator only when no "]" follows it: "[::1]" stays whole, while
    // "[::1]:8080" splits at its last colon.
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) return false;
        authority = authority.substr(0, colon);
    }
    std::string host(authority);
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

OriginMap::OriginMap(std::string base) : base_(std::move(base)) {
    // The slash keeps base and host apart: "hosts" becomes "hosts/". An empty base stays empty,
    // which makes the results relative.
    if (!base_.empty() && base_.back() != '/') base_ += '/';
}

std::optional<std::string> OriginMap::map(std::string_view url) const {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return std::nullopt;
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    // The fragment is cut before the path and query are split, so neither can contain it.
    if (const std::size_t hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
    // The port names another server of the same host; the files are the host's either way.
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        authority = authority.substr(0, colon);
    }
    // The host becomes a path segment under the base, so it must not be empty or read as a dot
    // segment.
    if (authority.empty() || authority.front() == '.' || authority.find("..") != std::string_view::npos) return std::nullopt;
    std::string host;
    for (char c : authority) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return std::nullopt;  // user info, IPv6, ...
        // Hosts are lowered so that every spelling reaches the same folder; the path keeps its
        // case.
        host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string_view path = tail.substr(0, tail.find('?'));
    const std::string_view query = tail.substr(path.size());
    // Each round drops the leading slash, tests one segment and leaves the next slash in place:
    // "/a/../b" passes "a", then stops at "..".
    for (std::string_view p = path; !p.empty();) {
        if (p.front() == '/') p.remove_prefix(1);
        const std::size_t slash = p.find('/');
        const std::string_view segment = p.substr(0, slash);
        // Browsers read a backslash in a web address as a slash, so it could hide a further
        // segment.
        if (climbs(segment) || segment.find('\\') != std::string_view::npos) return std::nullopt;
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash);
    }
    // A bare host asks for its root page: the folder's index.
    if (path.empty()) path = "/";
    return base_ + host + std::string(path) + std::string(query);
}

}  // namespace app
