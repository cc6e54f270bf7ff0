/*
 * Rebuilds one placement's entries from a comma-separated order, numbering them from 0; "a,,b"
 * gives "a" at 0, an empty token at 1 and "b" at 2.
 */
#include "sdk/NativeInsterAdOrder.h"

#include <algorithm>

namespace QelAdSdk {

void NativeInsterAdOrder::replaceOrder(int mpId, std::string_view order) {
    auto& list = idnetowrk.adnetwork;
    std::erase_if(list, [mpId](const ADNetwork& e) { return e.mp_id == mpId; });
    int position = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = order.find(',', start);
        addata(mpId, std::string(order.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)),
               position++);
        // Tested after the append, so the last token is stored too and an empty order still leaves
        // one empty entry at position 0.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

}  // namespace QelAdSdk
