#pragma once
// The maker's inspector over the game, opened and closed with F2 in the window: per placement its
// network order (or the round-robin state when the configuration turns it on), each network's
// readiness per format, the last ad decisions (what was shown, what failed, the walk step and the
// fallback stage), the configuration's source kind and its switches. It reads the timeline (a sink of
// its own, from the moment it is created) and the mediation manager's state; it changes nothing.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextAnchor.h"

namespace qel {
struct TimelineEvent;
}

namespace app {

class DrawList;

class Inspector {
public:
    Inspector();
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool open() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    void toggle() { open_ = !open_; }
    bool isOpen() const { return open_; }

    using TextFn = std::function<void(DrawList&, std::string_view, float, qel::Rect, qel::TextAnchor, qel::Color)>;
    void paint(DrawList& out, float width, float height, const TextFn& text);
    // What the panel shows, one entry a line.
    std::vector<std::string> lines() const;

private:
    void hear(const qel::TimelineEvent& e);
    int sink_ = 0;
    bool open_ = false;
    std::map<std::string, std::string> readiness_;  // "network/format" -> last state
    std::deque<std::string> decisions_;
    std::map<std::string, std::string> documents_;  // source kind -> how its fetch went
};

}  // namespace app
