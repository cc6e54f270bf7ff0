/*
 * Keeps one clip per name in a process-wide map; named() and setRecipe() share the same
 * find-or-create step, so either may come first.
 */
#include "platform/engine/AudioClip.h"

#include <map>

namespace qel {

namespace {
// No entry is erased here, so a pointer from named() stays valid as more clips are added.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& clips() {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> all;
    return all;
}
AudioClip& clip(std::string_view name) {
    auto& all = clips();
    auto it = all.find(name);
    if (it == all.end()) it = all.emplace(std::string(name), std::make_unique<AudioClip>(std::string(name))).first;
    return *it->second;
}
}  // namespace

const AudioClip* AudioClip::named(std::string_view name) { return &clip(name); }

void AudioClip::setRecipe(std::string_view name, std::function<std::vector<float>()> make, bool loops) {
    AudioClip& c = clip(name);
    if (c.make) return;  // the first recipe holds: its samples may be made already
    c.make = std::move(make);
    c.loops = loops;
}

}  // namespace qel
