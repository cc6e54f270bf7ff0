#pragma once
// The end of a cross-promotion icon's download, shared by the splash's icon pre-cache and the icon strip:
// the icon is kept in its cache file, from which later launches show it without going out again.

#include <string>

namespace qel {
class HttpRequest;
}

class IconDownload {
public:
    // Stores the finished request's bytes at `file` when they are a picture, logging a refusal. False
    // (logged as no connection) when the request failed and nothing was stored.
    static bool keep(const qel::HttpRequest& www, const std::string& file);
};
