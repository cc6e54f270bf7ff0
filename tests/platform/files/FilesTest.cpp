/*
 * Drives the static functions of Files against real files in a scratch folder: name checks, line
 * splitting, whole-file reads, replacing writes, the sweep of leftover temporaries, in-memory
 * private storage and symbolic links. The two roots and the in-memory switch are process-wide, so
 * the fixture sets them up before a test and puts them back after it. Where the bytes on disk
 * matter, slurp and std::filesystem look at them without going through Files. One test forks a
 * child that dies in mid-write; another runs one sequence of operations on disk and again in
 * memory and compares the two texts.
 */
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Timeline.h"
#include "platform/files/Files.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;
using qel::Files;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "assets");
        Files::setAssetRoot((root / "assets").string());
        // Named but not created: the first write below it has to make the folder.
        Files::setPrivateRoot((root / "private").string());
    }
    void TearDown() override {
        // A test may end with the in-memory storage still on, and the switch would outlive the
        // fixture.
        Files::setPrivateInMemory(false);
        Files::setAssetRoot("assets");
        Files::setPrivateRoot("private");
    }
    std::string at(const std::string& name) const { return (root / name).string(); }
    // A missing file also reads as an empty string, so only a comparison with non-empty text
    // proves that the file is there.
    static std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Nothing but the named files is left in the folder (no temporary files).
    static std::vector<std::string> listing(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets tests compare whole lists and pick an entry
        // by its index.
        std::sort(names.begin(), names.end());
        return names;
    }
    qeltest::ScratchDir scratch{"qel-files"};
    // Must stay below scratch: members are initialised in the order they are declared, and this
    // one reads scratch.
    const fs::path root = scratch.path();
};

}  // namespace

TEST(FilesJoin, RefusesNamesThatCouldLeaveTheRoot) {
    struct Case {
        // A std::string, not a char pointer, so that the last case can carry a NUL: its 7 bytes
        // are x, NUL, /, ., ., / and y, which a C string would cut down to x.
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"com.maker.game.png", true},
        {"sub/dir/icon.png", true},
        {"./icon.png", true},
        {"a..b", true},
        {"...png", true},  // what a package name of ".." followed by ".png" looks like
        {"..", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"/etc/passwd", false},
        {"", false},
        {std::string("x\0/../y", 7), false},
    };
    for (const auto& c : cases) {
        auto joined = Files::checkedJoin("/data/private", c.name);
        EXPECT_EQ(joined.has_value(), c.accepted) << '"' << c.name << '"';
        if (joined) {
            // An accepted name is appended as written, not normalised: "./icon.png" becomes
            // "/data/private/./icon.png".
            EXPECT_EQ(*joined, "/data/private/" + c.name);
        }
    }
    EXPECT_EQ(Files::checkedJoin("/data/private/", "x"), "/data/private/x") << "no doubled separator";
}

TEST(FilesLines, SplitOnLineFeedAndDropOneCarriageReturn) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // The number of entries is the number of line feeds plus one, so "a\r\nb\r\n" with two gives
    // three. Only the carriage return directly before a line feed goes, which is why "a\r\r\n"
    // keeps one.
    const Case cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"one\n", {"one", ""}},  // a final line break yields an empty last entry
        {"\n", {"", ""}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\r\r\n", {"a\r", ""}},
        {" padded \n", {" padded ", ""}},  // entries are not trimmed
    };
    for (const auto& c : cases) EXPECT_EQ(Files::splitLines(c.text), c.lines) << '"' << c.text << '"';
}

TEST_F(FilesTest, WritesAndReadsBytesTextAndLines) {
    // The NULs, the 0xff and the line feed would not survive a path that treats the data as a C
    // string or translates text.
    const std::vector<std::uint8_t> bytes{0, 1, 0xff, 0, '\n', 0x89, 'P', 'N', 'G'};
    std::string path = at("private/cache/com.maker.game.png");
    ASSERT_TRUE(Files::writeBytes(path, bytes)) << "missing folders are created";
    EXPECT_TRUE(Files::exists(path));
    EXPECT_EQ(Files::readBytes(path), bytes);

    // Eight characters over the nine bytes written before: a write that did not shorten the file
    // would leave the final G behind.
    ASSERT_TRUE(Files::writeText(path, "replaced"));
    EXPECT_EQ(Files::readText(path), "replaced");

    const std::vector<std::string> meta{"com.maker.game", "0", "2", "64", "48", "0.1", "0.2"};
    std::string metaPath = at("private/com.maker.game_gif_.txt");
    ASSERT_TRUE(Files::writeLines(metaPath, meta));
    EXPECT_EQ(slurp(metaPath), "com.maker.game\n0\n2\n64\n48\n0.1\n0.2") << "no line break after the last line";
    // Seven lines are joined by six line breaks and split into seven again; a break after the last
    // one would come back as an eighth, empty entry.
    EXPECT_EQ(Files::readLines(metaPath), meta);

    ASSERT_TRUE(Files::writeBytes(at("private/empty"), {}));
    // An empty file gives an empty vector, which is a different answer from the nullopt of a file
    // that cannot be read.
    EXPECT_EQ(Files::readBytes(at("private/empty")), std::vector<std::uint8_t>{});
    // Read whole: a large file, and a kernel file that reports no size.
    const std::vector<std::uint8_t> large(200000, 0x5a);
    ASSERT_TRUE(Files::writeBytes(at("private/large"), large));
    EXPECT_EQ(Files::readBytes(at("private/large")), large);
    // The kernel gives size 0 for this file, so a reader that trusted the size would return
    // nothing. The line feed in the search keeps "PPid:" from matching.
    const auto status = Files::readText("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("\nPid:"), std::string::npos);
    // With a reported size of 0 the cap cannot be applied up front; it has to be checked against
    // the bytes actually read.
    EXPECT_FALSE(Files::readText("/proc/self/status", nullptr, 16)) << "the cap holds for a file read to its end";
    ASSERT_TRUE(Files::remove(at("private/large")));
    EXPECT_EQ(listing(root / "private"), (std::vector<std::string>{"cache", "com.maker.game_gif_.txt", "empty"}));
}

TEST_F(FilesTest, MissingFoldersAndFifosAreNotReadableFiles) {
    ::mkfifo(at("pipe").c_str(), 0644);
    // The FIFO must be refused without blocking for a writer.
    for (const auto& path : {at("absent.png"), at("assets"), at("pipe")}) {
        // Existing here means being a regular file, so a folder and a FIFO get the same answer as
        // a missing name.
        EXPECT_FALSE(Files::exists(path)) << path;
        std::string error;
        EXPECT_FALSE(Files::readBytes(path, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_FALSE(Files::readLines(path)) << path;
    }
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    std::string path = at("private/icon.png");
    ASSERT_TRUE(Files::writeText(path, "old icon"));
    fs::create_directories(root / "private" / "folder.png");

    // A file-size limit makes the write itself fail part-way, as a full disk would.
    struct rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ would kill the test process. With the signal ignored, the write returns
    // an error that writeText can report.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
    // privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The result is kept and checked only after the limit and the handler are restored, so no
    // failing check can leave later tests with a 4096-byte limit.
    bool written = Files::writeText(path, std::string(100000, 'n'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("icon.png"), std::string::npos) << error;
    EXPECT_EQ(slurp(path), "old icon");

    // The rename fails when a folder stands where the file should go.
    EXPECT_FALSE(Files::writeText(at("private/folder.png"), "new"));
    EXPECT_TRUE(fs::is_directory(root / "private" / "folder.png"));

    // Covers both failures, the cut-off write and the refused rename: neither may leave its
    // temporary behind.
    EXPECT_EQ(listing(root / "private"), (std::vector<std::string>{"folder.png", "icon.png"}));
}

TEST_F(FilesTest, TheAssetFolderIsReadOnly) {
    std::string asset = at("assets/SniperUserDetails.xml");
    {
        // Written through a plain stream because Files refuses to write here. The unnamed stream
        // closes, and so flushes, at the end of the statement.
        std::ofstream(asset) << "shipped";
    }
    std::string error;
    EXPECT_FALSE(Files::writeText(asset, "overwritten", &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_FALSE(Files::writeText(at("private/../assets/x"), "sneaky")) << "normalised before the check";
    // Other spellings of places inside the asset folder. The folder sub does not exist, so the
    // refusal must come from the path itself and not from a lookup on disk.
    for (const char* refused : {"assets/sub/x", "assets//x", "assets/./x", "private/../assets/sub/../x"})
        EXPECT_FALSE(Files::writeText(at(refused), "sneaky")) << refused;
    // One check serves several attempts: "assets//x", "assets/./x" and both paths through
    // private/.. all name this file.
    EXPECT_FALSE(fs::exists(root / "assets" / "x"));
    EXPECT_TRUE(Files::writeText(at("assets2/x"), "beside")) << "a folder named like the asset folder is not inside it";
    EXPECT_EQ(slurp(asset), "shipped");
    EXPECT_EQ(Files::readText(*Files::assetPath("SniperUserDetails.xml")), "shipped");
}

TEST_F(FilesTest, ReadersNeverSeeHalfAFile) {
    std::string path = at("private/big.png");
    // Two contents of 1 MiB, each of a single letter, so that a mixture or a shortened text equals
    // neither.
    const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
    ASSERT_TRUE(Files::writeText(path, a));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            auto text = Files::readText(path);
            // A failed read counts as well: the name must not be missing for a moment between the
            // old file and the new one.
            if (!text || (*text != a && *text != b)) ++torn;
        }
    });
    // The file starts out holding a, so the first round writes b and every write changes the
    // content.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(Files::writeText(path, i % 2 ? a : b));
    // Must come before the join, since the reader loops until it sees the flag.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

// A writer killed mid-write: the file-size limit's signal ends the child inside writeBytes, leaving
// its temporary file exactly as a kill -9 would.
TEST_F(FilesTest, StartUpSweepRemovesOnlyTemporariesOfWritersThatAreGone) {
    const fs::path dir = root / "private";
    fs::create_directories(dir / "sub");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit small{4096, 4096}, none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::setrlimit(RLIMIT_CORE, &none);
        ::signal(SIGXFSZ, SIG_DFL);
        // The data passes the 4096-byte limit and the signal ends the child inside this call.
        // Should the call return, _exit ends the child without running the parent's test code or
        // clean-up, and the WIFSIGNALED check below fails.
        Files::writeText((dir / "icon.png").string(), std::string(100000, 'x'));
        ::_exit(0);
    }
    int status = 0;
    // Waiting also reaps the child. Until then it would be a zombie whose process number is still
    // in use, and its writer would not be gone.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string dead = std::to_string(child);
    const std::vector<std::string> before = listing(dir);
    // Just the temporary and the folder sub: the child never reached the rename, so there is no
    // icon.png. Sorted, the temporary comes first.
    ASSERT_EQ(before.size(), 2u);
    const std::string leftover = before[0];
    // A temporary is named after its target, then ".tmp.", the writer's process number, a dot and
    // a further part, which the sweep expects to be a number.
    ASSERT_TRUE(leftover.starts_with("icon.png.tmp." + dead + ".")) << leftover;

    const std::string own = std::to_string(::getpid());
    // The second name carries this process's own number and goes too, although the process is
    // running.
    const std::vector<std::string> removed = {leftover, "gif_.txt.tmp." + own + ".7"};
    // Apart from the one with a live writer, these miss the pattern: no last number, a letter in
    // its place, number and letter swapped, nothing before ".tmp.", or no such ending at all.
    const std::vector<std::string> kept = {
        "icon.png",
        "icon.png.tmp.1.0",  // its writer still runs
        "icon.png.tmp." + dead,
        "icon.png.tmp." + dead + ".x",
        "icon.png.tmp.x." + dead,
        ".tmp." + dead + ".0",
        "notes.tmp.txt",
        "settings.db-journal",
    };
    for (const auto& name : removed) std::ofstream(dir / name) << "half";
    for (const auto& name : kept) std::ofstream(dir / name) << "keep";
    std::ofstream(dir / "sub" / leftover) << "only the folder itself is swept";
    // A matching name is not enough: a folder and a symbolic link stay, even with the number of a
    // dead writer.
    fs::create_directory(dir / ("folder.tmp." + dead + ".0"));
    fs::create_symlink(dir / "icon.png", dir / ("link.tmp." + dead + ".0"));

    EXPECT_EQ(Files::sweepTemporaries(dir.string()), removed.size());
    for (const auto& name : removed) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::exists(dir / "sub" / leftover));
    EXPECT_TRUE(fs::is_directory(dir / ("folder.tmp." + dead + ".0")));
    EXPECT_TRUE(fs::is_symlink(dir / ("link.tmp." + dead + ".0")));
    // A folder that does not exist yet counts as nothing to sweep, not as an error.
    EXPECT_EQ(Files::sweepTemporaries((root / "missing").string()), 0u);
}

namespace {

// The answers of a fixed sequence of operations, as text, for comparing the disk with the memory.
std::string transcript(const std::string& priv, const std::string& outside) {
    std::string t;
    // Adds one line per answer. The error text is reused between calls, so it is cleared before a
    // step whose message is recorded, or an old message could show up there.
    auto said = [&t](bool ok, const std::string& error) { t += (ok ? "ok " : "no ") + error + "\n"; };
    std::string error;
    const std::vector<std::uint8_t> bytes{0, 1, 0xff, 0};
    said(Files::writeBytes(priv + "/cache/com.maker.game.png", bytes, &error), error);
    const auto back = Files::readBytes(priv + "/cache/com.maker.game.png");
    said(back == bytes, "");
    error.clear();
    // Four bytes against a cap of 3 are refused, while the next line reads the same file with a
    // cap of 4: a file exactly as large as the cap passes.
    said(Files::readBytes(priv + "/cache/com.maker.game.png", &error, 3).has_value(), error);
    said(Files::readLines(priv + "/cache/com.maker.game.png", nullptr, 4).has_value(), "");
    said(Files::writeText(priv + "/sub/../meta.txt", "a\r\nb\n"), "");
    // The path through sub/.. must land on meta.txt without making sub, and cache, which is only a
    // folder, must not count as a file in memory either.
    said(Files::exists(priv + "/meta.txt") && !Files::exists(priv + "/sub") && !Files::exists(priv + "/cache"), "");
    const auto lines = Files::readLines(priv + "/meta.txt");
    said(lines && *lines == std::vector<std::string>{"a", "b", ""}, "");
    error.clear();
    said(Files::readBytes(priv + "/absent.png", &error).has_value(), error);
    said(Files::remove(priv + "/cache/com.maker.game.png") && !Files::exists(priv + "/cache/com.maker.game.png") &&
             Files::remove(priv + "/absent.png"),
         "");
    const bool appended =
        Files::append(priv + "/analytics.jsonl", "{\"n\":1}\n") && Files::append(priv + "/analytics.jsonl", "{\"n\":2}\n");
    said(appended, Files::readText(priv + "/analytics.jsonl").value_or("(none)"));
    error.clear();
    said(Files::writeText(priv + "/../assets/x", "sneaky", &error), error);
    // The two runs pass different outside paths, so only the answer is recorded; a path in the
    // text would make the transcripts differ.
    said(Files::writeText(outside, "on disk"), "");
    return t;
}

}  // namespace

TEST_F(FilesTest, PrivateStorageInMemoryAnswersAsTheDiskWithoutTouchingIt) {
    const std::string disk = transcript(at("private"), at("outside-disk.txt"));
    // The disk run's files must go first, or the check below that the folder is absent would say
    // nothing about the memory run.
    fs::remove_all(root / "private");

    Files::setPrivateInMemory(true);
    const std::string memory = transcript(at("private"), at("outside-memory.txt"));
    EXPECT_EQ(memory, disk);
    // Two equal transcripts could be wrong in the same way, so this pins down one stretch: the cap
    // of 3 is refused with its message and the cap of 4 is accepted.
    EXPECT_THAT(disk, ::testing::HasSubstr("no larger than 3 bytes: " + at("private") + "/cache/com.maker.game.png\nok \n"));
    EXPECT_FALSE(fs::exists(root / "private")) << "nothing of the private root reaches the disk";
    EXPECT_EQ(slurp(at("outside-memory.txt")), "on disk") << "paths outside the private root still do";

    // Switching on what is already on still empties the storage.
    Files::setPrivateInMemory(true);
    EXPECT_FALSE(Files::exists(at("private/meta.txt"))) << "each run starts from an empty storage";
}

// A link planted in private storage is refused, never followed out of it: reading it finds nothing,
// writing and appending replace it with a file of its own, and what it points at stays as it was. The
// asset folder's links are the build's own and are followed.
TEST_F(FilesTest, LinksInPrivateStorageAreNotFollowed) {
    const fs::path outside = root / "outside";
    fs::create_directories(root / "private");
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> op;
        bool ok;            // the operation's answer
        const char* after;  // the file at the link's place afterwards; null: none
    };
    const Case cases[] = {
        {"exists", [](const std::string& p) { return Files::exists(p); }, false, nullptr},
        {"readBytes", [](const std::string& p) { return Files::readBytes(p).has_value(); }, false, nullptr},
        {"append", [](const std::string& p) { return Files::append(p, "{\"n\":1}\n"); }, true, "{\"n\":1}\n"},
        {"writeText", [](const std::string& p) { return Files::writeText(p, "mine"); }, true, "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(outside) << "not yours"; }
        const fs::path link = root / "private" / "analytics.jsonl";
        // Takes away the link or file left by the previous case, since create_symlink fails on a
        // name that is taken.
        fs::remove(link);
        fs::create_symlink(outside, link);
        // Leaves only this case's messages, so that exactly one line can be expected.
        qel::Timeline::global().clear();
        EXPECT_EQ(c.op(link.string()), c.ok);
        EXPECT_EQ(slurp(outside.string()), "not yours");
        if (std::string(c.what) != "writeText") {
            // Said; a write replaces the link without reading it.
            const auto lines = qel::Timeline::global().logLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "private storage: " + link.string() + " is a symbolic link; not followed");
        }
        if (c.after) {
            EXPECT_FALSE(fs::is_symlink(link));
            // The append case expects its own line alone: nothing of the link's target is carried
            // over into the new file.
            EXPECT_EQ(slurp(link.string()), c.after);
        }
    }
    fs::remove(root / "private" / "analytics.jsonl");
    fs::create_symlink(outside, root / "assets" / "linked.png");
    EXPECT_EQ(Files::readText(at("assets/linked.png")), "not yours");
}
