#pragma once
// HTTP for the page: every request goes through the browser's fetch. The maker's addresses are mapped
// onto the page's origin (OriginMap); file URLs read the page's own file system (the packed asset
// folder), as libcurl reads local files in the other builds. Statuses, body limit and error texts
// follow HttpPolicy like the other transports. Completions arrive from the browser's event loop
// between frames (qel_web_fetched) and are handed over in collect().

#include <cstdint>
#include <string>
#include <vector>

#include "app/web/OriginMap.h"
#include "platform/http/HttpTransport.h"

namespace app {

class FetchTransport : public qel::HttpTransport {
public:
    explicit FetchTransport(OriginMap hosts);
    ~FetchTransport() override;

    void start(std::uint64_t id, const std::string& url) override;
    void collect(std::vector<Completion>& out) override;

    // A fetch ended: `status` 0 with `error` when none came back.
    void finished(std::uint64_t id, long status, const std::uint8_t* body, std::size_t size, const char* statusText,
                  const char* error);
    static FetchTransport* current() { return current_; }
    int generation() const { return generation_; }

private:
    static inline FetchTransport* current_ = nullptr;
    static inline int generations_ = 0;
    OriginMap hosts_;
    int generation_;
    std::vector<Completion> done_;
};

}  // namespace app
