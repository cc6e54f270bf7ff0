#pragma once
// Static record of the ad-network identifiers, the texts of the in-house new-game popup and the delay
// before interstitials, as the configuration documents last set them.

#include <string>

#include "sdk/Text.h"

namespace QelAdSdk {

// Identifier texts, all absent at start, in declaration order.
#define QEL_ADIDS_TEXT_FIELDS(X)                                                                         \
    X(AdmobBannerID) X(AdmobNormalBannerID) X(AdmobBigBannerID) X(AdmobInterID) X(AdmobInter_CustomID)   \
    X(AdmobInter_HighID) X(AdmobVideoID) X(LeadboltAppTrackerID) X(HeyZapPublisherKey) X(FlurryID)       \
    X(PackageName) X(GoogleAnalyticsID) X(AppName) X(AppBundleID) X(UnityAdID) X(StartAppID)             \
    X(AdmobNative) X(FBAnalyticID) X(FBVideoID) X(FBVideoID_Custom) X(FBVideoID_All) X(FBBannerID)       \
    X(FBNativeID) X(FBNativeLoadingID) X(FBNativeExitID) X(FBNativePauseID) X(FBNativeSucessID)          \
    X(FBNativeFailID) X(FBNativeFullScreenID) X(FBInterID) X(FBInter_CustomID) X(FBInter_AllID)          \
    X(FBInterPanelID) X(FBInterPanel_CustomID) X(FBInterPanel_AllID) X(FBInterExitID)                    \
    X(FBInterExit_CustomID) X(FBInterExit_AllID) X(ChartAppID) X(ChartSignID) X(FBNativeID_Custom)       \
    X(FBNativeLoadingID_Custom) X(FBNativeExitID_Custom) X(FBNativePauseID_Custom)                       \
    X(FBNativeSucessID_Custom) X(FBNativeFailID_Custom) X(FBNativeID_All) X(FBNativeLoadingID_All)       \
    X(FBNativeExitID_All) X(FBNativePauseID_All) X(FBNativeSucessID_All) X(FBNativeFailID_All)           \
    X(IronSourceId) X(AppLovinId)

#define QEL_ADIDS_POPUP_FIELDS(X) \
    X(NativeTitle) X(NativeBodyText) X(NativeGameName) X(NativeURL) X(LocalNativeGameName) X(LocalNativeURL)

// Defined out of line, so that every user of a field links the reset with it.
class AdIDs {
public:
#define QEL_ADIDS_DECLARE(name) static Text name;
    QEL_ADIDS_TEXT_FIELDS(QEL_ADIDS_DECLARE)
    static int NativePopupCount;
    static int LocalNativePopupCount;
    QEL_ADIDS_POPUP_FIELDS(QEL_ADIDS_DECLARE)
#undef QEL_ADIDS_DECLARE
    // Seconds before an interstitial is requested, as decimal text.
    static std::string AdDelayValue;

    static void resetStatics();
};

}  // namespace QelAdSdk
