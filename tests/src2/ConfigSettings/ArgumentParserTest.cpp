/*
 * Checks how command-line options become a result, two fields and printed messages, and that the
 * usage text keeps its layout. A process reads its arguments only once, so the table test goes
 * through a helper that renews the services before each row. The test of the once-only rule
 * instead calls parse() repeatedly without renewing anything. Messages are compared as whole
 * captured output, so an extra line fails as surely as a missing one.
 */
#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "TestEnv.h"

#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace ArgumentParserTestFile {

using QMArgumentParser::QuenmarkArgumentParser;

namespace
{
// Closes the output of every refusal in the table, after the specific message if there is one. The
// help options print this line alone.
const std::string kInvalid = "Found Invalid Arg\n";
const std::string kOutOfRange80 =
    "The hexadecimal value (80) following \"--gfx-applied\" must be between \"00\" and \"7F\" inclusively.\n";

struct SParsed
{
    bool ok;
    bool allowOpenGL;
    int mode;
    std::string out;
};

// Renewing the services comes first: without it, later rows would get the first row's answer,
// since parsing happens once per process. The result is copied out before the parser goes away.
SParsed parseFresh(const QStringList& args)
{
    TestEnv::vFreshServices();
    QuenmarkArgumentParser p;
    testing::internal::CaptureStdout();
    const bool ok = p.parse(args);
    const std::string out = testing::internal::GetCapturedStdout();
    return {ok, p.AllowOpenGL(), p.appliedGraphicsMode(), out};
}
} // namespace

TEST(ArgumentParser, OptionsTable)
{
    struct Case
    {
        QStringList args; // after the program's path
        bool ok;
        bool allowOpenGL;
        int mode;
        std::string out;
    };
    // Mode 42 is what remains when no mode was accepted. Values are hexadecimal, so "7F" gives 7 *
    // 16 + 15 = 127. Option names match in any case and are quoted in lower case when unknown.
    const Case cases[] = {
        {{}, true, true, 42, ""},
        {{"--no-ogl"}, true, false, 42, ""},
        {{"--NO-OGL"}, true, false, 42, ""},
        {{"-nograb", "-DOGRAB", "-sync"}, true, true, 42, ""},
        {{"--gfx-applied", "7F"}, true, true, 127, ""},
        {{"--gfx-applied", "7f"}, true, true, 127, ""},
        {{"--GFX-Applied", "00", "--no-ogl"}, true, false, 0, ""},
        {{"--gfx-applied", "80"}, false, true, 42, kOutOfRange80 + kInvalid},
        {{"--gfx-applied", "-1"},
         false,
         true,
         42,
         "The hexadecimal value (-1) following \"--gfx-applied\" must be between \"00\" and \"7F\" inclusively.\n" +
             kInvalid},
        // A number too long for an int is still a number, only out of range.
        {{"--gfx-applied", "123456789ABCDEF"},
         false,
         true,
         42,
         "The hexadecimal value (123456789ABCDEF) following \"--gfx-applied\" must be between \"00\" and \"7F\" "
         "inclusively.\n" +
             kInvalid},
        // The value is quoted as typed, not lowered.
        {{"--gfx-applied", "XyZ"},
         false,
         true,
         42,
         "Failed to parse the hexadecimal value (XyZ) following \"--gfx-applied\".\n" + kInvalid},
        {{"--no-ogl", "--gfx-applied"},
         false,
         false,
         42,
         "\"--gfx-applied\" must be followed by a hexadecimal value.\n" + kInvalid},
        // Reading stops at the first refusal: what came before stays, what follows is not read.
        {{"--no-ogl", "--Bogus", "--gfx-applied", "00"}, false, false, 42, "Unknown argument: --bogus\n" + kInvalid},
        {{"-h"}, false, true, 42, kInvalid},
        {{"--HELP", "--no-ogl"}, false, true, 42, kInvalid},
        // The value entry is consumed, never read as an option.
        {{"--gfx-applied", "--no-ogl"},
         false,
         true,
         42,
         "Failed to parse the hexadecimal value (--no-ogl) following \"--gfx-applied\".\n" + kInvalid},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The first entry is the program's path, which the parser skips, so the rows leave it out.
        const SParsed r = parseFresh(QStringList{"/opt/quenmark"} + c.args);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.allowOpenGL, c.allowOpenGL);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(ArgumentParser, ReadsTheCommandLineOnceAndAnswersEveryCall)
{
    QuenmarkArgumentParser* p = QMArgumentParser::parser();
    EXPECT_EQ(p, QMArgumentParser::parser());
    QSignalSpy parsed(p, &QuenmarkArgumentParser::argumentsParsed);

    testing::internal::CaptureStdout();
    // The mode comes before the unknown option, so it is already stored when parsing fails. That
    // is why 0x15, decimal 21, is expected below.
    EXPECT_FALSE(p->parse({"/opt/quenmark", "--gfx-applied", "15", "--what"}));
    // A later list is not read: same answer, no messages, fields unchanged, but the signal again.
    EXPECT_FALSE(p->parse({"/opt/quenmark", "--no-ogl"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unknown argument: --what\n" + kInvalid);
    // The signal follows each call, including refused ones and those that read nothing.
    EXPECT_EQ(parsed.count(), 2);
    EXPECT_TRUE(p->AllowOpenGL());
    EXPECT_EQ(p->appliedGraphicsMode(), 0x15);

    // The once-only rule is the process's, not the object's: a second parser gets the same answer.
    QuenmarkArgumentParser other;
    // This list would be fine by itself. False shows that the first answer is repeated.
    EXPECT_FALSE(other.parse({"/opt/quenmark"}));
}

TEST(ArgumentParser, UsageTextLayout)
{
    const QString usage = QuenmarkArgumentParser::usage();
    // The total agrees with the widths checked below: 20 lines of 67, two of 65 and one of 63 make
    // 1533, and 30 line ends bring it to 1563.
    EXPECT_EQ(usage.size(), 1563);
    // The text ends with a line end, so splitting gives an empty entry after the thirtieth line.
    const QStringList lines = usage.split('\n');
    ASSERT_EQ(lines.size(), 31); // thirty lines, each ended
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], "Usage-  ./quenmark [--no-ogl] [--gfx-applied mode] [Options]..." + QString(4, ' '));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[12].trimmed(), "01: Draw outlines for the deferred data.");
    EXPECT_TRUE(lines[12].startsWith(QString(10, ' ') + "01"));
    EXPECT_EQ(lines[21], "        \"15\" for outlines only, \"3F\" for both filled and" + QString(7, ' '));
    EXPECT_EQ(lines[24].trimmed(), "Enviroment Variables:");
    EXPECT_TRUE(lines[28].startsWith(QString(16, ' ') + "If not set"));
    for (int i = 0; i < 30; ++i)
    {
        const bool blank = (i == 2 || i == 6 || i == 11 || i == 19 || i == 23 || i == 26 || i == 29);
        // Trailing blanks count towards the width, so trimming or rewrapping a line fails here.
        // Indexes start at 0, while the failure message counts from 1.
        const int width = blank ? 0 : (i == 20 || i == 22) ? 65 : (i == 21) ? 63 : 67;
        EXPECT_EQ(lines[i].size(), width) << "line " << i + 1;
    }
}

}  // namespace ArgumentParserTestFile
