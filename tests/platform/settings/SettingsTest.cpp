/*
 * Checks that settings keep their values, kinds and change records, whether they live in memory or
 * in an SQLite file. The fixture installs a new store behind the static facade for each
 * parameterised test and removes it afterwards, because the facade and the timeline are shared by
 * the whole process. The plain tests at the end open database files themselves, to cover
 * reopening, a path that cannot be opened and symbolic links in the data folder.
 */
#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/engine/Timeline.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// The same behaviour is asked of both stores.
struct StoreCase {
    // Becomes the last part of the test's name, so it has to keep to letters, digits and
    // underscores.
    const char* name;
    // A factory rather than a store, since a test needs a store of its own and one test makes a
    // second in the same folder.
    std::function<std::unique_ptr<qel::SettingsStore>(const fs::path& dir)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in StoreCase's namespace;
// otherwise a failure prints the parameter as raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class SettingsFacade : public ::testing::TestWithParam<StoreCase> {
protected:
    void SetUp() override {
        // Events left by an earlier test would spoil the exact count of writes below.
        qel::Timeline::global().clear();
        qel::Settings::setStore(GetParam().make(dir.path()));
    }
    // Runs before the fixture's members are destroyed, so the facade lets go of the store while
    // its folder object still exists.
    void TearDown() override { qel::Settings::setStore(nullptr); }
    qeltest::ScratchDir dir{"qel-settings"};
};

}  // namespace

TEST_P(SettingsFacade, DefaultsAndKindsFollowTheEngineRules) {
    using qel::Settings;
    EXPECT_EQ(Settings::GetInt("absent"), 0);
    EXPECT_EQ(Settings::GetInt("absent", 7), 7);
    EXPECT_EQ(Settings::GetString("absent"), "");
    EXPECT_EQ(Settings::GetString("absent", "dflt"), "dflt");
    // Reading with a default must not store that default.
    EXPECT_FALSE(Settings::HasKey("absent"));

    Settings::SetInt("n", 5);
    EXPECT_EQ(Settings::GetInt("n", 1), 5);
    EXPECT_EQ(Settings::GetString("n", "dflt"), "dflt") << "an int read as text answers the default";
    EXPECT_TRUE(Settings::HasKey("n"));

    Settings::SetString("s", "text");
    EXPECT_EQ(Settings::GetInt("s", 3), 3);

    // A later write of the other kind replaces the key.
    Settings::SetString("n", "now text");
    EXPECT_EQ(Settings::GetString("n"), "now text");
    // The 5 written earlier must not show through: a key holds one value of one kind.
    EXPECT_EQ(Settings::GetInt("n", -1), -1);

    Settings::DeleteKey("n");
    EXPECT_FALSE(Settings::HasKey("n"));
    EXPECT_EQ(Settings::GetString("n", "gone"), "gone");
    Settings::DeleteKey("never-set");  // not an error
}

TEST_P(SettingsFacade, ValuesRoundTripExactly) {
    using qel::Settings;
    for (int v : {INT_MIN, -1, 0, 1, INT_MAX}) {
        Settings::SetInt("i", v);
        // The default 42 is not among the values, so a lost write cannot pass for a stored one.
        EXPECT_EQ(Settings::GetInt("i", 42), v);
    }
    // The length of 10 keeps the embedded nul; built from the bare literal, the string would end
    // after "nul".
    const std::string texts[] = {"", std::string("nul\0inside", 10), "ünïcødé ✓", "it's \"quoted\"; DROP TABLE settings;--"};
    for (const auto& t : texts) {
        Settings::SetString(t.empty() ? "empty" : t, t);
        EXPECT_TRUE(Settings::HasKey(t.empty() ? "empty" : t));
        // The default tells a stored empty string from a missing key, since both would otherwise
        // read as "".
        EXPECT_EQ(Settings::GetString(t.empty() ? "empty" : t, "dflt"), t);
    }
    Settings::SetString("", "empty key");
    EXPECT_EQ(Settings::GetString(""), "empty key");
}

TEST_P(SettingsFacade, EveryWriteIsOneTimelineEvent) {
    using qel::Settings;
    Settings::SetInt("CurrentLevel", 3);
    Settings::SetString("GameId", "Sniper");
    Settings::DeleteKey("GameId");
    (void)Settings::GetInt("CurrentLevel");
    (void)Settings::HasKey("GameId");

    auto events = qel::Timeline::global().find("settings");
    ASSERT_EQ(events.size(), 3u) << "reads record nothing";
    EXPECT_TRUE(events[0]->matches("settings", {{"key", "CurrentLevel"}, {"value", "3"}}));
    // The match above gives the value as text, so the type is checked apart: an int is recorded as
    // a number, not as a string.
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(*events[0]->get("value")));
    EXPECT_TRUE(events[1]->matches("settings", {{"key", "GameId"}, {"value", "Sniper"}}));
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(*events[2]->get("value"))) << "a delete records null";
}

// A reader that caches what it showed relies on the revision moving on every write, also a write of
// the value already stored, and on a change of store.
TEST_P(SettingsFacade, RevisionMovesOnWritesAndStoreChangesOnly) {
    using qel::Settings;
    std::uint64_t seen = Settings::revision();
    // The second entry repeats the first, and "absent" was never set, so writes that change
    // nothing are covered too. The last entry makes the new store before the old one is replaced,
    // so with SQLite both have the same file open for a moment.
    const std::function<void()> writes[] = {
        [] { Settings::SetInt("TotalEarning", 5); },  [] { Settings::SetInt("TotalEarning", 5); },
        [] { Settings::SetString("GameId", "x"); },   [] { Settings::DeleteKey("GameId"); },
        [] { Settings::DeleteKey("absent"); },        [this] { Settings::setStore(GetParam().make(dir.path())); },
    };
    for (std::size_t i = 0; i < std::size(writes); ++i) {
        writes[i]();
        EXPECT_NE(Settings::revision(), seen) << "write " << i;
        // The mark moves up after each write, so one that leaves the revision alone cannot hide
        // behind an earlier change.
        seen = Settings::revision();
    }
    (void)Settings::GetInt("TotalEarning");
    (void)Settings::GetString("GameId");
    (void)Settings::HasKey("GameId");
    EXPECT_EQ(Settings::revision(), seen) << "reads leave it";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsFacade,
    ::testing::Values(StoreCase{"Memory", [](const fs::path&) { return std::make_unique<qel::MemorySettingsStore>(); }},
                      StoreCase{"Sqlite",
                                [](const fs::path& dir) -> std::unique_ptr<qel::SettingsStore> {
                                    return qel::SqliteSettingsStore::open((dir / "settings.db").string());
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteSettingsStore, KeepsValuesAcrossReopen) {
    qeltest::ScratchDir dir{"qel-settings"};
    std::string path = (dir.path() / "settings.db").string();
    {
        // The inner scope destroys this store before the file is opened again, so the values below
        // come from disk. No save() is called first: writes must last without it.
        auto store = qel::SqliteSettingsStore::open(path);
        ASSERT_TRUE(store);
        store->setInt("QELAppRatedOrNot", 1);
        store->setString("getUniqueIDs", "63840000000 10:04 23 December,2026");
        store->setInt("gone", 1);
        store->remove("gone");
    }
    auto store = qel::SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("QELAppRatedOrNot"), 1);
    EXPECT_EQ(store->getString("getUniqueIDs"), "63840000000 10:04 23 December,2026");
    EXPECT_FALSE(store->has("gone"));
    EXPECT_TRUE(store->save());
}

TEST(SqliteSettingsStore, FolderThatCannotHoldADatabaseIsAnErrorNotACrash) {
    qeltest::ScratchDir dir{"qel-settings"};
    std::string path = (dir.path() / "no-such-folder" / "settings.db").string();
    std::string error;
    EXPECT_FALSE(qel::SqliteSettingsStore::open(path, &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;

    // The facade goes on in memory and says so.
    qel::Timeline::global().clear();
    // False means that the file was not opened, not that settings are unusable: the write and read
    // below still work.
    EXPECT_FALSE(qel::Settings::openDatabase(path));
    ASSERT_EQ(qel::Timeline::global().logLines().size(), 1u);
    EXPECT_NE(qel::Timeline::global().logLines()[0].find("no-such-folder"), std::string::npos);
    qel::Settings::SetInt("still", 1);
    EXPECT_EQ(qel::Settings::GetInt("still"), 1);
    // There is no fixture here to reset the shared facade, so the test does it.
    qel::Settings::setStore(nullptr);
}

// Links planted in the data folder lead nowhere: the database and its -wal/-shm are opened there, as
// files of their own, and what the links pointed at stays as it was.
TEST(SqliteSettingsStore, LinksInPlaceOfTheDatabaseOrItsCompanionsAreNotFollowed) {
    for (const char* linked : {"settings.db", "settings.db-wal", "settings.db-shm", "settings.db-journal"}) {
        SCOPED_TRACE(linked);
        qeltest::ScratchDir dir{"qel-settings"};
        fs::create_directories(dir.path() / "data");
        // Lies outside the data folder and gets known content, so a write through the link would
        // show.
        const fs::path target = dir.path() / "outside";
        { std::ofstream(target) << "not yours"; }
        fs::create_symlink(target, dir.path() / "data" / linked);
        qel::Timeline::global().clear();
        ASSERT_TRUE(qel::Settings::openDatabase((dir.path() / "data" / "settings.db").string()));
        qel::Settings::SetInt("ConsentAd", 1);
        // Drops the store before the files are inspected and the database is opened again.
        qel::Settings::setStore(nullptr);
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not yours");
        // SQLite names its companion files after the database path, so a followed link could leave
        // them beside the target.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(target.string() + suffix)) << suffix;
        EXPECT_FALSE(fs::is_symlink(dir.path() / "data" / linked));
        const auto lines = qel::Timeline::global().logLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("is a symbolic link") != std::string::npos;
        }));
        auto store = qel::SqliteSettingsStore::open((dir.path() / "data" / "settings.db").string());
        ASSERT_TRUE(store);
        // Finding the value through a new store proves that it reached a real file in the data
        // folder, not just memory.
        EXPECT_EQ(store->getInt("ConsentAd"), 1);
    }
}
