/*
 * Builds the pieces of an HTML report as strings: the page's opening, escaped text, numbers,
 * embedded images and a section that describes a configuration. Text from outside goes through
 * escape() right where it is placed into markup, while the other helpers return finished markup
 * that must not be escaped again. Optional parts of the configuration are left out or replaced by
 * a short remark when the JSON lacks them.
 */
#include "app/ads/HtmlText.h"

#include <cstdio>
#include <sstream>

#include "app/ads/Charts.h"
#include "app/ads/TextOut.h"
#include "platform/crypto/Base64.h"

namespace adstool::html {

// Repairs the encoding first, then works byte by byte; that suits UTF-8, as no byte of a
// multi-byte character equals an ASCII one. Single quotes pass unchanged, so an attribute that
// takes this text needs double quotes.
std::string escape(const std::string& raw) {
    const std::string s = validUtf8(raw);
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// The share of a in b, so 1 of 8 gives 12.5; a total of 0 or less gives a dash instead of a
// division. The space is an HTML entity, so the result goes into the page as it is.
std::string percent(double a, double b) { return b > 0 ? fixed(100.0 * a / b, 1) + "&#160;%" : "–"; }

// The picture is embedded as Base64, so the page needs no file beside it. The size comes from the
// chart constants, not from the PNG itself.
std::string image(const std::vector<std::uint8_t>& png, const std::string& alt) {
    return "<img alt=\"" + escape(alt) + "\" width=\"" + std::to_string(Charts::kWidth) + "\" height=\"" +
           std::to_string(Charts::kHeight) + "\" src=\"data:image/png;base64," + qel::Base64::encode(png) + "\">\n";
}

// Leaves the body and html elements open; the caller appends the content and closes them.
std::string head(const std::string& title) {
    return "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + escape(title) +
           "</title>\n<style>body{font-family:sans-serif;margin:2em;color:#222}table{border-collapse:collapse;margin:1em 0}"
           "td,th{border:1px solid #bbb;padding:4px 8px;text-align:right}th{background:#eee}td:first-child,th:first-child{"
           "text-align:left}code{background:#f4f4f4;padding:1px 4px}.warn{background:#fde8e8;border:1px solid #c33;padding:"
           "6px 10px}td.l{text-align:left}pre{background:#f7f7f7;padding:8px;overflow:auto;max-height:30em}</style></head><body>\n";
}

std::string configuration(const nlohmann::ordered_json& c, const std::map<std::string, long>& documentsRead) {
    std::ostringstream o;
    o << "<h2>Configuration</h2>\n";
    // Tested first because operator[] on a const JSON object requires the key to exist. A null
    // configuration ends here too, and so does one that has only an effective part.
    if (!c.contains("documents")) {
        o << "<p>Not recorded.</p>\n";
        return o.str();
    }
    o << "<table><tr><th>document</th><th>served as</th><th>from</th><th>SHA-256 of its plain text</th></tr>\n";
    for (const auto& d : c["documents"]) {
        o << "<tr><td>" << escape(d.value("role", "")) << "</td><td class=\"l\">" << escape(d.value("served", "")) << "</td><td class=\"l\">"
          << escape(d.value("source", "")) << "</td><td class=\"l\"><code>" << escape(d.value("sha256", "–")) << "</code></td></tr>\n";
    }
    o << "</table>\n";
    if (!documentsRead.empty()) {
        o << "<p>Documents the runs' SDK parsed: ";
        bool first = true;
        for (const auto& [read, n] : documentsRead) {
            o << (first ? "" : "; ") << escape(read) << " in " << n << " runs";
            first = false;
        }
        o << ".</p>\n";
    }
    if (c.contains("effective")) {
        const auto& e = c["effective"];
        o << "<p>The effective configuration when every document is applied (source kind " << escape(e.value("kind", "")) << "):</p>\n";
        o << "<table><tr><th>placement</th><th>attribute</th><th>walk</th></tr>\n";
        const nlohmann::ordered_json placements = e.value("placements", nlohmann::ordered_json::array());
        for (const auto& p : placements) {
            std::string walk;
            // Any mode but "order", even a missing one, is shown as a round robin and read from
            // the cycle list.
            const bool cycle = p.value("mode", "") != "order";
            // A null entry keeps its place in the walk, so two names with a null between them show
            // the empty slot in the middle; a walk without entries is shown as empty further down.
            for (const auto& t : p.value(cycle ? "cycle" : "order", nlohmann::ordered_json::array()))
                walk += (walk.empty() ? "" : ", ") + (t.is_null() ? std::string("(empty slot)") : t.get<std::string>());
            o << "<tr><td>" << escape(p.value("placement", "")) << "</td><td class=\"l\"><code>" << escape(p.value("attribute", ""))
              << "</code></td><td class=\"l\">" << (cycle ? "round robin: " : "order: ") << escape(walk.empty() ? "(empty)" : walk)
              << "</td></tr>\n";
        }
        o << "</table>\n";
        std::string on;
        // Kept in a named variable because items() only refers to its object, and a temporary
        // would be gone before the loop body ran.
        const nlohmann::ordered_json flags = e.value("flags", nlohmann::ordered_json::object());
        for (const auto& [name, v] : flags.items())
            if (v.is_boolean() && v.get<bool>()) on += (on.empty() ? "" : ", ") + name;
        o << "<p>Flags on: " << escape(on.empty() ? "none" : on) << ".</p>\n";
        o << "<details><summary>The whole effective configuration</summary><pre>" << escape(dumpJson(e)) << "</pre></details>\n";
    }
    return o.str();
}

}  // namespace adstool::html
