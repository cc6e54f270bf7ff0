/*
 * Runs the timeline writer against real files: engine events made while a writer exists become
 * JSON lines, which are read back and parsed. Writers are ended in two ways, by leaving scope or
 * by finish(), which returns the error text or nullopt. The failure cases use a missing directory
 * and /dev/full, a Linux device that refuses every write for lack of space.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/TimelineWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/Timeline.h"
#include "tests/support/EngineHarness.h"

TEST(TimelineWriter, WritesOneJsonObjectPerLineWithTheClock) {
    qeltest::EngineHarness h(10);
    // The process id keeps test processes running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("qel-timeline-test-" + std::to_string(::getpid()) + ".jsonl");
    {
        // The inner block destroys the writer before the file is read, since finish() is not
        // called here.
        app::TimelineWriter writer(path.string());
        h.frame();
        qel::Log::write("line with \"quotes\"\nand a break");
        h.engine().scenes().registerScene(0, "Boot", [] {});
        h.engine().scenes().loadScene(0);
        EXPECT_NE(writer.summary().find("load Boot (0)"), std::string::npos);
    }
    std::ifstream in(path);
    std::string line;
    std::vector<nlohmann::json> rows;
    while (std::getline(in, line)) rows.push_back(nlohmann::json::parse(line));
    // One log line and one scene load; registering the scene adds no row. A raw line break in the
    // text would split its row and make parse throw.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["kind"], "log");
    EXPECT_EQ(rows[0]["frame"], 1);
    EXPECT_EQ(rows[0]["text"], "line with \"quotes\"\nand a break");
    EXPECT_TRUE(rows[1].contains("rt"));
    EXPECT_EQ(rows[1]["op"], "load");
    std::filesystem::remove(path);
}

TEST(TimelineWriter, AnUnwritablePathIsAClearError) {
    EXPECT_THROW(app::TimelineWriter("/nonexistent-dir/x/t.jsonl"), std::runtime_error);
}

TEST(TimelineWriter, AFailedWriteOrCloseIsReportedOnceWithThePath) {
    qeltest::EngineHarness h;
    {
        // Fewer bytes than the stream buffer: the failure shows only when the file is closed.
        app::TimelineWriter writer("/dev/full");
        qel::Log::write("one line");
        const auto error = writer.finish();
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, "cannot write the timeline to '/dev/full': No space left on device");
        EXPECT_EQ(writer.finish(), error) << "finishing again keeps the first error";
    }
    {
        // More than the buffer: fwrite itself fails mid-run; later events are not written.
        app::TimelineWriter writer("/dev/full");
        // 2000 lines of 100 characters give at least 200,000 bytes.
        for (int i = 0; i < 2000; ++i) qel::Log::write(std::string(100, 'x'));
        EXPECT_TRUE(writer.finish());
    }
    const auto path = std::filesystem::temp_directory_path() / ("qel-timeline-finish-" + std::to_string(::getpid()) + ".jsonl");
    app::TimelineWriter complete(path.string());
    qel::Log::write("kept");
    EXPECT_EQ(complete.finish(), std::nullopt);
    // The writer is still alive here, so finish() alone must have flushed "kept" and stopped the
    // recording.
    qel::Log::write("after finish");
    std::ifstream in(path);
    std::string all{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(all.find("\"kept\""), std::string::npos);
    EXPECT_EQ(all.find("after finish"), std::string::npos);
    std::filesystem::remove(path);
}
