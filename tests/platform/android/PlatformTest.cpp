/*
 * Checks the parsing of platform names and the list of installed packages. The list outlives a
 * single test, so the package test empties it at its end.
 */
#include <gtest/gtest.h>

#include "platform/android/PackageManager.h"
#include "platform/android/Platform.h"

using qel::PlatformKind;

TEST(Platform, KindIsAndroidByDefaultAndParsesTheScenarioSpelling) {
    EXPECT_EQ(qel::Platform::kind(), PlatformKind::Android);
    EXPECT_EQ(qel::Platform::parseKind("android"), PlatformKind::Android);
    EXPECT_EQ(qel::Platform::parseKind("desktop"), PlatformKind::Desktop);
    // Matching is exact: empty text, other capitals, an unknown platform and a leading blank all
    // give no value.
    for (const char* bad : {"", "Android", "ios", " desktop"}) EXPECT_FALSE(qel::Platform::parseKind(bad)) << bad;
    EXPECT_EQ(qel::Platform::name(PlatformKind::Desktop), "desktop");
}

TEST(PackageManager, AnswersFromTheInstalledList) {
    qel::PackageManager::setInstalled({"com.maker.shooter", "com.maker.racer", ""});
    EXPECT_TRUE(qel::PackageManager::isInstalled("com.maker.shooter"));
    EXPECT_FALSE(qel::PackageManager::isInstalled("com.maker"));
    EXPECT_FALSE(qel::PackageManager::isInstalled("COM.MAKER.SHOOTER"));
    EXPECT_FALSE(qel::PackageManager::isInstalled("")) << "an empty name is never installed";

    qel::PackageManager::uninstall("com.maker.racer");
    qel::PackageManager::install("com.maker.new");
    // The list comes back sorted, not in order of insertion: "com.maker.new" was added last and
    // stands first. The empty name passed to setInstalled is gone.
    EXPECT_EQ(qel::PackageManager::installed(), (std::vector<std::string>{"com.maker.new", "com.maker.shooter"}));
    qel::PackageManager::setInstalled({});
    EXPECT_FALSE(qel::PackageManager::isInstalled("com.maker.shooter"));
}
