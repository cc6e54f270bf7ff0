// The configuration parser (HalvornAds::getIDs) over the three source kinds.

#include <functional>
#include <set>

#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"
#include "sdk/AGameUtils.h"
#include "sdk/AdIDs.h"
#include "sdk/UtilsQelSdk.h"
#include "tests/sdk/SdkTest.h"

using namespace QelAdSdk;
using namespace sdktest;

namespace {

using H = HalvornAds;

// Feeds configuration documents to the parser as one of three kinds, local, account (AGlobal) or
// global, and reads back the static fields it fills. Most documents start from localDocument(),
// with attributes added, changed or removed. An accepted document also moves the kind on: local to
// account, and account to global while a fetch is pending. The fields are static and carry over
// from one parse to the next, so tests that loop over cases reset what their checks depend on.
// orderOf() turns the stored network entries of one placement back into an ordered list of names.
std::vector<std::string> orderOf(int placement) {
    std::vector<std::pair<int, std::string>> found;
    for (const ADNetwork& e : H::ni.idnetowrk.adnetwork)
        if (e.mp_id == placement) found.emplace_back(e.netowrk_adorder, e.network_adname);
    // The positions have to run from 0 to the number of entries less one. Of three entries, one at
    // position 3 makes at() throw and fails the test, and two at the same position leave another
    // slot empty.
    std::vector<std::string> tokens(found.size());
    for (auto& [pos, token] : found) tokens.at(static_cast<std::size_t>(pos)) = token;
    return tokens;
}

// Keeps empty pieces and spaces, so n commas give n + 1 pieces: "fb," gives "fb" and "", and ""
// gives one empty piece.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        out.push_back(text.substr(start, comma - start));
    // The rest after the last comma, or the whole text when there is none; the loop adds only
    // pieces that end at a comma.
    out.push_back(text.substr(start));
    return out;
}

class ConfigDocumentParser : public SdkTest {};

TEST_F(ConfigDocumentParser, LocalDocumentWithOptionalAttributesAbsentGetsTheDefaults) {
    // Switch every flag on first, so that "becomes false" is seen.
    H::Ad_RoundRobin = H::FBClickFill = H::FBExitFill = H::AD_DailyRewardFlag = H::AdmobBigBanner = true;
    parseAs(XML::Local, document(localDocument()));

    // These flags are true when their attribute is absent. The list holds copies of the values, so
    // a failure does not name the flag.
    for (bool on : {H::AdmobBigBannerSplash, H::AdmobBigBannerLoading, H::AdmobBigBannerPanel, H::FBDelayFill,
                    H::FBDelayLoadingFill, H::FBDelayPanelFill, H::FBBtnInteractableFill, H::AdmobFill})
        EXPECT_TRUE(on);
    for (bool off : {H::FBloadingFill, H::FBpanelFill, H::FBSplashFill, H::Ad_RoundRobin, H::AdmobBigBanner,
                     H::BannerAd_RoundRobin, H::AD_DailyRewardFlag, H::AD_FullScreenHomeFlag, H::AD_WellcomeRewardFlag,
                     H::AD_DisableStartApp, H::VideoAd_RoundRobin, H::RatePanelMainD, H::FBLevelFill, H::FBPauseFill,
                     H::FBSucessFill, H::FBFailFill, H::FBExitFill, H::FBClickFill, H::FBClickLoadingFill,
                     H::FBClickPanelFill, H::OverrideFlag, H::NativeLocalFlag, H::AD_NativePopupFlag})
        EXPECT_FALSE(off);
    EXPECT_EQ(H::FBClickFillAdjustSplash, "-1");
    EXPECT_EQ(H::FBClickFillAdjustPanal, "-1");
    EXPECT_EQ(H::FBClickFillAdjustLoading, "-1");
    EXPECT_EQ(AdIDs::NativeTitle, "New Game Available");
    EXPECT_EQ(AdIDs::NativeBodyText, "Do you want to download a new version ?");
    EXPECT_EQ(AdIDs::AdDelayValue, "1");

    // The index is the placement number; the order attribute that fills each one is listed in
    // EachOrderAttributeFillsItsOwnPlacement. Names are compared as plain text, so "unity" at
    // placement 3 is a different token from "unityad" elsewhere.
    const char* defaults[] = {"fb,admob,unityad,chartboost,ironsource,applovin",
                              "fb,admob,unityad,chartboost,ironsource,applovin",
                              "fb,unityad,chartboost,ironsource,applovin",
                              "admob,fb,applovin,unity",
                              "admob,fb,unityad,chartboost,ironsource,applovin",
                              "fb,admob",
                              "fb,admob",
                              "fb,admob",
                              "startapp,fb,admob,unityad,chartboost,ironsource,applovin"};
    for (int id = 0; id < 9; ++id) EXPECT_EQ(orderOf(id), split(defaults[id])) << "placement " << id;

    // Optional identifiers: "" for Text-else-"", absent for Text-else-keep, the fallback for Text-else-B.
    EXPECT_EQ(AdIDs::IronSourceId, "");
    EXPECT_TRUE(logged("!!!!!!!!  Here We Go !!!!!!!"));
    EXPECT_EQ(AdIDs::ChartAppID, "");
    EXPECT_FALSE(AdIDs::AdmobVideoID.has_value());
    EXPECT_FALSE(AdIDs::FBNativeFullScreenID.has_value());
    EXPECT_EQ(AdIDs::FBNativeSucessID, "fb-native-success");
    // From here to AdmobInter_HighID the fields have no attribute of their own in this document
    // and take the value of a related one.
    EXPECT_EQ(AdIDs::FBNativeSucessID_All, "fb-native-success");
    EXPECT_EQ(AdIDs::FBNativeID_Custom, "fb-native");
    EXPECT_EQ(AdIDs::FBInterExit_CustomID, "fb-inter");
    EXPECT_EQ(AdIDs::AdmobInter_HighID, "ca-app-pub-0000000000000001/0000000002");
    EXPECT_EQ(AdIDs::LeadboltAppTrackerID, "LaBcbedf") << "stored unscrambled";

    // The local document supplies the server locations, but no cross-promotion lists.
    EXPECT_EQ(H::UR, "http://127.0.0.1/global.txt");
    EXPECT_EQ(H::AUR, "http://127.0.0.1/account.txt");
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Maker Studio");
    EXPECT_EQ(AGameUtils::FLURRY_ID, "FLURRY-KEY");
    EXPECT_TRUE(H::isBackFilledEnabled);
    EXPECT_EQ(H::PackageA, "");
    EXPECT_TRUE(H::arlist.empty());
    // A local document joins packages A to E with '*', without one at the end. Packages F to J are
    // read only from account and global documents.
    EXPECT_EQ(*H::CrossPromoPackages, "http://cdn.example/icons/com.maker.gameA.png*http://cdn.example/icons/"
                                      "com.maker.gameB.png*http://cdn.example/icons/com.maker.gameC.png*"
                                      "http://cdn.example/icons/com.maker.gameD.png*http://cdn.example/icons/"
                                      "com.maker.gameE.png");

    // The kind now stands at the account document, so the next IDs element is read as one unless
    // the kind is set again.
    EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);
    EXPECT_TRUE(logged("localadscomplete"));
    EXPECT_EQ(analytics("flurry", "InGame XML Available"), 1u);
    // The stored StartApp id is the trace that the networks were initialised; other tests look for
    // this settings key to tell an accepted document from a rejected one.
    EXPECT_EQ(UtilsQelSdk::getStringValue("StartAppID"), "startapp-id");
}

TEST_F(ConfigDocumentParser, FlagTextsReadByTheLetterT) {
    struct Case {
        const char* text;
        bool flag;
    };
    // The results fit one rule: a text with a t or T anywhere in it is true. So "Not" is true,
    // while "Yes" and "1" are false. An empty text is false as well, even for FBDelayFill, whose
    // default of true applies only when the attribute is absent.
    const Case cases[] = {{"Yes", false}, {"true", true},  {"TRUE", true}, {"True", true}, {"Not", true},
                          {"false", false}, {"no", false}, {"0", false},   {"", false},    {"1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The parse of the round before moved the kind on to the account document, and an account
        // document does not read these flags.
        DocumentKind::xmltype = XML::Local;
        parseAs(XML::Local, document(with(localDocument(), {{"AD_RoundRobin", c.text},
                                                            {"FBDelayFill", c.text},
                                                            {"AD_BigBannerSplash", c.text},
                                                            {"ADMobFill", c.text}})));
        EXPECT_EQ(H::Ad_RoundRobin, c.flag);
        EXPECT_EQ(H::FBDelayFill, c.flag) << "a present flag with absent-true reads like any flag";
        EXPECT_EQ(H::AdmobBigBannerSplash, c.flag);
        EXPECT_EQ(H::AdmobFill, c.flag);
    }
}

TEST_F(ConfigDocumentParser, OverrideFlagKeepsItsValueForTextsNeitherTrueNorFalse) {
    struct Case {
        // The parser treats an absent attribute and an empty one as two cases with a warning each,
        // so the table needs nullptr beside "".
        const char* text;  // nullptr: attribute absent
        bool before;
        bool after;
        const char* warning;
    };
    // "yes" stands here with both earlier values, which shows that the flag is kept and not set.
    // Absent, empty and "off" turn a true flag off, and "TRUE" turns a false one on.
    const Case cases[] = {{nullptr, true, false, "OverrideFlag attribute not found"},
                          {"", true, false, "OverrideFlag attribute have no value"},
                          {"yes", false, false, nullptr},
                          {"yes", true, true, nullptr},
                          {"on", true, true, nullptr},
                          {"off", true, false, nullptr},
                          {"TRUE", false, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        // logged() searches the global timeline, where a warning from an earlier round would
        // otherwise satisfy this round's check.
        qel::Timeline::global().clear();
        H::OverrideFlag = c.before;
        Attributes doc = localDocument();
        if (c.text) doc["OverrideFlag"] = c.text;
        parseAs(XML::Local, document(doc));
        EXPECT_EQ(H::OverrideFlag, c.after);
        if (c.warning) {
            EXPECT_TRUE(logged(c.warning));
        }
    }
}

TEST_F(ConfigDocumentParser, OrderTextsAreSplitWithoutTrimming) {
    parseAs(XML::Local, document(with(localDocument(), {{"SelectionAdOrder", "admob, fb,,unityad"},
                                                        {"GpAdOrder", ""},
                                                        {"ExitAdOrder", "chartboost"},
                                                        {"SplashAdOrder", "fb,"}})));
    // The text splits at each comma into four tokens: the space stays in front of "fb", and the
    // two commas in a row give an empty name at position 2.
    EXPECT_EQ(orderOf(0), (std::vector<std::string>{"admob", " fb", "", "unityad"}));
    // A present but empty order gives one empty name; the default order is used only when the
    // attribute is absent, as for placement 3 below.
    EXPECT_EQ(orderOf(1), std::vector<std::string>{""});
    EXPECT_EQ(orderOf(2), std::vector<std::string>{"chartboost"});
    EXPECT_EQ(orderOf(3), (std::vector<std::string>{"admob", "fb", "applovin", "unity"}));
    EXPECT_EQ(orderOf(8), (std::vector<std::string>{"fb", ""}));
}

// The XML reader takes a repeated attribute; the parse reads its first value, wherever it stands.
TEST_F(ConfigDocumentParser, AnAttributeGivenTwiceReadsItsFirstValue) {
    std::string xml = document(with(localDocument(), {{"ExitAdOrder", "chartboost"}, {"SelectionAdOrder", "fb"}}));
    // The first "/>" closes the IDs element, so the copies inserted there stand behind the
    // attributes document() wrote. A parser that took the last value would give "admob" and
    // "unityad".
    const std::size_t end = xml.find("/>");
    ASSERT_NE(end, std::string::npos);
    xml.insert(end, " SelectionAdOrder=\"admob\" ExitAdOrder=\"unityad\" ");
    parseAs(XML::Local, xml);
    EXPECT_EQ(orderOf(0), std::vector<std::string>{"fb"});
    EXPECT_EQ(orderOf(2), std::vector<std::string>{"chartboost"});
}

TEST_F(ConfigDocumentParser, EachOrderAttributeFillsItsOwnPlacement) {
    // The position in this list is the placement number, so the order of the names is part of what
    // is tested.
    const char* names[] = {"SelectionAdOrder",     "GpAdOrder",     "ExitAdOrder",        "BannerAdOrder", "RewardVideoAdOrder",
                           "NativeAdOrderLoading", "NativeAdOrder", "NativeAdOrderPanal", "SplashAdOrder"};
    Attributes doc = localDocument();
    // The number in the first name differs for each placement, so two attributes swapped in the
    // parser would show at once.
    for (int id = 0; id < 9; ++id) doc[names[id]] = "net" + std::to_string(id) + ",admob";
    parseAs(XML::Local, document(doc));
    for (int id = 0; id < 9; ++id)
        EXPECT_EQ(orderOf(id), (std::vector<std::string>{"net" + std::to_string(id), "admob"})) << names[id];
}

TEST_F(ConfigDocumentParser, ASecondParseReplacesEveryPlacementOnce) {
    parseAs(XML::Local, document(with(localDocument(), {{"BannerAdOrder", "fb,admob"}})));
    parseAs(XML::Global, document(with(localDocument(), {{"BannerAdOrder", "applovin"}})));
    EXPECT_EQ(orderOf(3), std::vector<std::string>{"applovin"});
    // One term for each placement from 0 to 8: the default lengths, but 1 for the banner order
    // given here, 37 in all. If the second parse added to the 38 entries of the first, there would
    // be 75.
    EXPECT_EQ(H::ni.idnetowrk.adnetwork.size(), 6u + 6 + 5 + 1 + 6 + 2 + 2 + 2 + 7);
}

// A required attribute that is absent stops the parse where it is read: what came before keeps its new
// value, what comes after its old one, the kind stays and the networks are not initialised.
TEST_F(ConfigDocumentParser, MissingRequiredAttributeRejectsTheDocumentAtThatPoint) {
    struct Case {
        // The two functions are the checks on either side of the missing attribute: assignedBefore
        // looks at a field read ahead of it, untouchedAfter at fields that would be read later.
        XML kind;
        std::vector<const char*> removed;
        std::function<bool()> assignedBefore;
        std::function<bool()> untouchedAfter;
    };
    // The table fixes the order in which the parser reads. The UR case, for instance, expects the
    // server location to be stored when AUR is found missing, and the DN case expects all ten
    // packages to be listed already. Moving a read in the parser can therefore break a case here.
    const Case cases[] = {
        {XML::Local, {"AdmobBanner"}, [] { return AdIDs::AppLovinId == ""; },
         [] { return !AdIDs::AdmobBannerID && !AdIDs::AdmobInterID; }},
        {XML::Local, {"GoogleAnalyticsID"}, [] { return AdIDs::FlurryID == "FLURRY-KEY"; },
         [] { return !AdIDs::UnityAdID; }},
        // Text-else-B with both attributes absent.
        {XML::Local, {"FBNativeSuccessID"}, [] { return AdIDs::FBNativePauseID_All == "fb-native-pause"; },
         [] { return !AdIDs::FBNativeSucessID_All && !AdIDs::FBNativeID_Custom; }},
        {XML::Local, {"ADMobFill"}, [] { return H::FBBtnInteractableFill; },
         [] { return !H::AdmobFill && !H::CrossPromoPackages; }},
        {XML::Local, {"BackFillEnabled"}, [] { return H::AdmobFill; }, [] { return !H::isBackFilledEnabled; }},
        {XML::Local, {"PackageC"}, [] { return H::isBackFilledEnabled; }, [] { return !H::CrossPromoPackages; }},
        {XML::Local, {"AUR"}, [] { return H::UR == "http://127.0.0.1/global.txt"; }, [] { return H::AUR.empty(); }},
        {XML::AGlobal, {"PackageH"}, [] { return H::PackageG.ends_with("gameG.png"); },
         [] { return H::PackageH.empty() && H::arlist.empty(); }},
        {XML::Global, {"DN"}, [] { return H::arlist.size() == 10; }, [] { return AGameUtils::MORE_APPS_DN.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed.front());
        // The untouchedAfter checks expect fields that are still empty or unset, which holds only
        // if nothing is left from the case before.
        qel::StaticReset::resetAll();
        qel::Settings::setStore(nullptr);
        Attributes doc = localDocument();
        for (const char* name : c.removed) doc.erase(name);
        // With a fetch pending, an accepted account document would move the kind on to global, so
        // the kind check below can tell a rejected one from it.
        H::isadIDS_loadcounter = 2;
        DocumentKind::xmltype = c.kind;
        try {
            H::temp_parsingxml(document(doc));
            ADD_FAILURE() << "document accepted";
        } catch (const ConfigError& e) {
            // The error has to name the missing attribute, which also shows that the parse stopped
            // at the intended one and not at an earlier one.
            EXPECT_NE(std::string(e.what()).find(c.removed.front()), std::string::npos) << e.what();
        }
        EXPECT_TRUE(c.assignedBefore());
        EXPECT_TRUE(c.untouchedAfter());
        // An accepted local document would leave AGlobal here and an accepted account document
        // Global. A global document keeps its kind in either case.
        EXPECT_EQ(DocumentKind::xmltype, c.kind);
        EXPECT_FALSE(qel::Settings::HasKey("StartAppID"));
    }
}

// Every attribute a kind requires, removed alone: the document of that kind is rejected naming it, and a
// kind that does not read it accepts the document. The Text-else-B fallbacks count as required where
// their own attribute is absent, as in localDocument().
TEST_F(ConfigDocumentParser, EveryRequiredAttributeRejectsTheDocumentOfTheKindsThatReadIt) {
    const std::vector<XML> localAndGlobal{XML::Local, XML::Global};
    const std::vector<XML> every{XML::Local, XML::Global, XML::AGlobal};
    const std::vector<XML> backFillKinds{XML::Global, XML::AGlobal};
    struct Case {
        const char* name;
        std::vector<XML> kinds;
    };
    std::vector<Case> cases;
    // Identifiers, ADMobFill and the locations are required in local and global documents; an
    // account document does not read them.
    for (const char* name : {"AdmobBanner", "AdmobInter", "LeadboltAppTrackerID", "HeyZapPublisherKey", "FlurryID",
                             "GoogleAnalyticsID", "UnityAdID", "StartApp", "FBAnalyticID", "FBNativeID",
                             "FBInterestialID", "FBBannerID", "ADmobnative", "FBNativeLoadingID", "FBNativeExitID",
                             "FBNativeFailID", "FBNativePauseID", "FBNativeSuccessID", "ADMobFill", "DN", "UR", "AUR"})
        cases.push_back({name, localAndGlobal});
    // The back-fill switch and the first five packages are required in all three kinds, the other
    // five packages only where the full promotion lists are built.
    for (const char* name : {"BackFillEnabled", "PackageA", "PackageB", "PackageC", "PackageD", "PackageE"})
        cases.push_back({name, every});
    for (const char* name : {"PackageF", "PackageG", "PackageH", "PackageI", "PackageJ"}) cases.push_back({name, backFillKinds});

    for (const Case& c : cases) {
        // Each attribute runs under all three kinds, so the test fails as well when a kind starts
        // to require an attribute it did not read before.
        for (XML kind : every) {
            SCOPED_TRACE(std::string(c.name) + " in kind " + std::to_string(static_cast<int>(kind)));
            qel::StaticReset::resetAll();
            qel::Settings::setStore(nullptr);
            // No fetch is pending. An accepted document still initialises the networks then, which
            // the last check of the loop relies on.
            H::isadIDS_loadcounter = 0;
            DocumentKind::xmltype = kind;
            const bool required = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
            try {
                H::temp_parsingxml(document(without(localDocument(), {c.name})));
                // Reaching this line means the document was accepted, so the attribute must not be
                // required for this kind; the catch block checks the opposite case.
                EXPECT_FALSE(required) << "document accepted";
            } catch (const ConfigError& e) {
                EXPECT_TRUE(required) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            }
            // The key must exist exactly when the parse went through to its end.
            EXPECT_EQ(qel::Settings::HasKey("StartAppID"), !required);
        }
    }
}

TEST_F(ConfigDocumentParser, BadNativePopupCountRejectsTheDocument) {
    // The count has to be a whole number from 0 to 1000 with nothing but white space around it.
    // "2x" and "1.5" fail for what follows the digits, "99999999999" does not fit in 32 bits, and
    // "1001" is one past the limit.
    for (const char* count : {"-1", "abc", "2x", "", "1.5", "99999999999", "1001"}) {
        SCOPED_TRACE(count);
        H::isadIDS_loadcounter = 2;
        DocumentKind::xmltype = XML::AGlobal;
        EXPECT_THROW(H::temp_parsingxml(document(with(localDocument(), {{"NativePopupCount", count}}))), ConfigError);
        EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);
        // The count is refused before the packages are read. This check needs the rejected texts
        // to come first, since the accepted documents below fill PackageA.
        EXPECT_TRUE(H::PackageA.empty());
    }
    // White space on either side and a plus sign are accepted, and so are both ends of the range.
    for (const char* count : {" 3", "3 ", "\t2\n", "+2", "0", "1000"}) {
        SCOPED_TRACE(count);
        // An accepted account document with a fetch pending moves the kind to global, so it has to
        // be set again in each round.
        DocumentKind::xmltype = XML::AGlobal;
        H::temp_parsingxml(document(with(localDocument(), {{"NativePopupCount", count}})));
        EXPECT_EQ(H::NativeGameNamePopupList.size(), static_cast<std::size_t>(AdIDs::NativePopupCount));
    }
}

TEST_F(ConfigDocumentParser, PopupListsHaveCountEntriesAndAnEmptyOneCanBeDrawn) {
    // Entry 0 has a name but no link and entry 1 a link but no name, so it can be told which entry
    // was drawn and whether both fields came from the same one.
    const Attributes doc = with(localDocument(), {{"NativePopupCount", "2"},
                                                  {"NativeGameName0", "Sniper Two"},
                                                  {"NativeURL1", "com.maker.three"}});
    std::set<std::string> drawn;
    // The draw depends on the random state, so seeds are tried until both entries have come up, at
    // most 40. Fixed seeds make the outcome the same in each run.
    for (std::uint64_t seed = 0; seed < 40 && drawn.size() < 2; ++seed) {
        qel::Random::initState(seed);
        // The parse sets the counter back to 0, so it has to be pending again for each seed.
        H::isadIDS_loadcounter = 2;
        parseAs(XML::AGlobal, document(doc));
        // An entry without its attribute is kept as an empty value and not skipped; otherwise
        // names and links would no longer share an index.
        ASSERT_EQ(H::NativeGameNamePopupList, (PopupList{"Sniper Two", std::nullopt}));
        ASSERT_EQ(H::NativeGameLinkPopupList, (PopupList{std::nullopt, "com.maker.three"}));
        // Name and link must belong to the same index: the name of entry 0 comes without a link,
        // and the link of entry 1 without a name.
        if (AdIDs::NativeGameName) {
            EXPECT_EQ(AdIDs::NativeGameName, "Sniper Two");
            EXPECT_FALSE(AdIDs::NativeURL.has_value());
        } else {
            EXPECT_EQ(AdIDs::NativeURL, "com.maker.three");
        }
        drawn.insert(AdIDs::NativeGameName.value_or("(empty)"));
    }
    EXPECT_EQ(drawn.size(), 2u) << "both entries, the empty one too, are drawn";
    EXPECT_TRUE(logged("NativeGameNamePopupList[0] = Sniper Two"));
    EXPECT_TRUE(logged("NativeGameLinkPopupList[1] = com.maker.three"));
    EXPECT_FALSE(logged("NativeGameNamePopupList[1] = "));
}

TEST_F(ConfigDocumentParser, GlobalOnlySwitchesAndTheLocalPopupLists) {
    const Attributes doc = with(localDocument(), {{"AD_NativePopup", "true"},
                                                  {"adDelay", "3.5"},
                                                  {"NativePopupCount", "1"},
                                                  {"NativeGameName0", "Bottle Shooter"},
                                                  {"NativeURL0", "com.maker.bottles"}});
    // A local document ignores the popup switch, the delay and LocalNativePopup even when they are
    // given; the same attributes take effect in the global document below.
    parseAs(XML::Local, document(with(doc, {{"LocalNativePopup", "true"}})));
    EXPECT_FALSE(H::AD_NativePopupFlag);
    EXPECT_EQ(AdIDs::AdDelayValue, "1");
    EXPECT_FALSE(H::NativeLocalFlag);
    EXPECT_TRUE(logged(" - - - - - -  -NativeLocalFlag    - - - -- - - - - -    False"));
    EXPECT_TRUE(H::LocalNativeGameNamePopupList.empty());

    // In a global document an absent LocalNativePopup switches the local lists on.
    parseAs(XML::Global, document(doc));
    EXPECT_TRUE(H::AD_NativePopupFlag);
    EXPECT_EQ(AdIDs::AdDelayValue, "3.5");
    EXPECT_TRUE(H::NativeLocalFlag);
    EXPECT_EQ(AdIDs::LocalNativePopupCount, 1);
    // With a count of 1 only entry 0 can be drawn, so the result does not depend on the random
    // state and needs no seed.
    EXPECT_EQ(AdIDs::LocalNativeGameName, "Bottle Shooter");
    EXPECT_EQ(AdIDs::LocalNativeURL, "com.maker.bottles");
    EXPECT_TRUE(logged("AdIDs.LocalNativePopupCount = 1"));
    EXPECT_TRUE(logged("TTTTTTTTTTTTTTTTTTTT   Bottle Shooter"));
    EXPECT_TRUE(logged("Globalxml type complete"));
    EXPECT_EQ(analytics("flurry", "OnlineGame XML Available"), 1u);
    EXPECT_EQ(DocumentKind::xmltype, XML::Global);

    // A later global document without adDelay gives the default delay again, not the last one.
    parseAs(XML::Global, document(localDocument()));
    EXPECT_EQ(AdIDs::AdDelayValue, "1");
}

TEST_F(ConfigDocumentParser, AccountDocumentTouchesOnlyCrossPromotion) {
    // The local parse gives known values first, so that the different ones in the account document
    // would show if any were taken over.
    parseAs(XML::Local, document(with(localDocument(), {{"GpAdOrder", "admob"}, {"AdmobVideo", "video-1"}})));
    H::isadIDS_loadcounter = 2;  // a fetched document is pending
    // All but GICONUR are attributes an account document must ignore; GICONUR belongs to the
    // cross-promotion and has to arrive.
    const Attributes account = with(localDocument(), {{"AdmobBanner", "other-banner"},
                                                      {"AdmobVideo", "video-2"},
                                                      {"AD_RoundRobin", "true"},
                                                      {"GpAdOrder", "unityad"},
                                                      {"DN", "Other"},
                                                      {"UR", "http://elsewhere/"},
                                                      {"GICONUR", "http://cdn.example/gif/com.maker.gif.gif"}});
    parseAs(XML::AGlobal, document(account));

    EXPECT_EQ(AdIDs::AdmobBannerID, "ca-app-pub-0000000000000001/0000000001");
    EXPECT_EQ(AdIDs::AdmobVideoID, "video-1");
    EXPECT_FALSE(H::Ad_RoundRobin);
    EXPECT_EQ(orderOf(1), std::vector<std::string>{"admob"});
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Maker Studio");
    EXPECT_EQ(H::UR, "http://127.0.0.1/global.txt");
    EXPECT_EQ(H::PackageJ, "http://cdn.example/icons/com.maker.gameJ.png");
    EXPECT_EQ(H::arlistgif, TextList{"http://cdn.example/gif/com.maker.gif.gif"});

    // The pending fetch makes the account document complete the step: the kind goes on to global
    // and the counter from 2 to 0.
    EXPECT_EQ(DocumentKind::xmltype, XML::Global);
    EXPECT_EQ(H::isadIDS_loadcounter, 0);
    EXPECT_TRUE(logged("Acount type complete"));
    EXPECT_EQ(analytics("flurry", "Account XML Available"), 1u);
}

TEST_F(ConfigDocumentParser, AccountDocumentWithoutPendingFetchLeavesTheKind) {
    H::isadIDS_loadcounter = 0;
    parseAs(XML::AGlobal, document(localDocument()));
    EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);
    EXPECT_FALSE(logged("Acount type complete"));
    // An account document does not read the StartApp id, so in a fresh state the initialisation
    // has only an empty one to store.
    EXPECT_EQ(UtilsQelSdk::getStringValue("StartAppID"), "") << "networks are initialised after every parse";
}

TEST_F(ConfigDocumentParser, BackFillEnabledAcrossAccountAndGlobalDocuments) {
    struct Case {
        const char* account;
        const char* global;
        bool enabled;
        bool listsRebuiltByGlobal;
    };
    // In the global document "TRUE" switches back-fill on and rebuilds the lists, and "no"
    // switches it off. "false" and "yes" keep what the account document set: after "true", "false"
    // leaves it on, and after "no" it stays off. In both of these cases the lists stay those of
    // the account document.
    const Case cases[] = {{"true", "false", true, false}, {"true", "no", false, false}, {"true", "TRUE", true, true},
                          {"no", "false", false, false},   {"x", "x", false, false},    {"Not", "yes", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " then " + c.global);
        // The value carried from the account document to the global one is under test, so nothing
        // may carry over from the case before.
        qel::StaticReset::resetAll();
        H::isadIDS_loadcounter = 2;
        parseAs(XML::AGlobal, document(with(localDocument(), {{"BackFillEnabled", c.account}})));
        parseAs(XML::Global, document(with(localDocument(), {{"BackFillEnabled", c.global},
                                                             {"PackageA", "http://cdn.example/new/com.maker.new.png"}})));
        EXPECT_EQ(H::isBackFilledEnabled, c.enabled);
        // PackageA has a new address in the global document only, so it tells whether that
        // document rebuilt the lists or the account document's stand.
        EXPECT_EQ(H::PackageA == "http://cdn.example/new/com.maker.new.png", c.listsRebuiltByGlobal);
    }
}

TEST_F(ConfigDocumentParser, TwoIDsElementsParseTheSecondWithTheKindLeftByTheFirst) {
    // The second element changes one attribute that an account document ignores and one that it
    // reads, so the checks show the kind it was parsed with.
    Attributes second = with(localDocument(), {{"AdmobBanner", "second-banner"}, {"BackFillEnabled", "no"}});
    parseAs(XML::Local, document(std::vector<Attributes>{localDocument(), second}));
    EXPECT_EQ(AdIDs::AdmobBannerID, "ca-app-pub-0000000000000001/0000000001") << "second read as an account document";
    EXPECT_FALSE(H::isBackFilledEnabled);
    EXPECT_EQ(DocumentKind::xmltype, XML::AGlobal);
    // Only the first element counts as a local document; the event would appear twice if both were
    // read with the kind the parse began with.
    EXPECT_EQ(analytics("flurry", "InGame XML Available"), 1u);
}

TEST_F(ConfigDocumentParser, PromotionListsLeaveOutInstalledAppsOnAndroid) {
    qel::PackageManager::setInstalled({"com.maker.gameB", "com.maker.gif1", "com.maker.full1"});
    // PackageC and GICONUR_I hold addresses without a file extension to cut a package name from;
    // the parse must leave them out of the lists and go on.
    const Attributes doc = with(localDocument(), {{"PackageC", "http://cdn.example/no-extension/file"},
                                                  {"GICONUR", "http://cdn.example/gif/com.maker.gif1.gif"},
                                                  {"GICONUR_C", "http://cdn.example/gif/com.maker.gif2.gif"},
                                                  {"GICONUR_I", "nodot/here"},
                                                  {"FullInsterUR_A", "http://cdn.example/full/com.maker.full1.jpg"},
                                                  {"FullInsterUR_J", "http://cdn.example/full/com.maker.full2.jpg"}});
    H::isadIDS_loadcounter = 2;
    parseAs(XML::AGlobal, document(doc));
    std::vector<std::string> expected;
    // B is missing because its app is installed, and C because its address gives no package name.
    // The others keep their order.
    for (char c : std::string("ADEFGHIJ")) expected.push_back(std::string("http://cdn.example/icons/com.maker.game") + c + ".png");
    EXPECT_EQ(H::arlist, expected);
    EXPECT_EQ(H::GUR, "http://cdn.example/icons/com.maker.gameJ.png");
    EXPECT_EQ(H::arlistgif, TextList{"http://cdn.example/gif/com.maker.gif2.gif"});
    EXPECT_EQ(H::arlistfullinster, TextList{"http://cdn.example/full/com.maker.full2.jpg"});
    // On Android the package array stays unset and arlist is filled; on other platforms it is the
    // other way round, as the next test shows.
    EXPECT_FALSE(H::arrpackages[0].has_value());

    // A later document without back-fill leaves every list as it was.
    parseAs(XML::Global, document(with(doc, {{"BackFillEnabled", "no"}})));
    // The global document still names the packages, but with "no" for back-fill they are not taken
    // up.
    EXPECT_EQ(H::arlist, expected);
}

TEST_F(ConfigDocumentParser, OtherPlatformsCopyPackagesAndKeepEveryPromotion) {
    qel::Platform::setKind(qel::PlatformKind::Desktop);
    qel::PackageManager::setInstalled({"com.maker.gif1"});
    // A marker value: the list must come out of the parse untouched, neither filled nor cleared.
    H::arlist = {"kept"};
    H::isadIDS_loadcounter = 2;
    parseAs(XML::AGlobal, document(with(localDocument(), {{"GICONUR", "http://cdn.example/gif/com.maker.gif1.gif"}})));
    EXPECT_EQ(H::arlist, TextList{"kept"});
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(H::arrpackages[i], std::string("http://cdn.example/icons/com.maker.game") + char('A' + i) + ".png");
    // The app of this GIF is set as installed, yet the GIF stays, since installed apps are left
    // out only on Android.
    EXPECT_EQ(H::arlistgif, TextList{"http://cdn.example/gif/com.maker.gif1.gif"});

    // All ten GIF addresses are read, in order.
    Attributes gifs = localDocument();
    TextList all;
    // The first GIF attribute has no letter and the other nine run from A to I, unlike the
    // packages, which run from A to J.
    for (const char* attr : {"GICONUR", "GICONUR_A", "GICONUR_B", "GICONUR_C", "GICONUR_D", "GICONUR_E", "GICONUR_F",
                             "GICONUR_G", "GICONUR_H", "GICONUR_I"}) {
        const std::string url = std::string("http://cdn.example/gif/com.maker.") + attr + ".gif";
        gifs = with(gifs, {{attr, url}});
        all.push_back(url);
    }
    // The first parse used up the pending fetch, so it is set again for this account document.
    H::isadIDS_loadcounter = 2;
    parseAs(XML::AGlobal, document(gifs));
    EXPECT_EQ(H::arlistgif, all);
}

TEST_F(ConfigDocumentParser, ALaterDocumentKeepsWhatItDoesNotMention) {
    parseAs(XML::Local, document(with(localDocument(), {{"AdmobVideo", "video-1"}, {"FBNativeFullScreenID", "full"}})));
    parseAs(XML::Global, document(localDocument()));
    // Optional identifiers keep their old value when a later document leaves them out. This is not
    // so for each optional attribute: a missing adDelay, for example, goes back to its default.
    EXPECT_EQ(AdIDs::AdmobVideoID, "video-1");
    EXPECT_EQ(AdIDs::FBNativeFullScreenID, "full");
}

TEST_F(ConfigDocumentParser, UnreadableTextIsRejectedBeforeTheParse) {
    // An empty text, plain words, an element that is never closed and a declaration without a root
    // element.
    for (const char* text : {"", "not xml", "<Config><IDs AdmobBanner='x'></Config>", "<?xml version=\"1.0\"?>"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseAs(XML::Local, text), ConfigError);
        // The third text does carry this attribute. That it stays unset shows that the whole text
        // is read as XML before a value is taken from it.
        EXPECT_FALSE(AdIDs::AdmobBannerID.has_value());
        EXPECT_EQ(DocumentKind::xmltype, XML::Local);
    }
    // A root without IDs children parses to nothing but still initialises the networks.
    parseAs(XML::Local, "<Other><ids AdmobBanner='x'/></Other>");
    EXPECT_EQ(DocumentKind::xmltype, XML::Local);
    EXPECT_TRUE(qel::Settings::HasKey("StartAppID"));
}

}  // namespace
