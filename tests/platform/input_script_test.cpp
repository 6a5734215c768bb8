/*
 * Checks the text format of input scripts in both directions: parsing into sections of events, and
 * writing events, key names and typed characters back as script text. A parse returns either an
 * error that names its line or the sections, so the tests look at the error before reaching into
 * the events. The round trips matter because a recording must be readable as a script again.
 */
#include "platform/input_script.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text_helpers.h"

namespace {

TEST(InputScript, ReadsTimedAndUntimedEventsWithTheirEscapes) {
    ScriptParse s = parseInputScript(
        "# a comment\n"
        "@12 press Right\n"
        "@40 release right\n"
        "@100 type P\n"
        "line GRAB A MOP!\n"
        "type 66\\n\n"
        "type a\\\\b\\e \n"
        "@0 press 16\r\n");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.sections.size(), 1u);
    const auto& e = s.sections[0].events;
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].kind, InputKind::PRESS);
    EXPECT_EQ(e[0].frame, 12);
    EXPECT_EQ(e[0].scanCode, 77);
    EXPECT_EQ(e[1].kind, InputKind::RELEASE);
    EXPECT_EQ(e[1].scanCode, 77);
    EXPECT_EQ(e[2].text, "P");
    EXPECT_EQ(e[2].frame, 100);
    EXPECT_EQ(e[3].kind, InputKind::LINE);
    // An event without a frame number is marked by frame -1, which sets it apart from a real "@0".
    EXPECT_EQ(e[3].frame, -1);
    // "line" adds the Enter itself, while "type" sends one only where the text has \n; both arrive
    // as a carriage return.
    EXPECT_EQ(e[3].text, "GRAB A MOP!\r");
    EXPECT_EQ(e[4].text, "66\r");
    EXPECT_EQ(e[5].text, "a\\b\x1b ");  // the rest of the line, trailing space included
    EXPECT_EQ(e[6].scanCode, 16);
    EXPECT_EQ(e[6].frame, 0);
    // Lines count from 1 and comments count too, so the eighth line keeps its number although it
    // is only the seventh event. It also shows that a key may be given by its scan code and that a
    // carriage return at the line's end is dropped.
    EXPECT_EQ(e[6].lineNumber, 8);
}

TEST(InputScript, SectionsFollowTheChain) {
    ScriptParse s = parseInputScript("# first\n== intro\n@5 type P\n== engine\nline ME\n== intro\n");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.sections.size(), 3u);
    EXPECT_EQ(s.sections[0].program, "intro");
    EXPECT_EQ(s.sections[1].program, "engine");
    EXPECT_EQ(s.sections[1].events.at(0).text, "ME\r");
    EXPECT_TRUE(s.sections[2].events.empty());
    // Programs are counted from 1 along the chain, so 2 gives sections[1]. Past the last section
    // the result is null rather than the last one again.
    EXPECT_EQ(scriptSectionFor(s, 2), &s.sections[1]);
    EXPECT_EQ(scriptSectionFor(s, 4), nullptr);
}

TEST(InputScript, MalformedLinesAreNamedByNumber) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"press Right\n", "line 1: press needs a frame (@N)"},
        {"\n\n@3 press Hyper\n", "line 3: unknown key \"Hyper\""},
        {"@x type a\n", "line 1: bad frame number \"x\""},
        {"@-2 type a\n", "line 1: bad frame number \"-2\""},
        {"@99999999999 type a\n", "line 1: bad frame number \"99999999999\""},
        {"@7\n", "line 1: an event is missing after the frame number"},
        {"jump 3\n", "line 1: unknown event \"jump\""},
        {"==\n", "line 1: a section needs a program name"},
        {"type\n", "line 1: type needs characters"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseInputScript(c.script).error, c.error) << c.script;
}

// A backslash before any other character stays as it is, so a DOS path can be typed unescaped as
// long as none of its parts begins with n, e or a backslash. A # belongs to the text here and
// starts no comment.
TEST(InputScript, TextIsLiteralButForItsThreeEscapes) {
    struct Case {
        const char* script;
        std::string text;
    } cases[] = {
        {"type C:\\GAME\\q\n", "C:\\GAME\\q"},  // no escapes there
        {"type ends in \\", "ends in \\"},
        {"type \\\\n\n", "\\n"},  // an escaped backslash, then the letter n
        {"type \\n\\e\\\\\n", "\r\x1b\\"},
        {"type # no comment\n", "# no comment"},
        {"line a # b\n", "a # b\r"},
    };
    for (const Case& c : cases) {
        ScriptParse s = parseInputScript(c.script);
        ASSERT_EQ(s.error, "") << c.script;
        EXPECT_EQ(s.sections.at(0).events.at(0).text, c.text) << c.script;
    }
}

TEST(InputScript, CommentsMayFollowKeysAndSectionNames) {
    ScriptParse s = parseInputScript("== intro   # the title\n@12 press Right # hold it\n@40 release Right#\n");
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.sections.at(0).program, "intro");
    ASSERT_EQ(s.sections.at(0).events.size(), 2u);
    EXPECT_EQ(s.sections[0].events[0].scanCode, 77);
    EXPECT_EQ(s.sections[0].events[1].scanCode, 77);
    // The comment is cut off before the key is looked up, which leaves an empty name.
    EXPECT_EQ(parseInputScript("@1 press # nothing\n").error, "line 1: unknown key \"\"");
}

TEST(InputScript, KeyNamesAndKeystrokes) {
    struct Case {
        const char* name;
        int code;
        std::string plain, shifted;
    } cases[] = {
        {"Enter", 28, "\r", "\r"},        {"Space", 57, " ", " "},
        {"escape", 1, "\x1b", "\x1b"},    {"Up", 72, std::string("\0H", 2), std::string("\0H", 2)},
        {"PgDn", 81, std::string("\0Q", 2), std::string("\0Q", 2)},
        {"Q", 16, "q", "Q"},              {"z", 44, "z", "Z"},
        {"7", 8, "7", "&"},               {"0", 11, "0", ")"},
        {"LShift", 42, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scanCodeForName(c.name), c.code) << c.name;
        EXPECT_EQ(keystrokeFor(c.code, false), c.plain) << c.name;
        EXPECT_EQ(keystrokeFor(c.code, true), c.shifted) << c.name;
        EXPECT_EQ(scanCodeForName(nameForScanCode(c.code)), c.code) << c.name;
    }
    EXPECT_EQ(scanCodeForName("128"), 0);
    EXPECT_EQ(scanCodeForName(""), 0);
}

// The settings program lists these names for binding keys; a recording writes them.
TEST(InputScript, EveryKeysNameIsItsOwnAndReadsBack) {
    std::set<std::string> seen;
    for (const KeyName& k : keyNames()) {
        // Names are read in any letter case, so two that differ only by case would be the same
        // key; lowering them first catches that.
        EXPECT_TRUE(seen.insert(lowerText(k.name)).second) << k.name << " twice";
        EXPECT_EQ(scanCodeForName(k.name), k.scanCode) << k.name;
        EXPECT_EQ(nameForScanCode(k.scanCode), k.name);
    }
    EXPECT_EQ(nameForScanCode(59), "F1");
    EXPECT_EQ(nameForScanCode(84), "84");  // no key of its own
    ScriptParse s = parseInputScript("@3 press pause\n@4 release Pause\n");
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.sections[0].events.at(0).scanCode, KEY_PAUSE);
    EXPECT_EQ(nameForScanCode(KEY_PAUSE), "Pause");
}

TEST(InputScript, AnEventWrittenAsTheRecordingWritesItReadsBack) {
    const char* lines[] = {"@12 press Right", "@40 release Right", "@100 type P", "type 66\\n", "@0 type  two  spaces ",
                           "@7 press 84"};
    for (const char* line : lines) {
        ScriptParse s = parseInputScript(line);
        ASSERT_EQ(s.error, "") << line;
        EXPECT_EQ(formatInputEvent(s.sections[0].events.at(0)), line);
    }
    // A line is the characters it types, Enter with them.
    ScriptParse s = parseInputScript("@3 line GRAB A MOP!\n");
    // The word "line" is not kept: the event holds only its characters, so it is written as "type"
    // with the Enter spelled out.
    EXPECT_EQ(formatInputEvent(s.sections[0].events.at(0)), "@3 type GRAB A MOP!\\n");
}

TEST(InputScript, EscapingTurnsTypedCharactersBackIntoScriptText) {
    // Holds one of each character that needs an escape: a backslash, a carriage return and an
    // escape.
    std::string typed = "a\\b\r\x1b";
    ScriptParse s = parseInputScript("type " + escapeScriptText(typed) + "\n");
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.sections[0].events.at(0).text, typed);
}

}  // namespace
