/*
 * Models each ad as an object whose callbacks the game fills in, with loads, shows and closes
 * passing through the sandbox. The concrete LoadAd methods share startLoad, which updates the
 * loaded state and then calls back into the matching ad type. Queued work holds weak pointers, so
 * it neither keeps an ad alive nor calls into one that is gone, and deliverable() is asked before
 * the game is called. The ads must be owned by a shared_ptr, or those weak pointers are empty and
 * the callbacks do not run.
 */
#include "platform/ads/AudienceNetwork.h"

#include <algorithm>

#include "platform/ads/AdSandbox.h"
#include "platform/ads/SandboxCreative.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace qel::audience {

namespace {

constexpr const char* kNetwork = "fb";

// The game may leave any callback unset, and calling an empty std::function throws.
void call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

double AdUtility::height() { return AdSandbox::screenHeightPixels(); }

// Turns pixels into the layout units that AdView::Show takes: at 2 pixels per unit, 1280 pixels
// are 640 units.
double AdUtility::convert(double pixels) { return pixels / AdSandbox::pixelsPerUnit(); }

// Keeps just the fact of registration, not the object, so nothing here depends on the object's
// lifetime.
void AdObject::Register(GameObject&) { registered_ = true; }

// Repeated calls record "destroy" once. NativeAd::Release sets disposed_ as well, so a Dispose
// after it records nothing.
void AdObject::Dispose() {
    if (disposed_) return;
    AdSandbox::record(kNetwork, format(), "destroy", {{"unit", placementId_}});
    disposed_ = true;
    loaded_ = false;
}

void AdObject::startLoad(const char* fmt, std::function<void(AdObject&)> onLoaded,
                         std::function<void(AdObject&, const std::string&)> onFailed) {
    std::weak_ptr<AdObject> weak = weakSelf();
    AdSandbox::load(
        kNetwork, fmt, placementId_,
        [weak] {
            auto self = weak.lock();
            return self && self->deliverable();
        },
        [weak, onLoaded = std::move(onLoaded), onFailed = std::move(onFailed)](bool filled, const std::string& error) {
            // Locked again because the alive check gave up its own reference. Holding self also
            // keeps the ad alive if its callback drops the game's last pointer.
            auto self = weak.lock();
            if (!self) return;
            // Set before the callback, so game code running inside it already sees the result of
            // the load.
            self->loaded_ = filled;
            if (filled) {
                onLoaded(*self);
            } else {
                onFailed(*self, error);
            }
        });
}

// ---- InterstitialAd

void InterstitialAd::LoadAd() {
    // The cast to the concrete type holds because each class passes startLoad callbacks meant for
    // its own type; keep the two matched when adding a format.
    startLoad(
        format(), [](AdObject& a) { call(static_cast<InterstitialAd&>(a).InterstitialAdDidLoad); },
        [](AdObject& a, const std::string& e) {
            auto& self = static_cast<InterstitialAd&>(a);
            if (self.InterstitialAdDidFailWithError) self.InterstitialAdDidFailWithError(e);
        });
}

bool InterstitialAd::Show() {
    AdSandbox::record(kNetwork, format(), "show", {{"unit", placementId_}});
    if (!IsValid()) return false;
    // One load serves one show, so the flag is spent here rather than at the close.
    loaded_ = false;
    auto weak = weak_from_this();
    AdSandbox::later(0, [weak] {
        auto self = weak.lock();
        if (self && self->deliverable()) call(self->InterstitialAdWillLogImpression);
    });
    showing_ = true;
    AdSandbox::present(kNetwork, format(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before deliverable() is asked, so the flag does not stay set on an ad that may
        // no longer call the game.
        self->showing_ = false;
        if (self->deliverable()) call(self->InterstitialAdDidClose);
    });
    return true;
}

// ---- RewardedVideoAd

void RewardedVideoAd::LoadAd() {
    startLoad(
        format(), [](AdObject& a) { call(static_cast<RewardedVideoAd&>(a).RewardedVideoAdDidLoad); },
        [](AdObject& a, const std::string& e) {
            auto& self = static_cast<RewardedVideoAd&>(a);
            if (self.RewardedVideoAdDidFailWithError) self.RewardedVideoAdDidFailWithError(e);
        });
}

bool RewardedVideoAd::Show() {
    AdSandbox::record(kNetwork, format(), "show", {{"unit", placementId_}});
    if (!IsValid()) return false;
    loaded_ = false;
    const RewardOutcome outcome = AdSandbox::nextRewardOutcome(kNetwork, format());
    if (outcome == RewardOutcome::Fail) {
        AdSandbox::showFailed(kNetwork, format(), "Video failed to play");
        // Still true, as the show was accepted. The failure appears only in the timeline: no
        // callback runs and showing_ stays false.
        return true;
    }
    auto weak = weak_from_this();
    AdSandbox::later(0, [weak] {
        auto self = weak.lock();
        if (self && self->deliverable()) call(self->RewardedVideoAdWillLogImpression);
    });
    showing_ = true;
    AdSandbox::present(
        kNetwork, format(),
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->showing_ = false;
            if (self->deliverable()) call(self->RewardedVideoAdDidClose);
        },
        [weak, outcome] {
            if (outcome != RewardOutcome::Complete) return;
            // Recorded before the lock, so a watched video counts in the timeline even if the ad
            // object is gone. With no object certain to exist, the format is written out instead
            // of asked for.
            AdSandbox::record(kNetwork, "rewarded", "reward");
            auto self = weak.lock();
            if (self && self->deliverable()) call(self->RewardedVideoAdComplete);
        });
    return true;
}

// ---- AdView

void AdView::LoadAd() {
    std::weak_ptr<AdView> weak = weak_from_this();
    // The key is this object, so loading again replaces the probe. A probe that outlives its view
    // finds the weak pointer expired and reports no banner.
    AdSandbox::trackBanner(this, [weak]() -> std::optional<AdSandbox::BannerOnScreen> {
        auto self = weak.lock();
        if (!self || !self->isVisible()) return std::nullopt;
        // The top edge is in layout units; the sandbox knows the screen's pixels per unit.
        const double top = self->shownAt() * AdSandbox::pixelsPerUnit() / std::max(1, AdSandbox::screenHeightPixels());
        const char* shape = self->size() == AdSize::RECTANGLE_HEIGHT_250 ? "big_banner" : "banner";
        return AdSandbox::BannerOnScreen{kNetwork, shape, AdSandbox::BannerOnScreen::Place::At, top};
    });
    startLoad(
        format(), [](AdObject& a) { call(static_cast<AdView&>(a).AdViewDidLoad); },
        [](AdObject& a, const std::string& e) {
            auto& self = static_cast<AdView&>(a);
            if (self.AdViewDidFailWithError) self.AdViewDidFailWithError(e);
        });
}

bool AdView::Show(double y) {
    AdSandbox::record(kNetwork, format(), "show", {{"unit", placementId_}, {"y", y}});
    if (!IsValid()) return false;
    // Unlike the full-screen ads, a banner keeps loaded_, so it can be shown again at another y
    // without a new load; each such call queues another impression.
    visible_ = true;
    y_ = y;
    auto weak = weak_from_this();
    AdSandbox::later(0, [weak] {
        auto self = weak.lock();
        if (self && self->deliverable()) call(self->AdViewWillLogImpression);
    });
    return true;
}

// ---- NativeAd

const char* roleName(NativeRole role) {
    switch (role) {
        case NativeRole::MediaView: return "media_view";
        case NativeRole::CallToAction: return "call_to_action";
        case NativeRole::Icon: return "icon";
    }
    return "";
}

void NativeAd::LoadAd() {
    startLoad(
        format(),
        [](AdObject& a) {
            auto& self = static_cast<NativeAd&>(a);
            // Read when the fill is delivered, not when LoadAd is called, so a plan changed in
            // between supplies the texts. A placement without its own plan uses the pair's.
            const NativeAdContent& content = AdSandbox::plan(kNetwork, "native", self.placementId()).native;
            self.AdvertiserName = content.advertiserName;
            self.SocialContext = content.socialContext;
            self.Body = content.body;
            self.SponsoredTranslation = content.sponsored;
            self.CallToAction = content.callToAction;
            self.AdChoicesLinkURL = content.adChoicesLink;
            self.CoverImage = SandboxCreative::media();
            self.IconImage = SandboxCreative::icon();
            // Called last, so the game can read the texts and images inside its callback.
            call(self.NativeAdDidLoad);
        },
        [](AdObject& a, const std::string& e) {
            auto& self = static_cast<NativeAd&>(a);
            if (self.NativeAdDidFailWithError) self.NativeAdDidFailWithError(e);
        });
}

void NativeAd::RegisterGameObjectForImpression(GameObject&, std::vector<ClickableArea> areas) {
    std::string roles, objects;
    for (const ClickableArea& area : areas) {
        // The test must be on roles: a null object adds an empty name, so objects can still be
        // empty after the first area. An icon area without an object, then a media view on "B",
        // give "icon,media_view" and ",B", and the two lists stay aligned.
        if (!roles.empty()) {
            roles += ',';
            objects += ',';
        }
        roles += roleName(area.role);
        objects += area.object ? area.object->name() : std::string();
    }
    AdSandbox::record(kNetwork, format(), "show", {{"unit", placementId_}, {"roles", roles}, {"objects", objects}});
    // The areas are kept even when the ad is not valid; only the impression depends on IsValid().
    areas_ = std::move(areas);
    if (!IsValid()) return;
    auto weak = weak_from_this();
    AdSandbox::later(0, [weak] {
        auto self = weak.lock();
        if (self && self->deliverable()) call(self->NativeAdWillLogImpression);
    });
}

void AdChoices::SetNativeAd(std::shared_ptr<NativeAd> ad) {
    ad_ = std::move(ad);
    // The picture is set only with both an Image and an ad. Passing null drops the stored ad but
    // leaves the image as it was.
    if (auto* image = gameObject().getComponent<Image>(); image && ad_) {
        image->sprite = Sprite::create(SandboxCreative::adChoices(), {0.5f, 0.5f}, 100);
        image->color = Color::white();
        image->preserveAspect = true;
    }
}

void NativeAd::Release() {
    if (released_) return;
    AdSandbox::record(kNetwork, format(), "release", {{"unit", placementId_}});
    released_ = true;
    disposed_ = true;
    loaded_ = false;
}

}  // namespace qel::audience
