/*
 * Turns one element's attributes into a hash table once, then answers typed reads from it. The
 * constructor fills the slots; each public read first reports the name with its rule, then looks
 * the name up and applies the rule to the value found. Absence shows as a null pointer inside, so
 * an attribute that is present but empty counts as present. The slots point at the document's own
 * strings, so the document must stay loaded and unchanged while a reader is in use.
 */
#include "sdk/IDsElementReader.h"

#include <charconv>
#include <cstring>

#include "sdk/HalvornAds.h"

namespace QelAdSdk {

namespace {

struct NameHash {
    std::uint32_t hash;
    std::uint32_t length;
};

// FNV-1a over the name, and its length.
NameHash hashName(const char* name) {
    std::uint32_t h = 2166136261u;
    const char* p = name;
    // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
    for (; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return {h, static_cast<std::uint32_t>(p - name)};
}

}  // namespace

IDsElementReader::IDsElementReader(pugi::xml_node element) : element_(element) {
    std::size_t count = 0;
    for (pugi::xml_attribute a = element_.first_attribute(); a; a = a.next_attribute()) ++count;
    // Doubling from 16 keeps the size a power of two, which the mask needs, and at least half the
    // slots empty, which ends every probe. 100 attributes give 256 slots, since 128 is below 200.
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    slots_.resize(size);
    const std::size_t mask = size - 1;
    for (pugi::xml_attribute a = element_.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        const NameHash key = hashName(name);
        for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.name) {
                slot = {key.hash, key.length, name, a.value()};
                break;
            }
            // A repeated name: the first keeps its place.
            if (slot.hash == key.hash && slot.length == key.length && std::memcmp(slot.name, name, key.length) == 0)
                break;
        }
    }
}

const char* IDsElementReader::find(const char* name) const {
    const NameHash key = hashName(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        // An empty slot ends the search: insertion would have used it for this name, and nothing
        // is ever removed.
        if (!slot.name) return nullptr;
        if (slot.hash == key.hash && slot.length == key.length && std::memcmp(slot.name, name, key.length) == 0)
            return slot.value;
    }
}

Text IDsElementReader::raw(const char* name) const {
    const char* value = find(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

Text IDsElementReader::text(const char* name) const {
    report(name, Rule::Raw);
    return raw(name);
}

std::string IDsElementReader::required(const char* name) const {
    report(name, Rule::Required);
    Text value = raw(name);
    if (!value) throw ConfigError(std::string("configuration: required attribute ") + name + " is missing", name);
    return std::move(*value);
}

std::string IDsElementReader::textElse(const char* name, std::string_view fallback) const {
    report(name, Rule::Text);
    Text value = raw(name);
    return value ? std::move(*value) : std::string(fallback);
}

void IDsElementReader::textElseKeep(const char* name, Text& field) const {
    report(name, Rule::Text);
    // A present but empty attribute still overwrites the field; only an absent one leaves it
    // alone.
    if (Text value = raw(name)) field = std::move(value);
}

std::string IDsElementReader::textElseAttribute(const char* name, const char* other) const {
    report(name, Rule::TextElseAttribute);
    Text value = raw(name);
    // Only when the first name is absent is the other one read, and then reported too, as
    // Required.
    return value ? std::move(*value) : required(other);
}

bool IDsElementReader::flag(const char* name) const {
    report(name, Rule::Flag);
    const char* value = find(name);
    // Any "t" decides, so "true" gives true while "false", "1" and an empty value give false.
    return value && containsAny(value, 't', 'T');
}

bool IDsElementReader::flagAbsentTrue(const char* name) const {
    report(name, Rule::FlagAbsentTrue);
    const char* value = find(name);
    // Only absence defaults to true; an empty value is present and gives false.
    return !value || containsAny(value, 't', 'T');
}

bool IDsElementReader::requiredFlag(const char* name) const {
    report(name, Rule::RequiredFlag);
    const char* value = find(name);
    if (!value) throw ConfigError(std::string("configuration: required attribute ") + name + " is missing", name);
    return containsAny(value, 't', 'T');
}

int IDsElementReader::count(const char* name) const {
    report(name, Rule::Count);
    const char* value = find(name);
    if (!value) return 0;
    // Integer parsing as the platform does it: surrounding white space and a leading "+" are allowed.
    std::string_view s = value;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so the plus goes first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Requiring the parse to end at the text's end rejects "12x"; a number too large for int fails
    // here through ec, while 1001 passes and meets the limit below.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || n < 0)
        throw ConfigError(std::string("configuration: attribute ") + name + " is not a count of 0 or more", name);
    if (n > kMaxCount)
        throw ConfigError(std::string("configuration: attribute ") + name + " is above " + std::to_string(kMaxCount),
                          name);
    return n;
}

}  // namespace QelAdSdk
