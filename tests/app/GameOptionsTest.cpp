/*
 * Hands argument lists straight to parseGameOptions, without starting a process, and checks the
 * outcome it returns. An outcome that holds options lets a run start. One without them says
 * through exitCode and message how the program ends: 2 with a one-line message for a bad argument,
 * 0 for --help. Each test parses afresh, so none depends on another.
 */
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
    // Numbers come as zero, negative, unreadable and not finite, since one check does not catch
    // them all: NaN compares false with any bound, so a test for seconds below 0 alone would let
    // it pass.
    const std::vector<std::vector<std::string>> bad = {
        {"--fps", "0"}, {"--fps", "x"}, {"--seconds", "-1"}, {"--seconds", "nan"}, {"--seconds", "-nan"},
        {"--seconds", "inf"}, {"--nope"}, {"stray"}, {"--timeline"}, {"--log-level", "loud"}, {"--log-level"},
        {"--screenshot-at", "1"}, {"--screenshot-at", "x", "a.png"}, {"--screenshot-at", "-1", "a.png"},
        {"--screenshot-at", "nan", "a.png"}, {"--screenshot-at", "1", ""}, {"--screen", "720"}, {"--screen", "720x"},
        {"--screen", "720x1280x"}, {"--screen", "10x10"}, {"--screen", "720X1280"},
        // A preview needs its server's test authority, and the authority a preview.
        {"--preview", "https://127.0.0.1:8443"}, {"--preview-ca", "ca.pem"}};
    for (const auto& args : bad) {
        auto out = parseGameOptions(args);
        EXPECT_FALSE(out.options) << args[0] << " " << args.back();
        EXPECT_EQ(out.exitCode, 2) << args[0] << " " << args.back();
        // No line break at all, not even at the end.
        EXPECT_EQ(out.message.find('\n'), std::string::npos) << out.message;
    }
}

TEST(GameOptions, ScreenshotsAreRepeatablePairsOfSecondsAndFile) {
    auto out = parseGameOptions({"--screenshot-at", "2.5", "b.png", "--headless", "--screenshot-at", "1", "a.png"});
    ASSERT_TRUE(out.options) << out.message;
    // Pairs keep the order of the command line, not of time: 2.5 stays ahead of 1.
    const std::vector<std::pair<double, std::string>> want{{2.5, "b.png"}, {1, "a.png"}};
    EXPECT_EQ(out.options->screenshots, want);
}

TEST(GameOptions, AHeadlessScreenIsWidthByHeight) {
    auto out = parseGameOptions({"--headless", "--screen", "720x1280"});
    ASSERT_TRUE(out.options);
    EXPECT_EQ(out.options->screenWidth, 720);
    EXPECT_EQ(out.options->screenHeight, 1280);
    // Without --screen the width is 1280, so the 720 above came from the flag.
    EXPECT_EQ(parseGameOptions({"--headless"}).options->screenWidth, 1280);
}

TEST(GameOptions, HelpExitsCleanly) {
    auto out = parseGameOptions({"--help"});
    EXPECT_FALSE(out.options);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_NE(out.message.find("--headless"), std::string::npos);
}

TEST(GameOptions, LogLevelDefaultsToProblemsOnly) {
    using qel::Log::Level;
    // For "off" the empty level is a proper result, meaning no level, and not a failed parse.
    const std::pair<std::vector<std::string>, std::optional<Level>> cases[] = {
        {{}, Level::Warning},
        {{"--log-level", "debug"}, Level::Debug},
        {{"--log-level", "warning"}, Level::Warning},
        {{"--log-level", "error"}, Level::Error},
        {{"--log-level", "off"}, std::nullopt},
    };
    for (const auto& [args, level] : cases) {
        auto out = parseGameOptions(args);
        ASSERT_TRUE(out.options) << out.message;
        EXPECT_EQ(out.options->logLevel, level) << (args.empty() ? "default" : args.back());
    }
}
