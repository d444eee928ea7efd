/*
 * Checks how an argument list becomes launch options or an error text. Good input must leave the
 * error empty and fill the options, while bad input must produce a message that names the
 * offending flag or states the accepted range. The local time parser is also called directly,
 * because the flag for the current time depends on calendar rules such as leap years.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/cli/CommandLine.hpp"

using namespace eng;

TEST(CommandLine, EveryFlagLandsInTheOptions) {
    // Values are given both as a separate argument and, for --script, joined with an equals sign,
    // so the two spellings are covered in one call.
    const auto r = parseCommandLine({"--data-dir", "/tmp/g", "--screen", "1136x640", "--model", "iPhone5,2",
                                     "--platform", "iPhone OS", "--locale", "ja_JP", "--seed", "42", "--now",
                                     "2014-03-01T12:30", "--headless", "--script=run.txt"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.dataDir, "/tmp/g");
    EXPECT_EQ(r.options.screenWidth, 1136);
    EXPECT_EQ(r.options.screenHeight, 640);
    EXPECT_EQ(r.options.model, "iPhone5,2");
    EXPECT_EQ(r.options.platform, "iPhone OS");
    EXPECT_EQ(r.options.locale, "ja_JP");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scriptPath, "run.txt");
    EXPECT_FALSE(r.options.autoplayDays);
    ASSERT_TRUE(r.options.nowEpochSeconds);
    // Local time: read back through the local calendar.
    std::time_t t = static_cast<std::time_t>(*r.options.nowEpochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // std::tm counts years from 1900 and months from 0, so 2014 reads as 114 and March as 2. Going
    // through localtime_r keeps the result independent of the machine's time zone.
    EXPECT_EQ(tm.tm_year, 114);
    EXPECT_EQ(tm.tm_mon, 2);
    EXPECT_EQ(tm.tm_mday, 1);
    EXPECT_EQ(tm.tm_hour, 12);
    EXPECT_EQ(tm.tm_min, 30);
    EXPECT_EQ(tm.tm_sec, 0);
}

TEST(CommandLine, BadInputIsExplained) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Several rows have the right shape but an impossible value, such as 30 February or hour 24.
    // In the row with --data-dir followed by --headless, the second flag must not be swallowed as
    // the directory name.
    const Case cases[] = {
        {{"--screen", "0x640"}, "--screen"},
        {{"--screen", "1136"}, "--screen"},
        {{"--screen", "-5x3"}, "--screen"},
        {{"--screen", "12x"}, "--screen"},
        {{"--screen", "16384x16384"}, "1 to 8192"}, // refused, not quietly drawn smaller
        {{"--screen", "8193x640"}, "--screen"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--now", "2014-02-30T10:00"}, "--now"},
        {{"--now", "2014-03-01 10:00"}, "--now"},
        {{"--now", "2014-03-01T24:00"}, "--now"},
        {{"--now", "2014-13-01T10:00"}, "--now"},
        {{"--locale", "english!"}, "--locale"},
        {{"--script"}, "--script needs a value"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"--model="}, "--model needs a value"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"play"}, "unexpected argument play"},
        {{"--headless=yes"}, "--headless"},
        {{"--autoplay", "0"}, "--autoplay wants a number of days"},
        {{"--autoplay", "100001"}, "1 to 100000"},
        {{"--autoplay", "ten"}, "--autoplay"},
        {{"--autoplay-report", "r.jsonl"}, "--autoplay-report goes with --autoplay"},
        {{"--autoplay-chart=c.png"}, "--autoplay-chart goes with --autoplay"},
        {{"--autoplay", "3", "--script", "run.txt"}, "cannot go together"},
    };
    // Only a fragment of the message is compared, so the wording may change around it. Input that
    // is wrongly accepted fails too, because an empty error contains none of the fragments.
    for (const auto& c : cases) {
        const auto r = parseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << " -> '" << r.error << "'";
    }
    EXPECT_EQ(parseCommandLine({"--screen", "8192x8192"}).error, ""); // the largest that is drawn
}

TEST(CommandLine, AutoplayTakesItsDaysAndItsFiles) {
    const auto r =
        parseCommandLine({"--autoplay", "30", "--autoplay-report=days.jsonl", "--autoplay-chart", "c.png"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.autoplayDays, 30);
    EXPECT_EQ(r.options.autoplayReport, "days.jsonl");
    EXPECT_EQ(r.options.autoplayChart, "c.png");
}

TEST(CommandLine, SecondsAreOptionalAndChecked) {
    const auto a = parseLocalTime("2020-02-29T23:59:30");
    const auto b = parseLocalTime("2020-02-29T23:59");
    // Both results must exist before they are dereferenced. Comparing their difference, 30
    // seconds, avoids any dependence on the time zone.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a - *b, 30);
    EXPECT_FALSE(parseLocalTime("2019-02-29T10:00")); // not a leap year
    EXPECT_FALSE(parseLocalTime("2020-02-29T10:00:60"));
}
