#pragma once
// The Facebook Audience Network client library as the game reaches it: interstitial, rewarded video,
// banner view and native ad, each for one placement id, plus the layout-unit conversion. Backed by the
// ad sandbox (network token "fb"). An ad object delivers its callbacks only after it has been
// registered with a game object, later and on the main thread; a disposed object delivers nothing.
//
// Ad objects must be owned by std::shared_ptr (create them with std::make_shared).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace qel {
class GameObject;
class Texture;
}

namespace qel::audience {

enum class AdSize { BANNER_HEIGHT_50, BANNER_HEIGHT_90, RECTANGLE_HEIGHT_250 };

struct AdUtility {
    // Screen height in pixels, and pixels converted to the library's layout units.
    static double height();
    static double convert(double pixels);
};

// What every ad object shares: placement, registration, disposal.
class AdObject {
public:
    explicit AdObject(std::string placementId) : placementId_(std::move(placementId)) {}
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& placementId() const { return placementId_; }
    // The library delivers callbacks only to registered objects.
    void Register(GameObject& owner);
    bool isRegistered() const { return registered_; }
    void Dispose();
    bool isDisposed() const { return disposed_; }
    bool IsValid() const { return loaded_ && !disposed_; }
    // A shown full-screen ad that has not closed yet (a show that failed to play never opens).
    bool isShowing() const { return showing_; }

protected:
    // Records the load and delivers its outcome to `onLoaded` / `onFailed` while this object lives.
    void startLoad(const char* format, std::function<void(AdObject&)> onLoaded,
                   std::function<void(AdObject&, const std::string&)> onFailed);
    virtual std::weak_ptr<AdObject> weakSelf() = 0;
    virtual const char* format() const = 0;
    bool deliverable() const { return registered_ && !disposed_; }

    std::string placementId_;
    bool registered_ = false;
    bool disposed_ = false;
    bool loaded_ = false;
    bool showing_ = false;
};

class InterstitialAd : public AdObject, public std::enable_shared_from_this<InterstitialAd> {
public:
    using AdObject::AdObject;

    std::function<void()> InterstitialAdDidLoad;
    std::function<void(const std::string&)> InterstitialAdDidFailWithError;
    std::function<void()> InterstitialAdWillLogImpression;
    std::function<void()> InterstitialAdDidClick;
    std::function<void()> InterstitialAdDidClose;
    std::function<void()> interstitialAdActivityDestroyed;

    void LoadAd();
    // Shows a loaded ad; it stays on screen until it is closed. Answers whether it was shown.
    bool Show();

private:
    std::weak_ptr<AdObject> weakSelf() override { return weak_from_this(); }
    const char* format() const override { return "interstitial"; }
};

class RewardedVideoAd : public AdObject, public std::enable_shared_from_this<RewardedVideoAd> {
public:
    using AdObject::AdObject;

    std::function<void()> RewardedVideoAdDidLoad;
    std::function<void(const std::string&)> RewardedVideoAdDidFailWithError;
    std::function<void()> RewardedVideoAdWillLogImpression;
    std::function<void()> RewardedVideoAdDidClick;
    std::function<void()> RewardedVideoAdComplete;
    std::function<void()> RewardedVideoAdDidClose;

    void LoadAd();
    // Plays a loaded video once: complete (the complete callback, then close), skip (close only), or
    // fail (nothing opens), as the plan says.
    bool Show();

private:
    std::weak_ptr<AdObject> weakSelf() override { return weak_from_this(); }
    const char* format() const override { return "rewarded"; }
};

class AdView : public AdObject, public std::enable_shared_from_this<AdView> {
public:
    AdView(std::string placementId, AdSize size) : AdObject(std::move(placementId)), size_(size) {}

    std::function<void()> AdViewDidLoad;
    std::function<void(const std::string&)> AdViewDidFailWithError;
    std::function<void()> AdViewWillLogImpression;
    std::function<void()> AdViewDidClick;

    void LoadAd();
    // Puts the loaded banner on screen with its top edge at `y` layout units. Answers whether shown.
    bool Show(double y);

    AdSize size() const { return size_; }
    bool isVisible() const { return visible_ && !disposed_; }
    double shownAt() const { return y_; }

private:
    std::weak_ptr<AdObject> weakSelf() override { return weak_from_this(); }
    const char* format() const override { return "banner"; }
    AdSize size_;
    bool visible_ = false;
    double y_ = 0;
};

// What a registered area of a native ad does for the network: the media, the call to action or the
// advertiser's icon. Only registered areas are clickable for the network.
enum class NativeRole { MediaView, CallToAction, Icon };
const char* roleName(NativeRole role);  // "media_view", "call_to_action", "icon"

struct ClickableArea {
    GameObject* object;
    NativeRole role;
};

// A native ad: the game draws its content into its own widgets and tells the library which of them
// are clickable.
class NativeAd : public AdObject, public std::enable_shared_from_this<NativeAd> {
public:
    using AdObject::AdObject;

    std::function<void()> NativeAdDidLoad;
    std::function<void(const std::string&)> NativeAdDidFailWithError;
    std::function<void()> NativeAdWillLogImpression;
    std::function<void()> NativeAdDidClick;

    // Set by the game once it has taken the loaded ad's content.
    bool fbAd_isload = false;

    // Filled when the ad has loaded (the sandbox takes them from the plan of the ad's unit).
    std::string AdvertiserName, SocialContext, Body, SponsoredTranslation, CallToAction;
    // The page the AdChoices badge opens.
    std::string AdChoicesLinkURL;
    // The ad's cover picture and icon, for the game's media view and icon widgets.
    std::shared_ptr<const Texture> CoverImage, IconImage;

    void LoadAd();
    // Registers the clickable areas under `root` by role. Recorded as the native ad's "show" with the
    // roles and object names in registration order.
    void RegisterGameObjectForImpression(GameObject& root, std::vector<ClickableArea> areas);
    const std::vector<ClickableArea>& clickableAreas() const { return areas_; }
    // Frees what the library holds for a loaded ad ("release"); the object delivers nothing afterwards.
    void Release();
    bool isReleased() const { return released_; }

private:
    std::weak_ptr<AdObject> weakSelf() override { return weak_from_this(); }
    const char* format() const override { return "native"; }
    std::vector<ClickableArea> areas_;
    bool released_ = false;
};

// The network's AdChoices badge on a native ad panel: shows the ad it is bound to and knows its link.
class AdChoices : public Component {
public:
    // Binds the ad and shows its mark in the badge's image.
    void SetNativeAd(std::shared_ptr<NativeAd> ad);
    const std::shared_ptr<NativeAd>& nativeAd() const { return ad_; }
    // The bound ad's AdChoices page; empty without an ad.
    std::string link() const { return ad_ ? ad_->AdChoicesLinkURL : std::string(); }

private:
    std::shared_ptr<NativeAd> ad_;
};

}  // namespace qel::audience
