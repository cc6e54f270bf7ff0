#include "startup/IconDownload.h"

#include "platform/engine/Log.h"
#include "platform/http/HttpRequest.h"
#include "platform/image/ImageCache.h"

bool IconDownload::keep(const qel::HttpRequest& www, const std::string& file) {
    if (!www.error().empty()) {
        qel::Log::write("Internet not connected-- couldnot find icon");
        return false;
    }
    // Only bytes that decode as an image are cached: a cached file is never fetched again, so a page
    // served in its place would stay for good.
    std::string error;
    if (!qel::ImageCache::store(file, www.bytes(), &error)) qel::Log::write("icon not cached: " + error);
    return true;
}
