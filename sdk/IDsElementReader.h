#pragma once
// Reads the attributes of one configuration `IDs` element by the document's value rules (required
// text, text with a fallback, flags, counts). A rule that cannot be met throws ConfigError.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "sdk/Text.h"

namespace QelAdSdk {

class IDsElementReader {
public:
    // The value rule an attribute was read by, as a document checker needs it.
    enum class Rule { Raw, Required, Text, TextElseAttribute, Flag, FlagAbsentTrue, RequiredFlag, Count };
    // Told of every attribute read, in reading order, with the byte offset of its element in the
    // document text, before the rule is applied (a rule that fails throws after the report). Unset in
    // a game; the configuration checker sets it.
    static inline std::function<void(const char* name, Rule rule, std::ptrdiff_t elementOffset)> onRead;

    explicit IDsElementReader(pugi::xml_node element);

    // The attribute's text, or none when absent.
    Text text(const char* name) const;
    std::string required(const char* name) const;
    std::string textElse(const char* name, std::string_view fallback) const;
    void textElseKeep(const char* name, Text& field) const;
    // Falls back on the text of attribute `other`, which is then required.
    std::string textElseAttribute(const char* name, const char* other) const;
    // True when present and containing "t" or "T".
    bool flag(const char* name) const;
    bool flagAbsentTrue(const char* name) const;
    bool requiredFlag(const char* name) const;
    // A decimal integer of 0 or more (absent gives 0); anything else, or more than kMaxCount, throws.
    int count(const char* name) const;

    // Popup lists may be this long at most: each entry costs memory and an attribute look-up, and the
    // count comes from a downloaded document.
    static constexpr int kMaxCount = 1000;

    static bool containsAny(std::string_view text, char lower, char upper) {
        return text.find(lower) != std::string_view::npos || text.find(upper) != std::string_view::npos;
    }

private:
    // The attribute's value as the document holds it (null when absent), and as a copy.
    const char* find(const char* name) const;
    Text raw(const char* name) const;
    void report(const char* name, Rule rule) const {
        if (onRead) onRead(name, rule, element_.offset_debug());
    }

    pugi::xml_node element_;
    // The element's attributes by name in an open-addressed table (a power of two, at least twice as
    // many slots as attributes), the first of a repeated name kept, as the document's own look-up finds
    // it: a parse reads a hundred attributes of an element that has as many, each in a probe or two.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t length = 0;
        const char* name = nullptr;  // null: empty
        const char* value = nullptr;
    };
    std::vector<Slot> slots_;
};

}  // namespace QelAdSdk
