#pragma once
// The SDK diagnostics panel for testers: buttons that show, in one text widget, the values the SDK runs
// with (product name, bundle identifier, publisher, global document location, a cross-promotion
// package) and open the matching store pages, play the loading movie and step to the next scene.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace qel {
class Text;
}

class AdsStart : public qel::Component {
public:
    static constexpr const char* kMovie = "loading.mp4";

    qel::Text* maintext = nullptr;

    void start() override;

    void showproductname();
    void showbundleid();
    void showpublisher();
    void showglobalurl();
    void printpackages();
    void showmovie();
    void levelload();
    // Left without an action: the panel's banner and ad test buttons.
    void showbanner() {}
    void hidebanner() {}
    void show_interestial() {}
    void show_gameplayend() {}
    void show_exit() {}
    void show_rewardvideo() {}

    // The package name in a promotion location: the last path segment without its extension; a value
    // without "/" or without "." as it stands.
    static std::string packageOf(std::string_view location);

private:
    void show(std::string_view text);
};
