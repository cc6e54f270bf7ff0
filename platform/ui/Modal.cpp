#include "platform/ui/Modal.h"

#include "platform/engine/StaticReset.h"

namespace qel {

namespace {
std::uint64_t& openings() {
    static std::uint64_t n = 0;
    return n;
}
}  // namespace

void Modal::onEnable() { openedAt_ = ++openings(); }

void Modal::resetStatics() { openings() = 0; }

QEL_REGISTER_STATIC_RESET(Modal::resetStatics);

}  // namespace qel
