#pragma once
// The cross-promotion icon strip: shows the icon of one promoted app and opens its store page on a tap.
// A strip with a child object also switches: every few seconds of real time it loads another app's
// icon into the child, slides itself out by its own width, takes the child's icon and starts again.
// Icons are downloaded once and cached in private storage as "<package>.png". Works only while the
// configuration's back-fill switch is on.
//
// The strip's local position is its RectLayout's anchored position (what places a widget on screen),
// with the transform's z; the child sits one strip width to the right, so the slide brings it in.

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/image/Sprite.h"

namespace qel {
class GameObject;
class Image;
class Texture;
}  // namespace qel

class MiniADdIcon_script : public qel::Component {
public:
    // Scene settings.
    bool switchadicon = false;
    float speed = 200;  // layout units per second

    std::string url;
    std::string miniicon_url;
    std::string tempaddpackage;
    std::string switchtempaddpackage;
    std::string switchurl;
    std::optional<qel::Sprite> tempaddsprite;
    std::optional<qel::Sprite> switchtempaddsprite;
    bool checkurl = false;
    std::string tempurl;
    bool checkshowadd = true;
    bool isNicon = false;
    bool isTransicon = false;
    qel::GameObject* child = nullptr;
    float journeyLength = 0;
    double startTime = 0;
    qel::Vec3 startMarker;
    qel::Vec3 endMarker;
    bool checktransition = false;
    int recursivecalls = 0;

    // Draws that may give the shown app again before the draw is accepted.
    static constexpr int kMaxRedraws = 13;
    // Game seconds a closed strip stays hidden.
    static constexpr double kClosedSeconds = 11;

    void start() override;
    void onEnable() override;
    void onGUI() override;

    // Buttons.
    void OnMiniaddicon();
    void OnCrossbtn();

    // Draws the next app (another one than the shown app, within kMaxRedraws) and loads its icon.
    void ManageswitchController();
    // A switch is due: slides when the next icon is there, else marks the switch as waiting for it.
    void switchicontransitionmanager();

    // The strip's local position (see the header comment).
    qel::Vec3 localPosition() const;
    void setLocalPosition(qel::Vec3 p);

private:
    // The platform's list: arlist on Android (apps not installed), else a random entry of the ten.
    static std::string drawEntry();
    static std::string packageOf(const std::string& entry);
    static std::string storeLink(const std::string& package);
    // The cache file of a package; nothing for an entry without a package name.
    static std::optional<std::string> cacheFile(const std::string& package);
    static std::optional<qel::Sprite> spriteOf(std::shared_ptr<const qel::Texture> texture);

    qel::Image* image() const;
    void hide();
    void advanceSlide();
    void rearrange();
    void startTimers();
    qel::Routine firstIconLoad();
    qel::Routine preDownload();
    qel::Routine nextIconLoad();
    qel::Routine afterRealSeconds(double seconds, void (MiniADdIcon_script::*step)());
};
