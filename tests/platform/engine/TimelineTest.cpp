/*
 * Checks that a recorded integer matches a query by its text and that log lines are extracted.
 */
#include <gtest/gtest.h>

#include "platform/engine/Timeline.h"

TEST(Timeline, RecordsAndQueries) {
    qel::Timeline tl;
    tl.record("log", {{"text", "hello"}});
    tl.record("scene", {{"op", "load"}, {"index", 1}, {"name", "Splash"}});
    EXPECT_EQ(tl.count("scene", {{"index", "1"}}), 1u);
    EXPECT_EQ(tl.logLines(), std::vector<std::string>{"hello"});
}
