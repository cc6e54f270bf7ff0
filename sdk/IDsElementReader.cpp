/*
 * Indexes an element's attributes by name once, then answers each typed read by reporting the
 * rule, looking the name up through raw and applying the rule. The index holds pointers into the
 * pugixml document, so a reader must not outlive that document or see its attributes changed.
 */
#include "sdk/IDsElementReader.h"

#include <algorithm>
#include <charconv>

#include "sdk/HalvornAds.h"

namespace QelAdSdk {

IDsElementReader::IDsElementReader(pugi::xml_node element) : element_(element) {
    for (pugi::xml_attribute a : element_.attributes()) byName_.emplace_back(a.name(), a.value());
    // The sort has to be stable: lower_bound lands on the first of equal names, which must remain
    // the one that came first in the element.
    std::stable_sort(byName_.begin(), byName_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

Text IDsElementReader::raw(const char* name) const {
    const std::string_view key(name);
    const auto it = std::lower_bound(byName_.begin(), byName_.end(), key,
                                     [](const auto& entry, std::string_view k) { return entry.first < k; });
    // lower_bound may stop at the next greater name, hence the comparison. An attribute present
    // but empty yields empty text, not none.
    if (it == byName_.end() || it->first != key) return std::nullopt;
    return std::string(it->second);
}

Text IDsElementReader::text(const char* name) const {
    report(name, Rule::Raw);
    return raw(name);
}

std::string IDsElementReader::required(const char* name) const {
    report(name, Rule::Required);
    Text value = raw(name);
    if (!value) throw ConfigError(std::string("configuration: required attribute ") + name + " is missing", name);
    return *value;
}

std::string IDsElementReader::textElse(const char* name, std::string_view fallback) const {
    report(name, Rule::Text);
    Text value = raw(name);
    return value ? *value : std::string(fallback);
}

void IDsElementReader::textElseKeep(const char* name, Text& field) const {
    report(name, Rule::Text);
    // An empty value still overwrites the field; only absence keeps it.
    if (Text value = raw(name)) field = std::move(value);
}

std::string IDsElementReader::textElseAttribute(const char* name, const char* other) const {
    report(name, Rule::TextElseAttribute);
    Text value = raw(name);
    // The fallback is looked up, and reported as required, only when the first attribute is
    // absent.
    return value ? *value : required(other);
}

bool IDsElementReader::flag(const char* name) const {
    report(name, Rule::Flag);
    Text value = raw(name);
    // Any "t" counts, wherever it stands: "true" and "T" are true, while "false", "1" and "yes"
    // are false.
    return value && containsAny(*value, 't', 'T');
}

bool IDsElementReader::flagAbsentTrue(const char* name) const {
    report(name, Rule::FlagAbsentTrue);
    Text value = raw(name);
    // Only absence defaults to true; a present but empty value is false.
    return !value || containsAny(*value, 't', 'T');
}

bool IDsElementReader::requiredFlag(const char* name) const {
    report(name, Rule::RequiredFlag);
    Text value = raw(name);
    if (!value) throw ConfigError(std::string("configuration: required attribute ") + name + " is missing", name);
    return containsAny(*value, 't', 'T');
}

int IDsElementReader::count(const char* name) const {
    report(name, Rule::Count);
    Text value = raw(name);
    if (!value) return 0;
    // Integer parsing as the platform does it: surrounding white space and a leading "+" are allowed.
    std::string_view s = *value;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    // from_chars accepts no leading "+", so it is dropped first: " +12 " reads as 12.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The end check rejects trailing characters such as "12a", and ec covers numbers too large for
    // an int.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || n < 0)
        throw ConfigError(std::string("configuration: attribute ") + name + " is not a count of 0 or more", name);
    if (n > kMaxCount)
        throw ConfigError(std::string("configuration: attribute ") + name + " is above " + std::to_string(kMaxCount),
                          name);
    return n;
}

}  // namespace QelAdSdk
