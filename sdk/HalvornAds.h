#pragma once
// Static facade of the ad SDK: the configuration switches, the cross-promotion lists, the load state of
// the configuration documents, the network-order store, and the SDK operations (utilities, the
// document parser, the fetch entry points).

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "sdk/IuserInIcentivizedCallback.h"
#include "sdk/NativeInsterAdOrder.h"
#include "sdk/Text.h"

namespace QelAdSdk {

class NetworkHandler;

// A configuration document that cannot be read: not well-formed, a required attribute missing, a bad
// count. Thrown by ParseJson/getIDs; the caller's error path writes what() to the log.
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const std::string& what, std::string attribute = {})
        : std::runtime_error(what), attribute_(std::move(attribute)) {}
    // The attribute at which the document was rejected; empty when the text itself was.
    const std::string& attribute() const { return attribute_; }

private:
    std::string attribute_;
};

using PackageArray = std::array<Text, 10>;
using TextList = std::vector<std::string>;
using PopupList = std::vector<Text>;

// (type, name, initial value) of every static field, grouped by role.
#define QEL_HALVORNADS_FIELDS(X)                                         \
    /* load state and identity */                                        \
    X(std::string, QEL_SDK_Version, "Version 3.4 Updated on 30/9/2015")  \
    X(Text, packageName, std::nullopt)                                   \
    X(bool, HaltEverything, false)                                       \
    X(int, isadIDS_loadcounter, 0) /* 0 none, 1 failed or halted, 2 received */ \
    X(Text, dataObj, std::nullopt)                                       \
    X(bool, isDataRead, false)                                           \
    X(pugi::xml_node, xmlObj, pugi::xml_node())                          \
    X(int, ScreenOrientation_Landscape, 1)                               \
    X(int, ScreenOrientation_Portrait, 2)                                \
    X(int, Current_ScreenOrientation, 1)                                 \
    /* server locations */                                               \
    X(std::string, UR, "")                                               \
    X(std::string, AUR, "")                                              \
    X(std::string, GUR, "")                                              \
    /* mediation switches */                                             \
    X(bool, Ad_RoundRobin, false)                                        \
    X(bool, BannerAd_RoundRobin, false)                                  \
    X(bool, VideoAd_RoundRobin, false)                                   \
    X(bool, AdmobFill, false)                                            \
    X(bool, AD_DisableStartApp, false)                                   \
    /* AdMob big banners of the native panels */                         \
    X(bool, AdmobBigBanner, false)                                       \
    X(bool, AdmobBigBannerSplash, true)                                  \
    X(bool, AdmobBigBannerLoading, true)                                 \
    X(bool, AdmobBigBannerPanel, true)                                   \
    /* Facebook native fill per screen family */                         \
    X(bool, FBloadingFill, false)                                        \
    X(bool, FBpanelFill, false)                                          \
    X(bool, FBSplashFill, false)                                         \
    X(bool, FBLevelFill, false)                                          \
    X(bool, FBPauseFill, false)                                          \
    X(bool, FBSucessFill, false)                                         \
    X(bool, FBFailFill, false)                                           \
    X(bool, FBExitFill, false)                                           \
    /* click and delay switches of the native panel */                   \
    X(bool, FBClickFill, false)                                          \
    X(std::string, FBClickFillAdjustLoading, "")                         \
    X(std::string, FBClickFillAdjustSplash, "")                          \
    X(std::string, FBClickFillAdjustPanal, "")                           \
    X(bool, FBClickLoadingFill, false)                                   \
    X(bool, FBClickPanelFill, false)                                     \
    X(bool, FBDelayFill, false)                                          \
    X(bool, FBDelayLoadingFill, false)                                   \
    X(bool, FBDelayPanelFill, false)                                     \
    X(bool, FBBtnInteractableFill, false)                                \
    /* game-screen feature flags */                                      \
    X(bool, AD_DailyRewardFlag, false)                                   \
    X(bool, RatePanelMainD, false)                                       \
    X(bool, AD_FullScreenHomeFlag, false)                                \
    X(bool, AD_NativePopupFlag, false)                                   \
    X(bool, AD_WellcomeRewardFlag, false)                                \
    X(bool, NativeLocalFlag, false)                                      \
    X(bool, OverrideFlag, false)                                         \
    /* cross-promotion */                                                \
    X(bool, isBackFilledEnabled, false)                                  \
    X(std::string, PackageA, "")                                         \
    X(std::string, PackageB, "")                                         \
    X(std::string, PackageC, "")                                         \
    X(std::string, PackageD, "")                                         \
    X(std::string, PackageE, "")                                         \
    X(std::string, PackageF, "")                                         \
    X(std::string, PackageG, "")                                         \
    X(std::string, PackageH, "")                                         \
    X(std::string, PackageI, "")                                         \
    X(std::string, PackageJ, "")                                         \
    X(PackageArray, arrpackages, PackageArray())                         \
    X(TextList, arlist, TextList())                                      \
    X(TextList, arlistgif, TextList())                                   \
    X(TextList, arlistfullinster, TextList())                            \
    X(Text, CrossPromoPackages, std::nullopt)                            \
    X(PopupList, NativeGameNamePopupList, PopupList())                   \
    X(PopupList, NativeGameLinkPopupList, PopupList())                   \
    X(PopupList, LocalNativeGameNamePopupList, PopupList())              \
    X(PopupList, LocalNativeGameLinkPopupList, PopupList())              \
    /* network order and reward callback */                              \
    X(NativeInsterAdOrder, ni, NativeInsterAdOrder())                    \
    X(IuserInIcentivizedCallback*, callbackObj, nullptr)

// Fields are defined out of line, so that every user of one links the reset with it.
class HalvornAds {
public:
#define QEL_HALVORNADS_DECLARE(type, name, init) static type name;
    QEL_HALVORNADS_FIELDS(QEL_HALVORNADS_DECLARE)
#undef QEL_HALVORNADS_DECLARE

    // --- utilities ---
    // Install identifier under "getUniqueIDs", created on first request and never changed.
    static std::string getUniqueID();
    // Android: whether the package manager knows appname; any failure means not installed.
    static bool isapppresent(std::string_view appname);
    // The package name carried by a promotion location: its last path segment cut before the last ".".
    static Text GetProductName(std::string_view url);
    // A random entry of arrpackages from index 0 to 8 (index 9 is never drawn).
    static Text getaddsurlpackage();
    static void VideoAdRewardedEvent(int amount);
    // Facebook app event (when that SDK is initialised) and Flurry event named `name`.
    static void SendAnalyticsEvent(std::string_view name);

    // --- configuration document ---
    // Parses the document under xmlObj by the current source kind; throws ConfigError on a rejected
    // document, leaving what was already assigned.
    static void getIDs();
    static void InitializeAllAdNetworks();
    static void setdata_orderstring(int mpId, std::string_view order) { ni.replaceOrder(mpId, order); }

    // --- fetch ---
    static void setConfig(bool debugMode, std::string_view mpackageName, std::string_view AppName,
                          std::string_view AppBundleVersion, NetworkHandler& networkHandObj, int screen_Orientation);
    static void init(const Text& data);
    static void setDataObj(std::string_view obj);
    static void temp_parsingxml(std::string_view obj);
    static void ParseJson();
    static std::string decryptID(std::string_view val);

    static void resetStatics();

private:
    // Owns the nodes that xmlObj points into.
    static inline std::shared_ptr<pugi::xml_document> document_;
};

}  // namespace QelAdSdk
