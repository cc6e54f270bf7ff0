/*
 * Judges a document by its byte count alone, a size equal to the limit still passing, and logs
 * each refusal itself so that callers only act on the result.
 */
#include "sdk/DocumentLimit.h"

#include <string>

#include "platform/engine/Log.h"

namespace QelAdSdk {

bool DocumentLimit::accepts(std::size_t bytes, std::string_view source) {
    if (bytes <= kMaxBytes) return true;
    qel::Log::warning("configuration document refused: " + std::to_string(bytes) + " bytes is above the limit of " +
                    std::to_string(kMaxBytes) + " bytes (" + std::string(source) + ")");
    return false;
}

}  // namespace QelAdSdk
