#pragma once
// The controller of the in-house full-screen image scene, opened over the running screen: picks an
// image of the configuration's list, shows it from the cache (or downloads it), and on its close or
// image button unloads the scene and hands over to the next start-up step or back to the screen below.

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/image/Sprite.h"

namespace qel {
class GameObject;
}

class FullInster_ImageController : public qel::Component {
public:
    // The next opening comes from the first screen: show the image at 80 % size. Consumed by the opening.
    static bool isLoadingScene;
    // An in-house full-screen image is on screen (the native ad panel holds its own ad back meanwhile).
    static bool HomeadIsShowing;

    // The ad's own panel (scene data): an image widget, disabled until a picture is there.
    qel::GameObject* panel = nullptr;

    // Package name and address of the shown image.
    std::string temp_addpackage;
    std::string url;
    std::string fullinster_key = "%fullinster";
    std::optional<qel::Sprite> tempaddsprite;

    void start() override;

    void load_fullinters();
    void on_CloseButton();
    void on_ClickAdButton();

    static void resetStatics();

private:
    qel::Routine showImage();
    void show(const std::shared_ptr<qel::Texture>& texture);
    void hidePanel();
    void startupHandOver();
    void nativeReshow();
    void bigBannerReshow();
    void closeScene();
};
