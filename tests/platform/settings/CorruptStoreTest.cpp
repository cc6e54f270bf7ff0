/*
 * Hands the settings store damaged database files and checks that open() still succeeds. The bad
 * file must be set aside as settings.db.corrupt, one log line must tell of it, and an empty store
 * must take its place. Each Damage writes its own kind of bad file, and the parameterised test
 * runs the same checks on every kind. A separate test covers the empty file, which is not damage.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/engine/Timeline.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing .corrupt copy fails the
// comparison with the bad bytes.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// function returns.
void spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A real database with enough rows to span many pages, closed cleanly (WAL folded in).
void makeDatabase(const fs::path& p) {
    auto store = qel::SqliteSettingsStore::open(p.string());
    ASSERT_TRUE(store);
    // 40 values of 1500 bytes make at least 60,000 bytes, far more than the three pages the damage
    // step asks for.
    for (int i = 0; i < 40; ++i) store->setString("key_" + std::to_string(i), std::string(1500, 'x'));
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

// Found by GoogleTest through its name and argument type. Without it a parameter would be printed
// as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class CorruptStore : public ::testing::TestWithParam<Damage> {};

}  // namespace

TEST_P(CorruptStore, IsMovedAsideAndAFreshStoreOpens) {
    qeltest::ScratchDir dir{"qel-corrupt"};
    fs::path db = dir.path() / "settings.db";
    GetParam().apply(db);
    // Has to be read before open(), which moves the file away.
    std::string badBytes = slurp(db);
    // The timeline is global, so lines from earlier tests would spoil the count of one below.
    qel::Timeline::global().clear();

    std::string error;
    auto store = qel::SqliteSettingsStore::open(db.string(), &error);
    ASSERT_TRUE(store) << error;

    EXPECT_TRUE(slurp(dir.path() / "settings.db.corrupt") == badBytes) << "the bad file is kept, byte for byte";
    auto logs = qel::Timeline::global().logLines();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("not a valid settings database"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("settings.db.corrupt"), std::string::npos) << logs[0];

    // The damaged-pages database did hold key_1, so this shows that the new store starts empty
    // instead of salvaging rows.
    EXPECT_FALSE(store->has("key_1"));
    EXPECT_TRUE(store->setInt("after", 1));
    // Closes the store before the second open, so the value read back has to come from the file.
    store.reset();
    store = qel::SqliteSettingsStore::open(db.string());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, CorruptStore,
    ::testing::Values(
        Damage{"NotADatabase", [](const fs::path& p) { spit(p, std::string(5000, '\x5a')); }},
        Damage{"DamagedPages",
               [](const fs::path& p) {
                   makeDatabase(p);
                   std::string bytes = slurp(p);
                   ASSERT_GT(bytes.size(), 3 * 4096u);
                   // The first 8192 bytes stay intact, so the file still begins like a real
                   // database. The damage lies further in and has to be found there.
                   for (std::size_t i = 2 * 4096; i < bytes.size(); i += 7) bytes[i] = '\xff';
                   spit(p, bytes);
               }},
        Damage{"ForeignSettingsTable",
               [](const fs::path& p) {
                   sqlite3* db = nullptr;
                   ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
                   // A sound SQLite file whose settings table has the wrong columns, so checking
                   // the file format alone would let it pass.
                   sqlite3_exec(db, "CREATE TABLE settings(a, b)", nullptr, nullptr, nullptr);
                   sqlite3_close(db);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorruptStore, EmptyFileIsAValidEmptyStore) {
    qeltest::ScratchDir dir{"qel-corrupt"};
    fs::path db = dir.path() / "settings.db";
    // SQLite takes a file of zero length for a new, empty database, so nothing is moved and
    // nothing is logged.
    spit(db, "");
    qel::Timeline::global().clear();
    auto store = qel::SqliteSettingsStore::open(db.string());
    ASSERT_TRUE(store);
    EXPECT_FALSE(fs::exists(dir.path() / "settings.db.corrupt"));
    EXPECT_TRUE(qel::Timeline::global().logLines().empty());
}
