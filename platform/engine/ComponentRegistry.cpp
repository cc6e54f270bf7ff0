/*
 * Keeps an unordered, gapless member list whose places stay valid until a removal moves the last
 * member.
 */
#include "platform/engine/ComponentRegistry.h"

#include <stdexcept>


namespace qel {

std::uint16_t ComponentRegistry::nextId() {
    static std::uint16_t last = 0;
    if (last == UINT16_MAX) throw std::length_error("too many component registries");
    return ++last;
}

std::uint32_t ComponentRegistry::add(Component& c) {
    members_.push_back(&c);
    return static_cast<std::uint32_t>(members_.size() - 1);
}

// Needs a non-empty list. From A, B, C, remove(0) leaves C, B and returns C, whose stored place
// the engine must update.
Component* ComponentRegistry::remove(std::uint32_t place) {
    Component* last = members_.back();
    members_.pop_back();
    if (place == members_.size()) return nullptr;
    members_[place] = last;
    return last;
}

void ComponentRegistry::clear() { members_.clear(); }

}  // namespace qel
