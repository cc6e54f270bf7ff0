#include <gtest/gtest.h>

#include "app/GameOptions.h"

using app::parseGameOptions;

TEST(GameOptions, ParsesTheHeadlessFlags) {
    auto out = parseGameOptions({"--headless", "--seconds", "5", "--fps", "30", "--timeline", "t.jsonl", "--seed", "9"});
    ASSERT_TRUE(out.options);
    EXPECT_TRUE(out.options->headless);
    EXPECT_EQ(out.options->seconds, 5);
    EXPECT_EQ(out.options->fps, 30);
    EXPECT_EQ(out.options->timelinePath, "t.jsonl");
    EXPECT_EQ(out.options->seed, 9u);
}

TEST(GameOptions, BadArgumentsGiveOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--fps", "0"}, {"--fps", "x"}, {"--seconds", "-1"}, {"--nope"}, {"stray"}, {"--timeline"}};
    for (const auto& args : bad) {
        auto out = parseGameOptions(args);
        EXPECT_FALSE(out.options) << args[0];
        EXPECT_EQ(out.exitCode, 2) << args[0];
        EXPECT_EQ(out.message.find('\n'), std::string::npos) << out.message;
    }
}

TEST(GameOptions, HelpExitsCleanly) {
    auto out = parseGameOptions({"--help"});
    EXPECT_FALSE(out.options);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_NE(out.message.find("--headless"), std::string::npos);
}
