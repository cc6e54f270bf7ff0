/*
 * Turns a configuration document into the static settings of the ad code. Each "IDs" element is
 * read in one pass whose extent depends on the current document kind: local and global documents
 * set identifiers, switches and cross-promotion, account documents only cross-promotion. Reading
 * an element can also advance that kind, from local to account and from account to global, so
 * documents are expected in that order. Results go to AdIDs, HalvornAds and AGameUtils, and the
 * networks are initialised once after the last element.
 */
#include "sdk/ConfigDocumentParser.h"

#include <cstring>
#include <string>

#include "platform/engine/Log.h"
#include "platform/android/Platform.h"
#include "platform/engine/Random.h"
#include "sdk/AGameUtils.h"
#include "sdk/AdIDs.h"
#include "sdk/DocumentKind.h"
#include "sdk/HalvornAds.h"
#include "sdk/IDsElementReader.h"
#include "sdk/UtilsQelSdk.h"

namespace QelAdSdk {

namespace {

using H = HalvornAds;

// Reads the shared kind afresh on each call. Since readIDs changes it, two calls in one pass can
// give different answers.
XML kind() { return DocumentKind::xmltype; }

bool onAndroid() { return qel::Platform::isAndroid(); }

// A value outside the three kinds falls through to "unknown".
const char* kindName(XML k) {
    switch (k) {
        case XML::Local: return "local";
        case XML::AGlobal: return "account";
        case XML::Global: return "global";
    }
    return "unknown";
}

// In placement-id order, 0 to 8.
constexpr ConfigDocumentParser::OrderAttribute kOrders[] = {
    {"SelectionAdOrder", "fb,admob,unityad,chartboost,ironsource,applovin"},
    {"GpAdOrder", "fb,admob,unityad,chartboost,ironsource,applovin"},
    {"ExitAdOrder", "fb,unityad,chartboost,ironsource,applovin"},
    {"BannerAdOrder", "admob,fb,applovin,unity"},
    {"RewardVideoAdOrder", "admob,fb,unityad,chartboost,ironsource,applovin"},
    {"NativeAdOrderLoading", "fb,admob"},
    {"NativeAdOrder", "fb,admob"},
    {"NativeAdOrderPanal", "fb,admob"},
    {"SplashAdOrder", "startapp,fb,admob,unityad,chartboost,ironsource,applovin"},
};

// Fills a name list and a link list of `count` entries from NativeGameName<i> and NativeURL<i>.
void fillPopupLists(const IDsElementReader& ids, int count, PopupList& names, PopupList& links) {
    // Both lists are first filled with empty entries, so an index means the same game in each.
    // With a count of 3 and names only for 0 and 2, entry 1 stays empty instead of the list
    // closing up. The count must not be negative: the cast would make it a huge size.
    names.assign(static_cast<std::size_t>(count), std::nullopt);
    links.assign(static_cast<std::size_t>(count), std::nullopt);
    for (int i = 0; i < count; ++i) {
        const std::string index = std::to_string(i);
        // Only a missing attribute leaves the entry empty; an attribute with empty text is stored
        // as such.
        if (Text name = ids.text(("NativeGameName" + index).c_str())) {
            names[i] = name;
            qel::Log::write("NativeGameNamePopupList[" + index + "] = " + *name);
        }
        if (Text link = ids.text(("NativeURL" + index).c_str())) {
            links[i] = link;
            qel::Log::write("NativeGameLinkPopupList[" + index + "] = " + *link);
        }
    }
}

// A promotion location is kept when it names an app (by its file name) that is not installed.
bool promotesMissingApp(const std::string& location) {
    // The product is tested first because it is dereferenced in the second half. A location that
    // yields no product name is not promoted.
    Text product = H::GetProductName(location);
    return product && !H::isapppresent(*product);
}

}  // namespace

std::span<const ConfigDocumentParser::OrderAttribute> ConfigDocumentParser::orderAttributes() { return kOrders; }

// Only direct children of the root are read. The kind may move on between them: in a local
// document with two "IDs" elements, the second is read as an account document. Initialisation
// follows even when there are none.
void ConfigDocumentParser::parse(pugi::xml_node root) {
    qel::Log::write(std::string("- - - - - Parsing ") + kindName(kind()) + " configuration - - - - -");
    for (pugi::xml_node ids : root.children("IDs")) readIDs(IDsElementReader(ids));
    H::InitializeAllAdNetworks();
}

void ConfigDocumentParser::readIDs(const IDsElementReader& ids) {
    // Account documents skip this block, so the identifiers and switches of an earlier document
    // stay in force.
    if (kind() != XML::AGlobal) {
        readIdentifiers(ids);
        readSwitches(ids);
    }
    readCrossPromotion(ids);

    if (kind() == XML::Local || kind() == XML::Global) {
        AGameUtils::MORE_APPS_DN = ids.required("DN");
        AGameUtils::FLURRY_ID = ids.required("FlurryID");
        H::UR = ids.required("UR");
        H::AUR = ids.required("AUR");
    }
    // Has to stand before the step that advances the kind; otherwise an account document that has
    // just switched to global would also be reported as the online one.
    if (kind() == XML::Global) {
        qel::Log::write("Globalxml type complete");
        H::SendAnalyticsEvent("OnlineGame XML Available");
    }
    // The else keeps one element from advancing two steps. A local document makes the next one an
    // account document; an account document moves on only while the load counter is nonzero, and
    // then clears it.
    if (kind() == XML::Local) {
        DocumentKind::xmltype = XML::AGlobal;
        qel::Log::write("localadscomplete");
        H::SendAnalyticsEvent("InGame XML Available");
    } else if (kind() == XML::AGlobal && H::isadIDS_loadcounter != 0) {
        DocumentKind::xmltype = XML::Global;
        H::isadIDS_loadcounter = 0;
        qel::Log::write("Acount type complete");
        H::SendAnalyticsEvent("Account XML Available");
    }
    UtilsQelSdk::Log(H::CrossPromoPackages.value_or(""));
}

// The calls differ in what a missing attribute does: textElse is given a fixed default,
// textElseKeep is handed the field itself, and textElseAttribute is given the name of a second
// attribute.
void ConfigDocumentParser::readIdentifiers(const IDsElementReader& ids) {
    AdIDs::IronSourceId = ids.textElse("IronSource", "");
    // Asks again for the raw attribute because the stored "" no longer tells a missing one from an
    // empty one.
    if (!ids.text("IronSource")) qel::Log::write("!!!!!!!!  Here We Go !!!!!!!");
    AdIDs::AppLovinId = ids.textElse("AppLovin", "");
    AdIDs::AdmobBannerID = ids.required("AdmobBanner");
    AdIDs::AdmobBigBannerID = ids.textElse("AdmobBigBanner", "");
    AdIDs::AdmobNormalBannerID = ids.textElse("AdmobNormalBanner", "");
    AdIDs::AdmobInterID = ids.required("AdmobInter");
    // The one identifier here that goes through decryptID; the others are stored as read.
    AdIDs::LeadboltAppTrackerID = H::decryptID(ids.required("LeadboltAppTrackerID"));
    AdIDs::HeyZapPublisherKey = ids.required("HeyZapPublisherKey");
    // The same attribute is also stored in AGameUtils::FLURRY_ID by readIDs, and that copy is the
    // one initAnalytics uses.
    AdIDs::FlurryID = ids.required("FlurryID");
    AdIDs::GoogleAnalyticsID = ids.required("GoogleAnalyticsID");
    AdIDs::UnityAdID = ids.required("UnityAdID");
    AdIDs::StartAppID = ids.required("StartApp");
    AdIDs::FBAnalyticID = ids.required("FBAnalyticID");
    AdIDs::FBNativeID = ids.required("FBNativeID");
    AdIDs::FBInterID = ids.required("FBInterestialID");
    AdIDs::FBBannerID = ids.required("FBBannerID");
    AdIDs::AdmobNative = ids.required("ADmobnative");
    ids.textElseKeep("AdmobVideo", AdIDs::AdmobVideoID);
    AdIDs::ChartAppID = ids.textElse("CBAppID", "");
    AdIDs::ChartSignID = ids.textElse("CBSignatureID", "");
    ids.textElseKeep("FBVideoID", AdIDs::FBVideoID);
    ids.textElseKeep("FBVideoID_AllID", AdIDs::FBVideoID_All);
    ids.textElseKeep("FBVideoID_CustomID", AdIDs::FBVideoID_Custom);
    ids.textElseKeep("FBNativeLoadingID", AdIDs::FBNativeLoadingID);
    ids.textElseKeep("FBNativeExitID", AdIDs::FBNativeExitID);
    ids.textElseKeep("FBNativeFailID", AdIDs::FBNativeFailID);
    ids.textElseKeep("FBNativePauseID", AdIDs::FBNativePauseID);
    ids.textElseKeep("FBNativeSuccessID", AdIDs::FBNativeSucessID);
    ids.textElseKeep("FBNativeFullScreenID", AdIDs::FBNativeFullScreenID);
    AdIDs::FBNativeID_All = ids.textElseAttribute("FBNative_AllID", "FBNativeID");
    // The fallback is an attribute name, so it is looked up in this document, not in the
    // FBNativeLoadingID field, which may hold a value from an earlier one.
    AdIDs::FBNativeLoadingID_All = ids.textElseAttribute("FBNative_Loading_AllID", "FBNativeLoadingID");
    AdIDs::FBNativeExitID_All = ids.textElseAttribute("FBNative_Exit_AllID", "FBNativeExitID");
    AdIDs::FBNativeFailID_All = ids.textElseAttribute("FBNative_Fail_AllID", "FBNativeFailID");
    AdIDs::FBNativePauseID_All = ids.textElseAttribute("FBNative_Pause_AllID", "FBNativePauseID");
    AdIDs::FBNativeSucessID_All = ids.textElseAttribute("FBNative_Success_AllID", "FBNativeSuccessID");
    AdIDs::FBNativeID_Custom = ids.textElseAttribute("FBNative_CustomID", "FBNativeID");
    AdIDs::FBNativeLoadingID_Custom = ids.textElseAttribute("FBNative_Loading_CustomID", "FBNativeLoadingID");
    AdIDs::FBNativeExitID_Custom = ids.textElseAttribute("FBNative_Exit_CustomID", "FBNativeExitID");
    AdIDs::FBNativeFailID_Custom = ids.textElseAttribute("FBNative_Fail_CustomID", "FBNativeFailID");
    AdIDs::FBNativePauseID_Custom = ids.textElseAttribute("FBNative_Pause_CustomID", "FBNativePauseID");
    AdIDs::FBNativeSucessID_Custom = ids.textElseAttribute("FBNative_Success_CustomID", "FBNativeSuccessID");
    AdIDs::FBInter_CustomID = ids.textElseAttribute("FBInterestial_CustomID", "FBInterestialID");
    AdIDs::FBInter_AllID = ids.textElseAttribute("FBInterestial_AllID", "FBInterestialID");
    // The exit and panel ids fall back straight to the general interstitial attribute, not to each
    // other.
    AdIDs::FBInterExitID = ids.textElseAttribute("FBInterestial_ExitID", "FBInterestialID");
    AdIDs::FBInterExit_AllID = ids.textElseAttribute("FBInterestial_Exit_AllID", "FBInterestialID");
    AdIDs::FBInterExit_CustomID = ids.textElseAttribute("FBInterestial_Exit_CustomID", "FBInterestialID");
    AdIDs::FBInterPanelID = ids.textElseAttribute("FBInterestial_PanelID", "FBInterestialID");
    AdIDs::FBInterPanel_AllID = ids.textElseAttribute("FBInterestial_Panel_AllID", "FBInterestialID");
    AdIDs::FBInterPanel_CustomID = ids.textElseAttribute("FBInterestial_Panel_CustomID", "FBInterestialID");
    AdIDs::AdmobInter_CustomID = ids.textElseAttribute("AdmobInter_Custom", "AdmobInter");
    AdIDs::AdmobInter_HighID = ids.textElseAttribute("AdmobInter_High", "AdmobInter");
}

void ConfigDocumentParser::readSwitches(const IDsElementReader& ids) {
    // This method isn't called for account documents, so false here means a local document. Three
    // settings are taken from global documents alone: the local popup flag, the native popup flag
    // and the ad delay.
    const bool global = kind() == XML::Global;
    H::FBloadingFill = ids.flag("FBLoadingFill");
    H::FBpanelFill = ids.flag("FBPanelFill");
    H::FBSplashFill = ids.flag("FBSplashFill");
    H::Ad_RoundRobin = ids.flag("AD_RoundRobin");
    H::AdmobBigBanner = ids.flag("AD_BigBanner");
    // For switches read with flagAbsentTrue, a document without the attribute means on.
    H::AdmobBigBannerSplash = ids.flagAbsentTrue("AD_BigBannerSplash");
    H::AdmobBigBannerLoading = ids.flagAbsentTrue("AD_BigBannerLoading");
    H::AdmobBigBannerPanel = ids.flagAbsentTrue("AD_BigBannerPanel");
    H::BannerAd_RoundRobin = ids.flag("AD_BannerRoundRobin");
    H::AD_DailyRewardFlag = ids.flag("AD_DailyReward");
    H::AD_FullScreenHomeFlag = ids.flag("AD_FullScreenHome");
    H::AD_WellcomeRewardFlag = ids.flag("AD_WelComeReward");
    H::AD_DisableStartApp = ids.flag("DisableStartApp");
    if (global) H::NativeLocalFlag = ids.flagAbsentTrue("LocalNativePopup");
    qel::Log::write(std::string(" - - - - - -  -NativeLocalFlag    - - - -- - - - - -    ") +
                    (H::NativeLocalFlag ? "True" : "False"));

    // When the flag is off, the local count, lists and chosen entry keep their earlier values.
    if (H::NativeLocalFlag) {
        AdIDs::LocalNativePopupCount = ids.count("NativePopupCount");
        const int count = AdIDs::LocalNativePopupCount;
        qel::Log::write("AdIDs.LocalNativePopupCount = " + std::to_string(count));
        fillPopupLists(ids, count, H::LocalNativeGameNamePopupList, H::LocalNativeGameLinkPopupList);
        if (count > 0) {
            // The index must stay below the count: 3 entries allow 0, 1 and 2. A single draw
            // serves both lists so that the link belongs to the name.
            const int r = qel::Random::range(0, count);
            AdIDs::LocalNativeURL = H::LocalNativeGameLinkPopupList[r];
            AdIDs::LocalNativeGameName = H::LocalNativeGameNamePopupList[r];
            // The drawn entry may have no name, so the text needs a fallback before it is joined.
            qel::Log::write("TTTTTTTTTTTTTTTTTTTT   " + AdIDs::LocalNativeGameName.value_or(""));
        }
    }

    AdIDs::NativeTitle = ids.textElse("NativeTitle", "New Game Available");
    AdIDs::NativeBodyText = ids.textElse("NativeBodyText", "Do you want to download a new version ?");
    if (global) {
        H::AD_NativePopupFlag = ids.flag("AD_NativePopup");
        AdIDs::AdDelayValue = ids.textElse("adDelay", "1");
    }
    H::VideoAd_RoundRobin = ids.flag("AD_VideoRoundRobin");
    H::RatePanelMainD = ids.flag("RatePanelMainD");
    H::FBLevelFill = ids.flag("FBLevelFill");
    H::FBPauseFill = ids.flag("FBPauseFill");
    H::FBSucessFill = ids.flag("FBSucessFill");
    H::FBFailFill = ids.flag("FBFailFill");
    H::FBExitFill = ids.flag("FBExitFill");
    H::FBClickFill = ids.flag("FBClickFill");
    // These three adjustments are kept as text, with "-1" standing in for a missing attribute.
    H::FBClickFillAdjustSplash = ids.textElse("FBClickFillAdjust", "-1");
    H::FBClickFillAdjustPanal = ids.textElse("FBClickFillAdjustPanal", "-1");
    H::FBClickFillAdjustLoading = ids.textElse("FBClickFillAdjustLoading", "-1");

    // The position in kOrders is the placement id, so the rows can't be reordered. Id 3 reads
    // "BannerAdOrder" and, when that is missing, stores "admob,fb,applovin,unity".
    for (int id = 0; id < static_cast<int>(std::size(kOrders)); ++id)
        H::setdata_orderstring(id, ids.textElse(kOrders[id].name, kOrders[id].defaultOrder));

    H::FBClickLoadingFill = ids.flag("FBClickLoadingFill");
    H::FBClickPanelFill = ids.flag("FBClickPanelFill");
    H::FBDelayFill = ids.flagAbsentTrue("FBDelayFill");
    H::FBDelayLoadingFill = ids.flagAbsentTrue("FBDelayLoadingFill");
    H::FBDelayPanelFill = ids.flagAbsentTrue("FBDelayPanelFill");
    H::FBBtnInteractableFill = ids.flagAbsentTrue("FB_BtnInterActableFill");

    // Missing and empty both mean off but are logged apart. Otherwise "true" turns the flag on and
    // "false" turns it off. Text with none of these letters, such as "1", leaves the flag as it
    // was.
    if (Text overrideText = ids.text("OverrideFlag"); !overrideText) {
        qel::Log::write("OverrideFlag attribute not found");
        H::OverrideFlag = false;
    } else if (overrideText->empty()) {
        qel::Log::write("OverrideFlag attribute have no value");
        H::OverrideFlag = false;
    } else if (IDsElementReader::containsAny(*overrideText, 't', 'T')) {
        H::OverrideFlag = true;
    } else if (IDsElementReader::containsAny(*overrideText, 'f', 'F')) {
        H::OverrideFlag = false;
    }
    H::AdmobFill = ids.requiredFlag("ADMobFill");
}

void ConfigDocumentParser::readCrossPromotion(const IDsElementReader& ids) {
    // The answer is judged by letters: "true" contains a t and means on, "no" contains an n and
    // means off.
    const std::string backFill = ids.required("BackFillEnabled");
    const bool backFillOn = IDsElementReader::containsAny(backFill, 't', 'T');
    if (backFillOn)
        H::isBackFilledEnabled = true;
    else if (IDsElementReader::containsAny(backFill, 'n', 'N'))
        H::isBackFilledEnabled = false;
    else
        // Neither on nor off (e.g. "false"): a global document leaves an account document's "on" alone.
        H::isBackFilledEnabled = kind() == XML::Global && H::isBackFilledEnabled;

    // Joins five packages with "*" between them, giving A*B*C*D*E. This happens for every document
    // kind, before the early return below.
    std::string joined = ids.required("PackageA");
    for (const char* name : {"PackageB", "PackageC", "PackageD", "PackageE"}) joined += "*" + ids.required(name);
    H::CrossPromoPackages = joined;

    // Tests this document's own answer, not the stored flag. A global document saying "false" can
    // therefore leave backfill on and, by returning here, also keep the lists an account document
    // filled.
    if (kind() == XML::Local || !backFillOn) return;

    qel::Log::write("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - ");
    AdIDs::NativePopupCount = ids.count("NativePopupCount");
    const int count = AdIDs::NativePopupCount;
    qel::Log::write("AdIDs.NativePopupCount = " + std::to_string(count));
    // Reads the same attribute names as the local popup but fills separate lists, so neither
    // overwrites the other.
    fillPopupLists(ids, count, H::NativeGameNamePopupList, H::NativeGameLinkPopupList);
    if (count > 0) {
        const int r = qel::Random::range(0, count);
        AdIDs::NativeURL = H::NativeGameLinkPopupList[r];
        AdIDs::NativeGameName = H::NativeGameNamePopupList[r];
    }

    std::string* packages[] = {&H::PackageA, &H::PackageB, &H::PackageC, &H::PackageD, &H::PackageE,
                               &H::PackageF, &H::PackageG, &H::PackageH, &H::PackageI, &H::PackageJ};
    // A writable copy whose last letter is replaced on each turn. "Package" takes indexes 0 to 6,
    // so index 7 is the letter: i = 2 gives "PackageC" and i = 9 gives "PackageJ". The pointer
    // table must follow the same order.
    char name[] = "PackageA";
    for (std::size_t i = 0; i < std::size(packages); ++i) {
        name[7] = static_cast<char>('A' + i);
        *packages[i] = ids.required(name);
    }
    // Android keeps just the packages whose app isn't installed, so the list may be shorter than
    // ten or empty. Other platforms copy all ten into fixed positions without that test.
    if (onAndroid()) {
        H::arlist.clear();
        for (std::string* package : packages) {
            // GUR changes on each turn and is left holding the last package, whether or not that
            // one was kept.
            H::GUR = *package;
            if (promotesMissingApp(H::GUR)) H::arlist.push_back(H::GUR);
        }
    } else {
        for (std::size_t i = 0; i < std::size(packages); ++i) H::arrpackages[i] = *packages[i];
    }

    // Cleared first so that reading another document replaces the entries instead of adding to
    // them. Missing attributes and installed apps are skipped on every platform, so a position in
    // the list doesn't reveal which attribute it came from.
    H::arlistgif.clear();
    for (const char* attr : {"GICONUR", "GICONUR_A", "GICONUR_B", "GICONUR_C", "GICONUR_D", "GICONUR_E", "GICONUR_F",
                             "GICONUR_G", "GICONUR_H", "GICONUR_I"})
        if (Text location = ids.text(attr); location && promotesMissingApp(*location)) H::arlistgif.push_back(*location);

    // Follows the same rule as the GIF list, but its first attribute already carries the letter A.
    H::arlistfullinster.clear();
    for (const char* attr : {"FullInsterUR_A", "FullInsterUR_B", "FullInsterUR_C", "FullInsterUR_D", "FullInsterUR_E",
                             "FullInsterUR_F", "FullInsterUR_G", "FullInsterUR_H", "FullInsterUR_I", "FullInsterUR_J"})
        if (Text location = ids.text(attr); location && promotesMissingApp(*location))
            H::arlistfullinster.push_back(*location);
}

}  // namespace QelAdSdk
