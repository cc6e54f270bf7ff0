// The data folder's durability: a temporary folder is thrown away, so its writes need not wait for the
// disk; a folder the player keeps must.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "app/DataDir.h"
#include "platform/files/Files.h"
#include "platform/settings/Settings.h"

namespace {

namespace fs = std::filesystem;

TEST(DataDir, OnlyATemporaryFolderIsWrittenWithoutSyncs) {
    const fs::path kept = fs::temp_directory_path() / ("qel-datadir-" + std::to_string(::getpid()));
    struct Case {
        std::string given;
        bool sync;
    };
    for (const Case& c : {Case{"", false}, Case{kept.string(), true}, Case{"", false}}) {
        {
            app::DataDir dir(c.given, std::nullopt);
            dir.install();
            EXPECT_EQ(qel::Files::syncWrites(), c.sync) << "given \"" << c.given << "\"";
            qel::Settings::SetInt("Probe", 1);
            EXPECT_EQ(qel::Settings::GetInt("Probe"), 1);
            qel::Settings::setStore(nullptr);
        }
    }
    std::error_code ignored;
    fs::remove_all(kept, ignored);
    qel::Files::setSyncWrites(true);
}

}  // namespace
