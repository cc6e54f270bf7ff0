// The engine's log: every line reaches the timeline in the same shape; only lines at or above the echo
// level reach standard error.

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <sstream>

#include "platform/engine/Log.h"
#include "tests/support/EngineHarness.h"

using qel::Log::Level;

TEST(Log, EchoesLinesAtOrAboveItsLevelAndRecordsEveryLine) {
    qeltest::EngineHarness h;
    struct Case {
        std::optional<Level> echo;
        const char* stderrText;
    };
    const Case cases[] = {
        {std::nullopt, ""},
        {Level::Debug, "debug\nwarning\nerror\n"},
        {Level::Warning, "warning\nerror\n"},
        {Level::Error, "error\n"},
    };
    for (const Case& c : cases) {
        // Starts the case with an empty timeline, so the three events counted below belong to it
        // alone. Clearing goes through the global and reading through the harness, which works
        // because both reach the same timeline.
        qel::Timeline::global().clear();
        std::ostringstream captured;
        std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
        qel::Log::setEchoLevel(c.echo);
        qel::Log::write("debug");
        qel::Log::warning("warning");
        qel::Log::error("error");
        qel::Log::setEchoLevel(std::nullopt);
        // Put back before the checks, because a failed ASSERT leaves the function at once, and
        // captured dies with the loop body. Otherwise cerr would be left pointing at a destroyed
        // buffer.
        std::cerr.rdbuf(old);

        EXPECT_EQ(captured.str(), c.stderrText);
        const auto& events = h.timeline().events();
        ASSERT_EQ(events.size(), 3u);
        const char* texts[] = {"debug", "warning", "error"};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(events[i].kind, "log");
            ASSERT_EQ(events[i].fields.size(), 1u) << "a level would change every timeline";
            EXPECT_EQ(events[i].str("text"), texts[i]);
        }
    }
}
