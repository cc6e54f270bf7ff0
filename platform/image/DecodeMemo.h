#pragma once
// What decoding a file gave, kept by the file's bytes for a process that decodes the same few files
// over and over. Bounded: files above a size are not kept, and a full memo starts over. Off until
// turned on; turning it off forgets everything. Main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace qel {

template <class Value, std::size_t MaxEntries, std::size_t MaxFileBytes = std::size_t{1} << 20>
class DecodeMemo {
public:
    bool on() const { return on_; }
    void setOn(bool on) {
        on_ = on;
        if (!on) entries_.clear();
    }

    // The value kept for these bytes that `matches` accepts (the caller's other inputs), or nullptr.
    template <class Match>
    const Value* find(std::span<const std::uint8_t> bytes, Match matches) const {
        if (!on_) return nullptr;
        for (const Entry& e : entries_)
            if (e.bytes.size() == bytes.size() && std::equal(e.bytes.begin(), e.bytes.end(), bytes.begin()) &&
                matches(e.value))
                return &e.value;
        return nullptr;
    }
    const Value* find(std::span<const std::uint8_t> bytes) const {
        return find(bytes, [](const Value&) { return true; });
    }

    void keep(std::span<const std::uint8_t> bytes, Value value) {
        if (!on_ || bytes.size() > MaxFileBytes) return;
        if (entries_.size() >= MaxEntries) entries_.clear();
        entries_.push_back({std::vector<std::uint8_t>(bytes.begin(), bytes.end()), std::move(value)});
    }

private:
    struct Entry {
        std::vector<std::uint8_t> bytes;
        Value value;
    };
    bool on_ = false;
    std::vector<Entry> entries_;
};

}  // namespace qel
