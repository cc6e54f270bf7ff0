#pragma once
// Reads the configured network order of a placement: the token at a position, the first network of a
// native panel's order, and a walk over the positions that stops at the first network that serves.

#include <functional>
#include <string>
#include <string_view>

class NetworkOrder {
public:
    // Token at `order` of placement `mp_id`, or "no_namefound".
    static std::string at(int mp_id, int order);
    // Offers positions 0, 1, 2, ... of placement `mp_id` to `serve` until it answers true (then true)
    // or the order ends (then false).
    static bool walk(int mp_id, const std::function<bool(const std::string&)>& serve);
    // First network of the native order for a panel tag, with its debug lines.
    static std::string nativePriority(std::string_view tag);
};
