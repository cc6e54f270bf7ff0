// The GIF cache: download and decoding, the stored frame files and metadata, loading back from storage,
// duplicates, random choice and the errors of each path.

#include <algorithm>
#include <map>
#include <optional>

#include "promo/MyGifManager.h"
#include "tests/promo/PromoTest.h"

using namespace promotest;

namespace {

// Runs the GIF handler through whole sessions against scripted HTTP answers and a private storage
// folder, and checks the HTTP events, log lines, stored files and decoded frames that result. A
// typical test registers bodies with serveGif, takes a mark, builds the handler with a list of
// addresses, then steps the engine with runUntilLoaded until the collection holds the expected
// count. The mark has to come before the action under test, since the checks read only the events
// after it. Restart tests begin a new run over the same storage and build a second handler, so a
// GIF that appears without an HTTP get must have come from the files.
class GifCacheTest : public PromoTest {};

TEST_F(GifCacheTest, FirstRunStoresEveryCompositedFrameAndTheMetadata) {
    struct Case {
        const char* gif;
        const char* package;
        std::size_t frames;
        // Expected text of the metadata file, one value per line: name, ID, frame count, width,
        // height, then one delay per frame. For traffic_light that is ID 0, 4 frames, 60 by 105,
        // and delays of 3, 1, 3 and 1.
        const char* metadata;
    };
    const Case cases[] = {
        {"traffic_light", "com.maker.lights", 4, "com.maker.lights\n0\n4\n60\n105\n3\n1\n3\n1"},
        {"animation-speed", "com.maker.speed", 4, "com.maker.speed\n0\n4\n2\n2\n0.25\n0.5\n1\n2"},
        {"test-animation", "com.maker.anim", 10, "com.maker.anim\n0\n10\n17\n17\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1\n0.1"},
    };
    std::vector<std::string> urls;
    for (const Case& c : cases) urls.push_back(serveGif(c.gif, c.package));
    const auto from = mark();
    makeHandler(urls);
    ASSERT_TRUE(runUntilLoaded(3));
    // One download at a time, in list order.
    EXPECT_EQ(httpGets(since(from)), urls);
    EXPECT_EQ(countOf(logLines(since(from)), "get call from outer space"), 3u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.gif);
        EXPECT_EQ(qel::Files::readText(privateFile(std::string(c.package) + "_gif_.txt")), c.metadata);
        for (std::size_t i = 0; i < c.frames; ++i)
            EXPECT_TRUE(qel::test::sameImage(decodeFile(privateFile(c.package + std::string("_gif_") + std::to_string(i) + ".png")),
                                             referenceFrame(c.gif, i)))
                << "frame " << i;
        // Frame files are numbered from 0, so the index equal to the frame count must be free:
        // four frames end at _gif_3.png and _gif_4.png must not exist.
        EXPECT_FALSE(qel::Files::exists(privateFile(c.package + std::string("_gif_") + std::to_string(c.frames) + ".png")));
        const auto gif = MyGifHandler::instance->GetFromArray(c.package);
        ASSERT_TRUE(gif);
        // LoopCount carries the number of frames here, not a number of repeats.
        EXPECT_EQ(gif->LoopCount, static_cast<int>(c.frames));
        EXPECT_EQ(gif->ID, 0);
        ASSERT_EQ(gif->MyGif.size(), c.frames);
        EXPECT_EQ(gif->MyGif[0].texture->filterMode, qel::FilterMode::Point);
        EXPECT_EQ(gif->MyGif[0].texture->wrapMode, qel::WrapMode::Clamp);
    }
}

TEST_F(GifCacheTest, SecondRunWithoutNetworkLoadsEveryGifFromStorageAndShowsIt) {
    const std::string lights = serveGif("traffic_light", "com.maker.lights");
    const std::string anim = serveGif("test-animation", "com.maker.anim");
    makeHandler({lights, anim});
    ASSERT_TRUE(runUntilLoaded(2));

    // Memory starts empty again while the frame and metadata files stay, so the same list now has
    // to be answered from storage.
    newRunKeepingStorage();
    const auto from = mark();
    MyGifImage& widget = makeWidget();
    makeHandler({lights, anim});
    // The call must come before the first GIF is loaded: it returns nothing but leaves the widget
    // registered, which the last checks of this test rely on.
    EXPECT_FALSE(MyGifHandler::instance->GetRandomGif(&widget));  // nothing in memory yet: the widget waits
    ASSERT_TRUE(runUntilLoaded(2));
    const Events events = since(from);
    EXPECT_TRUE(httpGets(events).empty());
    EXPECT_EQ(countOf(logLines(events), "Gif loaded from storage: com.maker.lights"), 1u);
    EXPECT_EQ(countOf(logLines(events), "Gif loaded from storage: com.maker.anim"), 1u);

    const auto stored = MyGifHandler::instance->GetFromArray("com.maker.anim");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->MyGif.size(), 10u);
    EXPECT_EQ(stored->Width, 17);
    EXPECT_FLOAT_EQ(stored->MyGif[3].delay, 0.1f);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(qel::test::sameImage(*stored->MyGif[i].texture, referenceFrame("test-animation", i))) << i;
    // The widget that asked while the collection was empty shows one of them.
    ASSERT_TRUE(widget.MyGif);
    const auto* raw = widget.gameObject().getComponent<qel::RawImage>();
    ASSERT_TRUE(raw->texture);
    // Compares the texture itself rather than its pixels: the image component has to show the very
    // texture held by the GIF at the clock's current frame.
    EXPECT_EQ(raw->texture, widget.MyGif->MyGif[widget.currentFrame()].texture);
}

TEST_F(GifCacheTest, StorageLoadDecodesOneFrameFilePerRenderedFrame) {
    makeHandler({serveGif("test-animation", "com.maker.anim")});
    ASSERT_TRUE(runUntilLoaded(1));
    newRunKeepingStorage();
    makeHandler({kGifHost + "com.maker.anim.gif"});
    harness.frame();  // the loader starts the storage load
    ASSERT_TRUE(MyGifHandler::instance->IsLoadingAnyFromPersistance);
    int frames = 0;
    // The cap of 100 ends the loop if the flag never clears. The count of loaded GIFs below is
    // then the check that matters, because 100 frames would also satisfy the lower bound.
    while (MyGifHandler::instance->IsLoadingAnyFromPersistance && frames < 100) {
        harness.frame();
        ++frames;
    }
    // Ten frame files at one per rendered frame: one frame was already run before the loop, so at
    // least nine more must pass. A loader that decoded the whole set in one frame would fail here.
    EXPECT_GE(frames, 9);
    EXPECT_EQ(MyGifHandler::loadedCount(), 1u);
}

TEST_F(GifCacheTest, TwoAddressesWithOnePackageNameLoadTheFirstOnly) {
    const std::string first = serveGif("traffic_light", "com.maker.same");
    // Another host and folder but the same file name, and the package name comes from the file
    // name, so both addresses stand for one GIF.
    const std::string second = "https://mirror.example/other/com.maker.same.gif";
    // The body is deliberately a different animation, 17 pixels wide against 60 for traffic_light,
    // so the width checked at the end tells which address was loaded.
    harness.http().addBody(second, qel::test::readGifData("test-animation/test-animation.gif"), 0.3);
    const auto from = mark();
    makeHandler({first, second});
    ASSERT_TRUE(runUntilLoaded(1));
    // Two more seconds are ample for a wrongly started second download, whose latency is 0.3 s, to
    // show up in the events and the count.
    harness.runFor(2);
    EXPECT_EQ(httpGets(since(from)), std::vector<std::string>{first});
    EXPECT_EQ(MyGifHandler::loadedCount(), 1u);
    EXPECT_EQ(MyGifHandler::instance->GetFromArray("com.maker.same")->Width, 60);
}

TEST_F(GifCacheTest, GetRandomGifChoosesEachOfThreeEquallyAndNothingWhenEmpty) {
    MyGifHandler& h = makeHandler({});
    EXPECT_FALSE(h.GetRandomGif());
    MyGifImage& widget = makeWidget();
    EXPECT_FALSE(h.GetRandomGif(&widget));
    EXPECT_EQ(h.LastGifCalledForDisplay, &widget);

    for (const char* name : {"a", "b", "c"}) {
        auto g = std::make_shared<MyGifManager>();
        g->Name = name;
        // Entries go straight into the collection with only a name, since the draw is judged by
        // name alone; no frames, download or storage are involved.
        h.Gifs.allGifs.push_back(g);
    }
    std::map<std::string, int> seen;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) ++seen[h.GetRandomGif()->Name];
    ASSERT_EQ(seen.size(), 3u);
    // With 6000 draws each name is expected 2000 times, give or take 200. The standard deviation
    // is about 37, so a fair draw stays well inside the limit while a skewed one does not.
    for (const auto& [name, n] : seen) EXPECT_NEAR(n, draws / 3, draws / 30) << name;  // within 10 %
}

TEST_F(GifCacheTest, ExistAnswersFromMemoryThenFromStorage) {
    MyGifHandler& h = makeHandler({serveGif("animation-speed", "com.maker.speed")});
    EXPECT_FALSE(h.Exist("com.maker.speed"));
    ASSERT_TRUE(runUntilLoaded(1));
    EXPECT_TRUE(h.ExistInArray("com.maker.speed"));
    newRunKeepingStorage();
    // The empty list keeps the loader from bringing anything into memory, so the following answers
    // can be told apart: not in memory, but present in storage.
    MyGifHandler& again = makeHandler({});
    EXPECT_FALSE(again.ExistInArray("com.maker.speed"));
    EXPECT_TRUE(again.ExistInPersistantData("com.maker.speed"));
    EXPECT_TRUE(again.Exist("com.maker.speed"));
    // Asking whether a GIF exists must not load it; after the queries above, memory is still
    // empty.
    EXPECT_FALSE(again.GetFromArray("com.maker.speed"));
    // The synchronous load of the collection.
    const auto gif = again.Gifs.Get("com.maker.speed");
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->MyGif.size(), 4u);
    const auto from = mark();
    // The second call returns the same object and logs a single line, so the set is not read from
    // storage again.
    EXPECT_EQ(again.Gifs.Get("com.maker.speed"), gif);
    EXPECT_EQ(logLines(since(from)), std::vector<std::string>{"called"});
    EXPECT_FALSE(again.Gifs.Get("com.maker.none"));
}

TEST_F(GifCacheTest, DownloadErrorsAreLoggedAndTheLoaderGoesOn) {
    struct Case {
        const char* label;
        std::string url;
        std::string line;
    };
    harness.http().addError("https://cdn.example/gif/com.maker.gone.gif", "HTTP 404", 0.2);
    harness.http().addBody("https://cdn.example/gif/com.maker.text.gif", std::string_view("not a gif"), 0.2);
    // Each expected line is matched as a prefix, because the text after "File load error." can
    // depend on the platform, as for the missing asset file.
    const Case cases[] = {
        {"empty address", "", "URL is nothing."},
        {"failed request", "https://cdn.example/gif/com.maker.gone.gif", "File load error.\nHTTP 404"},
        {"not a GIF", "https://cdn.example/gif/com.maker.text.gif", "Gif texture get error."},
        {"asset file missing", "gif/com.maker.absent.gif", "File load error.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MyGifHandler& h = makeHandler({});
        const auto from = mark();
        // The routine is started directly, without the loader, so the busy flag is raised by hand.
        // Each failing path has to lower it again, which is checked below.
        h.IsLoadingAnyFromOuterSpace = true;
        h.startRoutine(h.GetFromOuterSpace(c.url));
        harness.runFor(1);
        const auto lines = logLines(since(from));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(c.line); }));
        EXPECT_FALSE(h.IsLoadingAnyFromOuterSpace);
        EXPECT_TRUE(h.IsEmpty());
        harness.engine().destroy(h.gameObject());
        harness.frame();
    }
    // In the loader a failure skips that GIF only.
    const std::string good = serveGif("traffic_light", "com.maker.lights");
    // The failing address comes first, so the second GIF can arrive only if the loader moves on
    // after the error.
    makeHandler({"https://cdn.example/gif/com.maker.gone.gif", good});
    ASSERT_TRUE(runUntilLoaded(1));
    EXPECT_TRUE(MyGifHandler::instance->ExistInArray("com.maker.lights"));
}

TEST_F(GifCacheTest, AnAddressThatIsNoWebAddressNamesAFileOfTheAssetFolder) {
    const std::filesystem::path assets = std::filesystem::path(harness.privateRoot()) / "assets";
    std::filesystem::create_directories(assets / "gif");
    std::filesystem::copy_file(std::string(QEL_TESTDATA_DIR) + "/gif/traffic_light/traffic_light.gif",
                               assets / "gif" / "com.maker.local.gif");
    const std::string previous = qel::Files::assetRoot();
    qel::Files::setAssetRoot(assets.string());
    harness.http().setServeFiles(true);
    // Neither address has a web scheme. The second climbs out of the asset folder with "..", and
    // the count of one after a further second requires that it adds nothing.
    makeHandler({"gif/com.maker.local.gif", "../outside/com.maker.escape.gif"});
    EXPECT_TRUE(runUntilLoaded(1));
    harness.runFor(1);
    // The asset root is shared by the whole process, so it is put back before the remaining
    // checks. For the same reason the load above uses EXPECT: an ASSERT would return early and
    // leave the changed root to later tests.
    qel::Files::setAssetRoot(previous);
    EXPECT_EQ(MyGifHandler::loadedCount(), 1u);
    EXPECT_TRUE(MyGifHandler::instance->ExistInArray("com.maker.local"));
    EXPECT_TRUE(qel::Files::exists(privateFile("com.maker.local_gif_3.png")));
}

// A stored set that is incomplete (a kill or a full disk while its frames were written leaves frames
// without their metadata, which is written last) or damaged is not loaded: it is removed and the GIF is
// fetched again, and the storage slot is freed for the next GIF.
TEST_F(GifCacheTest, AnIncompleteOrDamagedStoredSetIsRemovedAndFetchedAgain) {
    const std::string bad = serveGif("traffic_light", "com.maker.bad");
    const std::string good = serveGif("animation-speed", "com.maker.good");
    makeHandler({good, bad});
    ASSERT_TRUE(runUntilLoaded(2));
    const std::string metadata = privateFile("com.maker.bad_gif_.txt");
    auto frame = [this](int i) { return privateFile("com.maker.bad_gif_" + std::to_string(i) + ".png"); };
    // Serves twice: as the valid text that some cases reuse while damaging a frame, and as the
    // text that has to be in storage again after every case.
    const std::string intact = *qel::Files::readText(metadata);
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(*qel::Files::readBytes(frame(i)));

    struct Case {
        const char* label;
        std::optional<std::string> text;  // nothing: no metadata file
        int dropFrom = 4;                 // frame files from this one on are missing
        int noiseAt = -1;                 // this frame file holds bytes that are no PNG
        int linkAt = -1;                  // this frame file is a link to a picture outside the storage
        int padAt = -1;                   // this frame file is its picture padded past 16 MiB
    };
    // What the parser reads is whole; the lines after the claimed delays are never read, so only the
    // size check refuses this one.
    std::string padded = intact;
    while (padded.size() <= (64u << 10)) padded += "\n0.1";
    // A case names fields only up to the one it needs and the rest keep their defaults. The entry
    // ending in 4, -1, -1, 3 keeps all four files, uses no noise and no link, and pads frame 3.
    const Case cases[] = {
        {"frames without metadata (interrupted at the end)", std::nullopt},
        {"two frames without metadata (interrupted mid-way)", std::nullopt, 2},
        {"lacks the height line", "com.maker.bad\n0\n4\n60"},
        {"empty", ""},
        {"non-number width", "com.maker.bad\n0\n4\nwide\n105\n3\n1\n3\n1"},
        {"number with trailing text", "com.maker.bad\n0\n4 frames\n60\n105\n3\n1\n3\n1"},
        {"non-number delay", "com.maker.bad\n0\n4\n60\n105\n3\nslow\n3\n1"},
        {"lacks a delay line", "com.maker.bad\n0\n4\n60\n105\n3\n1\n3"},
        {"negative frame count", "com.maker.bad\n0\n-4\n60\n105\n3\n1\n3\n1"},
        {"absurd frame count", "com.maker.bad\n0\n2147483647\n60\n105\n3\n1\n3\n1"},
        {"count beyond int", "com.maker.bad\n0\n99999999999999999999\n60\n105\n3\n1\n3\n1"},
        {"more frames than frame files", intact, 3},
        {"a frame that is no picture", intact, 4, 2},
        {"a frame that links to a picture outside", intact, 4, -1, 1},
        {"metadata larger than 64 KiB", padded},
        {"a frame larger than a download can be", intact, 4, -1, -1, 3},
        {"size that is not the frames'", "com.maker.bad\n0\n4\n61\n105\n3\n1\n3\n1"},
        {"names another GIF", "com.maker.other\n0\n4\n60\n105\n3\n1\n3\n1"},
        {"names a sub-folder", "x/com.maker.bad\n0\n4\n60\n105\n3\n1\n3\n1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removed first so that a case without text really has no metadata file, whatever the
        // previous case left.
        qel::Files::remove(metadata);
        if (c.text) {
            ASSERT_TRUE(qel::Files::writeText(metadata, *c.text));
        }
        for (int i = 0; i < 4; ++i) {
            const auto bytes = i == c.noiseAt ? std::vector<std::uint8_t>(900, 0x5a) : frames[static_cast<std::size_t>(i)];
            // Files from dropFrom on are removed and the others rewritten: with 2, frames 0 and 1
            // stay and 2 and 3 go. The removal must succeed, so it counts on the previous case
            // having restored the full set.
            ASSERT_TRUE(i >= c.dropFrom ? qel::Files::remove(frame(i)) : qel::Files::writeBytes(frame(i), bytes));
            // Growing the file appends zero bytes behind the valid picture, up to 16777217 bytes,
            // one more than 16 MiB.
            if (i == c.padAt) std::filesystem::resize_file(frame(i), (16u << 20) + 1);
            if (i == c.linkAt) {
                // The regular file has to go first, because a link cannot be created at an
                // existing path.
                std::filesystem::remove(frame(i));
                std::filesystem::create_symlink(std::string(QEL_TESTDATA_DIR) + "/gif/traffic_light/frame_1.png", frame(i));
            }
        }
        {
            // The synchronous load of the collection refuses it.
            MyGifs probe;
            // A separate collection has nothing in memory, so its answer depends on the files
            // alone.
            EXPECT_FALSE(probe.Get("com.maker.bad"));
        }
        newRunServing();
        serveGif("traffic_light", "com.maker.bad");
        serveGif("animation-speed", "com.maker.good");
        const auto from = mark();
        // The damaged GIF is listed first: if its failed load kept the storage slot, the intact
        // GIF behind it would never load.
        makeHandler({bad, good});
        ASSERT_TRUE(runUntilLoaded(2, 3));
        EXPECT_TRUE(MyGifHandler::instance->ExistInArray("com.maker.good"));
        EXPECT_FALSE(MyGifHandler::instance->IsLoadingAnyFromPersistance);
        // One get, for the damaged GIF only, also shows that the intact one came from storage.
        EXPECT_EQ(httpGets(since(from)), std::vector<std::string>{bad});
        // Stored again in full, and nothing under a name the file gave.
        EXPECT_EQ(qel::Files::readText(metadata), intact);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(qel::test::sameImage(decodeFile(frame(i)), referenceFrame("traffic_light", static_cast<std::size_t>(i)))) << i;
        EXPECT_FALSE(qel::Files::exists(privateFile("com.maker.other_gif_0.png")));
        EXPECT_FALSE(std::filesystem::exists(privateFile("x")));
    }
    // What was stored again loads from storage.
    newRunKeepingStorage();
    makeHandler({bad});
    const auto from = mark();
    EXPECT_TRUE(runUntilLoaded(1, 2));
    EXPECT_TRUE(httpGets(since(from)).empty());
}

TEST_F(GifCacheTest, StoredFilesAreNeverRewritten) {
    const std::string url = serveGif("traffic_light", "com.maker.lights");
    makeHandler({url});
    ASSERT_TRUE(runUntilLoaded(1));
    const std::string metadata = privateFile("com.maker.lights_gif_.txt");
    const auto before = qel::Files::readText(metadata);
    // Creating the same GIF again (another decode of it) writes nothing.
    auto frames = MyGifHandler::instance->GetFromArray("com.maker.lights")->MyGif;
    auto blank = std::make_shared<qel::Texture>(60, 105);
    // The frame list is a copy, so the cached GIF keeps its texture. The blank picture makes any
    // rewrite of frame 0 visible in the comparison below.
    frames[0].texture = blank;
    MyGifHandler::instance->Gifs.AddGif("com.maker.lights", 0, frames, 4, 60, 105);
    EXPECT_EQ(qel::Files::readText(metadata), before);
    EXPECT_TRUE(qel::test::sameImage(decodeFile(privateFile("com.maker.lights_gif_0.png")), referenceFrame("traffic_light", 0)));
}

TEST(GifMetadataTest, DelaysAreTheShortestTextThatReadsBackAsTheSameFloat) {
    // 655.35 s is the longest delay a GIF can state, 65535 hundredths of a second; a third has no
    // exact decimal form.
    for (const float d : {0.1f, 0.07f, 0.25f, 1.0f, 3.0f, 0.0f, 1.0f / 3.0f, 655.35f, 1e-5f}) {
        const std::string text = MyGifManager::delayText(d);
        EXPECT_EQ(MyGifManager::parseDelay(text), d) << text;
    }
    EXPECT_EQ(MyGifManager::delayText(0.07f), "0.07");
    EXPECT_EQ(MyGifManager::delayText(3.0f), "3");
    // Eight digits are needed: 0.3333333 lies about 4.3e-8 below this float, more than half the
    // spacing of 3e-8 between neighbours, and would read back as a different one.
    EXPECT_EQ(MyGifManager::delayText(1.0f / 3.0f), "0.33333334");
}

}  // namespace
