/*
 * Holds the parts of the shared HTTP rules that need code: building the error text for a status
 * and checking a URL's scheme against the allowed list. Both functions depend only on their
 * arguments and constants, so any thread may call them.
 */
#include "platform/http/HttpPolicy.h"

#include <cctype>

namespace qel {

namespace {

const char* standardReason(long status) {
    switch (status) {
        case 300: return "Multiple Choices";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 410: return "Gone";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

}  // namespace

std::string HttpPolicy::statusError(long status, const std::string& reason) {
    std::string phrase = reason.empty() ? standardReason(status) : reason;
    // The table returns "" for codes it lacks, so 404 without a server phrase reads "404 Not
    // Found" and 418 reads "418 Unknown Status".
    if (phrase.empty()) phrase = "Unknown Status";
    return std::to_string(status) + " " + phrase;
}

bool HttpPolicy::isRemoteUrl(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0 || url.size() == colon + 3) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view allowed = kRemoteProtocols;
    // Compares whole list entries: for "http,https" it tests positions 0 to 4, then 5 to 10, and
    // ends with from at 11.
    for (std::size_t from = 0; from <= allowed.size();) {
        std::size_t to = allowed.find(',', from);
        if (to == std::string_view::npos) to = allowed.size();
        if (allowed.substr(from, to - from) == scheme) return true;
        from = to + 1;
    }
    return false;
}

}  // namespace qel
