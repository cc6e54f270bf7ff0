#pragma once
// A sound asset as scene data: its name and, for a host that plays sound, its samples (mono, 44.1 kHz,
// -1..1), made by `make` the first time they are asked for, so that a headless run never makes them.
// Scene data names its sounds (AudioClip::named: one clip per name for the process); the game gives
// each name its recipe (setRecipe), before or after the clip is first named.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct AudioClip {
    AudioClip() = default;
    explicit AudioClip(std::string name_) : name(std::move(name_)) {}

    std::string name;
    std::function<std::vector<float>()> make;
    bool loops = false;  // a loop's end runs into its start without a click

    // The process's clip of this name; its recipe comes from setRecipe.
    static const AudioClip* named(std::string_view name);
    static void setRecipe(std::string_view name, std::function<std::vector<float>()> make, bool loops = false);

    // The samples; empty without `make`. Safe from any thread.
    const std::vector<float>& samples() const {
        std::call_once(made_->once, [this] {
            if (make) made_->samples = make();
        });
        return made_->samples;
    }

private:
    struct Made {
        std::once_flag once;
        std::vector<float> samples;
    };
    std::shared_ptr<Made> made_ = std::make_shared<Made>();
};

}  // namespace qel
