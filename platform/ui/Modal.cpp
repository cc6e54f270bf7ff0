/*
 * Stamps each panel with a growing number as it is enabled and counts the enabled ones, which is
 * what anyOpen() reads.
 */
#include "platform/ui/Modal.h"

#include "platform/engine/StaticReset.h"

namespace qel {

namespace {
std::uint64_t& openings() {
    static std::uint64_t n = 0;
    return n;
}
int& open() {
    static int n = 0;
    return n;
}
}  // namespace

void Modal::onEnable() {
    openedAt_ = ++openings();
    ++open();
}

void Modal::onDisable() {
    // Keeps the count from going negative after resetStatics().
    if (open() > 0) --open();
}

bool Modal::anyOpen() { return open() > 0; }

void Modal::resetStatics() {
    openings() = 0;
    open() = 0;
}

QEL_REGISTER_STATIC_RESET(Modal::resetStatics);

}  // namespace qel
