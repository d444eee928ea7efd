/*
 * Feeds short script texts to parseScript and checks what comes back. A good script yields
 * commands in source order, with the op, line number and arguments filled in; a bad one yields an
 * error that starts with the line number, and an empty command list. The cases share no state and
 * need no engine, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/cli/Script.hpp"

using namespace eng;

TEST(Script, ParsesEveryCommandWithCommentsAndBlankLines) {
    const auto r = parseScript("# warm up\n"
                               "wait 1000\n"
                               "\n"
                               "tap 240 160   # the play button\n"
                               "drag 10 20 30.5 40\n"
                               "drag 0 0 100 0 500\r\n"
                               "key back\n"
                               "event suspend\n"
                               "event resume\n"
                               "shot out/menu.png\n"
                               "quit\n");
    // Stops the test here on failure, since the indexing below would run past the end of an empty
    // list.
    ASSERT_TRUE(r.ok()) << r.error;
    // Eleven lines give nine commands: the comment line and the blank one produce none.
    ASSERT_EQ(r.commands.size(), 9u);
    EXPECT_EQ(r.commands[0].op, ScriptOp::Wait);
    EXPECT_EQ(r.commands[0].ms, 1000);
    EXPECT_EQ(r.commands[1].op, ScriptOp::Tap);
    EXPECT_EQ(r.commands[1].line, 4);
    EXPECT_FLOAT_EQ(r.commands[1].x1, 240);
    EXPECT_EQ(r.commands[2].ms, 300); // default drag time
    EXPECT_FLOAT_EQ(r.commands[2].x2, 30.5f);
    // This line ends in CR LF, so the last number must parse without the carriage return.
    EXPECT_EQ(r.commands[3].ms, 500);
    EXPECT_EQ(r.commands[4].op, ScriptOp::KeyBack);
    EXPECT_EQ(r.commands[5].event, SystemEventType::Suspend);
    EXPECT_EQ(r.commands[6].event, SystemEventType::Resume);
    EXPECT_EQ(r.commands[7].file, "out/menu.png");
    EXPECT_EQ(r.commands[8].op, ScriptOp::Quit);
}

TEST(Script, BadLineIsReportedWithItsNumberAndNothingRuns) {
    struct Case {
        const char* script;
        const char* prefix;
    };
    // Argument counts are exact: tap takes two numbers, so one or three fail, and drag takes four
    // or five, so three or six fail. A number must fill its whole word, which rules out "10ms",
    // and command names are case-sensitive.
    const Case cases[] = {
        {"wait 10\njump 3\n", "line 2: unknown command 'jump'"},
        {"wait\n", "line 1: wait"},
        {"wait -5\n", "line 1: wait"},
        {"wait 10ms\n", "line 1: wait"},
        {"tap 1\n", "line 1: tap"},
        {"tap 1 2 3\n", "line 1: tap"},
        {"tap x 2\n", "line 1: tap"},
        {"# c\n\ndrag 1 2 3\n", "line 3: drag"},
        {"drag 1 2 3 4 5 6\n", "line 1: drag"},
        {"key home\n", "line 1: key"},
        {"event pause\n", "line 1: event"},
        {"shot\n", "line 1: shot"},
        {"shot picture.jpg\n", "line 1: shot"},
        {"quit now\n", "line 1: quit"},
        {"wait 1\nwait 2\nWAIT 3\n", "line 3: unknown command 'WAIT'"},
        // Durations past an hour would never end (a frame no longer changes 1e20 ms), and
        // coordinates far off any screen do not fit the touch.
        {"wait 1e20\n", "line 1: wait"},
        {"wait 3600001\n", "line 1: wait"},
        {"drag 0 0 10 10 1e18\n", "line 1: drag"},
        {"tap 1e300 5\n", "line 1: tap"},
        {"drag 0 0 -2e6 1 10\n", "line 1: drag"},
        {"text\n", "line 1: text"},
        {"wait 1\ntext \xff\xfe\n", "line 2: text"}, // not UTF-8
        {"texts 123\n", "line 1: unknown command 'texts'"},
    };
    for (const auto& c : cases) {
        const auto r = parseScript(c.script);
        EXPECT_FALSE(r.ok()) << c.script;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test and the rest of the message may vary.
        EXPECT_EQ(r.error.rfind(c.prefix, 0), 0u) << c.script << " -> " << r.error;
        // Valid lines before the bad one are dropped too: "wait 10" does not survive the failing
        // "jump 3".
        EXPECT_TRUE(r.commands.empty()) << c.script;
    }
}

TEST(Script, DurationsUpToAnHourAreFine) {
    // The limit is inclusive: 60 x 60 x 1000 = 3600000 ms passes, while one more is refused above.
    const auto r = parseScript("wait 3600000\ndrag 0 0 1 1 3600000\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commands[0].ms, 3600000);
}

TEST(Script, ControlBytesOfABadLineAreEscapedInTheMessage) {
    const auto r = parseScript(std::string("fly\x1b]0;owned\x07\x9b\r \xc2\x85 \xe6\x97\xa5 1\n"));
    ASSERT_FALSE(r.ok());
    // The quoted word ends at the carriage return, so nothing after it appears. The doubled
    // backslashes mean the message holds a visible \x1b instead of the raw byte.
    EXPECT_EQ(r.error, "line 1: unknown command 'fly\\x1b]0;owned\\x07\\x9b'");
    // Whole UTF-8 characters stay readable; C1 controls and stray bytes do not pass.
    EXPECT_EQ(escapeControls("caf\xc3\xa9 \xe6\x97\xa5 \xc2\x85 \xff"),
              "caf\xc3\xa9 \xe6\x97\xa5 \\xc2\\x85 \\xff");
}

TEST(Script, TextTypesTheRestOfTheLineAsItStands) {
    struct Case {
        const char* line;
        const char* typed;
    };
    // In the third case the blanks before the command are skipped, and of the three after it one
    // goes and two stay.
    const Case cases[] = {
        {"text 1234567\n", "1234567"},
        {"text Managed a burger bar! #Grubbly #Games\n",
         "Managed a burger bar! #Grubbly #Games"},                 // not a comment
        {"  text   two  blanks kept \r\n", "  two  blanks kept "}, // one separator eaten, CR dropped
        {"text \xe3\x83\x90\xe3\x83\xbc\xe3\x82\xac\xe3\x83\xbc\n",
         "\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xac\xe3\x83\xbc"},
    };
    for (const auto& c : cases) {
        const auto r = parseScript(std::string("wait 1\n") + c.line);
        ASSERT_TRUE(r.ok()) << c.line << " -> " << r.error;
        ASSERT_EQ(r.commands.size(), 2u);
        EXPECT_EQ(r.commands[1].op, ScriptOp::Text);
        EXPECT_EQ(r.commands[1].line, 2);
        EXPECT_EQ(r.commands[1].text, c.typed);
    }
}

TEST(Script, LeadingByteOrderMarkIsSkipped) {
    const auto r = parseScript("\xEF\xBB\xBFwait 5\ntap 1 2\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].op, ScriptOp::Wait);
    // The mark adds no line of its own.
    EXPECT_EQ(r.commands[0].line, 1);
    // Only at the very start: one inside the script is still a bad line.
    EXPECT_FALSE(parseScript("wait 5\n\xEF\xBB\xBFwait 5\n").ok());
}
