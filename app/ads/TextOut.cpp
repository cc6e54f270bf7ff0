#include "app/ads/TextOut.h"

#include <cstdio>

namespace adstool {

namespace {

constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

}  // namespace

std::string validUtf8(std::string_view text) {
    // nlohmann's dump validates UTF-8 and replaces what is ill-formed; the text comes back unquoted.
    const std::string quoted = nlohmann::json(std::string(text)).dump(-1, ' ', false, kReplace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

std::string dumpJson(const nlohmann::ordered_json& value, int indent) { return value.dump(indent, ' ', false, kReplace); }
std::string dumpJson(const nlohmann::json& value, int indent) { return value.dump(indent, ' ', false, kReplace); }

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F) || (c == 0xF0 && b(i + 1) < 0x90) ||
        (c == 0xF4 && b(i + 1) > 0x8F))
        return 0;
    return n;
}

}  // namespace

std::string shellQuote(std::string_view argument) {
    constexpr std::string_view kSafe =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@%+=:,./-_";
    if (!argument.empty() && argument.find_first_not_of(kSafe) == std::string_view::npos) return std::string(argument);
    std::string out = "'";
    for (std::size_t i = 0; i < argument.size();) {
        const char c = argument[i];
        if (const std::size_t n = sequenceLength(argument, i)) {
            if (c == '\'')
                out += "'\\''";
            else
                out.append(argument.substr(i, n));
            i += n;
            continue;
        }
        // A byte that is not UTF-8: written by printf, so the command stays text and names the same file.
        char octal[8];
        std::snprintf(octal, sizeof octal, "%03o", static_cast<unsigned char>(c));
        out += "'\"$(printf '\\";
        out += octal;
        out += "')\"'";
        ++i;
    }
    return out + "'";
}

}  // namespace adstool
