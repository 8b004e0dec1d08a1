// The settings tool run as a process on the sandbox's install root.
#include "ProgramProcess.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"

#include <QSettings>
#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Compared as a whole with the tool's output, so the blanks at the line ends are part of the
// expected text.
const std::string USAGE = "Usage: \n"
                          "   settool -c [-q] Setting Value \n"
                          "          Exit with success if the value of    \n"
                          "          is Value, failure otherwise.         \n"
                          "   settool [-q] Setting          \n"
                          "          Print the value for the Setting      \n"
                          "   settool\n"
                          "          Dump the values for all settings     \n"
                          "   settool Setting=Value         \n"
                          "          Change the value of Setting.         \n"
                          "\n";

ProgramProcess::SResult settool(const std::vector<std::string>& args)
{
    return ProgramProcess::run(SETTOOL_PROGRAM, args);
}

std::string settingsFile()
{
    return AppPaths::strDataDir() + "/settings.conf";
}

std::string backupFile()
{
    return settingsFile() + ".back";
}

// Reads the file with a QSettings of its own and not through the tool, so a value is checked as it
// was stored. A missing key also gives an empty string.
QString stored(const std::string& file, const char* key)
{
    QSettings s(QString::fromStdString(file), QSettings::IniFormat);
    return s.value(QString::fromLatin1(key)).toString();
}

// A settings file and its backup from an earlier run of the console, the backup older.
void writeConsoleFiles(const std::string& text)
{
    fs::create_directories(AppPaths::strDataDir());
    std::ofstream(backupFile()) << text;
    std::ofstream(settingsFile()) << text;
    // Two files written one right after the other may carry the same time, so the backup is set
    // back a minute to make the order certain.
    fs::last_write_time(backupFile(), fs::last_write_time(settingsFile()) - std::chrono::seconds(60));
}
} // namespace

// -c needs exactly two operands, and without it at most one is allowed. The count is checked even
// when -h is given: "-h name 9" ends with 3, while "-h -c name 9" has a valid count and ends with
// 0.
TEST(SetTool, OperandCountsAndHelp)
{
    struct Case
    {
        std::vector<std::string> args;
        int exit;
    };
    const Case cases[] = {
        {{"-c", "AutoSteer/sensitivity"}, 3},
        {{"-c", "AutoSteer/sensitivity", "9", "x"}, 3},
        {{"-c"}, 3},
        {{"AutoSteer/sensitivity", "9"}, 3},
        {{"-h", "AutoSteer/sensitivity", "9"}, 3},
        {{"-h"}, 0},
        {{"-h", "AutoSteer/sensitivity"}, 0},
        {{"-q", "-h", "-c", "AutoSteer/sensitivity", "9"}, 0},
    };
    for (const Case& c : cases)
    {
        const ProgramProcess::SResult r = settool(c.args);
        ASSERT_TRUE(r.bExited) << c.args.size();
        EXPECT_EQ(r.iExit, c.exit) << c.args.size() << " " << c.args[0];
        // The usage goes to stdout both when it was asked for and when the operands are wrong;
        // only the exit code differs.
        EXPECT_EQ(r.out, USAGE) << c.args.size() << " " << c.args[0];
    }
    // Nothing was read or written for a usage.
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST(SetTool, PrintsAValueWithoutANewlineAndLeavesTheFilesAlone)
{
    // (The store's own start-up check may copy one file over the other; their texts stay.)
    writeConsoleFiles("[AutoSteer]\nsensitivity=4\n[Information]\nProductName=Field Star\n");
    const std::string before = TestEnv::readFile(settingsFile());

    ProgramProcess::SResult r = settool({"AutoSteer/sensitivity"});
    EXPECT_EQ(r.iExit, 0);
    // The exact comparison would fail on a trailing newline, so a script gets the bare value.
    EXPECT_EQ(r.out, "4");
    r = settool({"-q", "Information/ProductName"});
    EXPECT_EQ(r.iExit, 0);
    EXPECT_EQ(r.out, "Field Star");
    // A key the file lacks shows its default.
    r = settool({"Console/lcdBrightness"});
    EXPECT_EQ(r.out, "50");
    r = settool({"AutoSteer/nothing"});
    // An unknown name is told apart from a missing entry: it has no default to show, so it gives a
    // message on stdout and exit code 2.
    EXPECT_EQ(r.iExit, 2);
    EXPECT_EQ(r.out, "Setting not found!\n");

    EXPECT_EQ(TestEnv::readFile(settingsFile()), before);
    EXPECT_EQ(TestEnv::readFile(backupFile()), before);
}

// The values are compared as text and not as numbers, so "30.0" and " 30" differ from "30". The
// settings missing from the file are compared by their defaults. With -c an operand is not split
// at "=", so "AutoSteer/aggressiveness=30" is looked up as a name and not found. An unknown name
// exits with 1 here, not with 2 as when printing.
TEST(SetTool, CompareIsExactText)
{
    writeConsoleFiles("[AutoSteer]\naggressiveness=30\n");
    struct Case
    {
        const char* name;
        const char* value;
        int exit;
        const char* out;
    };
    const Case cases[] = {
        {"AutoSteer/aggressiveness", "30", 0, ""},
        {"AutoSteer/aggressiveness", "30.0", 1, ""},
        {"AutoSteer/aggressiveness", " 30", 1, ""},
        {"AutoSteer/enable", "true", 0, ""},
        {"AutoSteer/enable", "True", 1, ""},
        {"Console/styleSheetFilename", "default", 0, ""},
        {"AutoSteer/nothing", "30", 1, "Setting not found!\n"},
        {"AutoSteer/aggressiveness=30", "30", 1, "Setting not found!\n"},
    };
    for (const Case& c : cases)
    {
        const ProgramProcess::SResult r = settool({"-c", c.name, c.value});
        EXPECT_EQ(r.iExit, c.exit) << c.name << " " << c.value;
        EXPECT_EQ(r.out, c.out) << c.name << " " << c.value;
    }
}

TEST(SetTool, ChangeWritesTheFileAndItsBackup)
{
    writeConsoleFiles("[AutoSteer]\nsensitivity=4\n");
    ProgramProcess::SResult r = settool({"AutoSteer/sensitivity=7"});
    EXPECT_EQ(r.iExit, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(stored(settingsFile(), "AutoSteer/sensitivity"), "7");
    // The whole texts are compared, so the backup must already hold the new value and not the one
    // from before the change.
    EXPECT_EQ(TestEnv::readFile(backupFile()), TestEnv::readFile(settingsFile()));
    EXPECT_EQ(settool({"AutoSteer/sensitivity"}).out, "7");

    // Text after a second "=" is not used; an operand that ends with "=" gives an empty value.
    r = settool({"Information/ProductName=Field=Star"});
    EXPECT_EQ(r.iExit, 0);
    // "Field=Star" is cut at its own "=", which leaves "Field".
    EXPECT_EQ(stored(settingsFile(), "Information/ProductName"), "Field");
    r = settool({"Information/ProductName="});
    EXPECT_EQ(r.iExit, 0);
    EXPECT_EQ(stored(settingsFile(), "Information/ProductName"), "");
    EXPECT_EQ(TestEnv::readFile(backupFile()), TestEnv::readFile(settingsFile()));
}

// Exit code 2 covers three outcomes: the value was already set, it was outside its range, or the
// setting does not exist. Only the first gives no message. 12 is refused because the range ends at
// 9, and "=4" is a setting with an empty name.
TEST(SetTool, RefusedOrUnchangedValuesExitWithTwo)
{
    writeConsoleFiles("[AutoSteer]\nsensitivity=4\n");
    struct Case
    {
        const char* operand;
        const char* out;
    };
    const Case cases[] = {
        {"AutoSteer/sensitivity=4", ""},
        {"AutoSteer/sensitivity=12", "Range AutoSteer/sensitivity Failed setValue: 0 <= 12 <= 9\n"},
        {"AutoSteer/nothing=4", "Setting not found!\n"},
        {"=4", "Setting not found!\n"},
    };
    for (const Case& c : cases)
    {
        const ProgramProcess::SResult r = settool({c.operand});
        EXPECT_EQ(r.iExit, 2) << c.operand;
        EXPECT_EQ(r.out, c.out) << c.operand;
        // Checked after every case, since they share one file and a value that slipped through
        // would change what the next case starts from.
        EXPECT_EQ(stored(settingsFile(), "AutoSteer/sensitivity"), "4") << c.operand;
    }
}

// The order matters: the reads come first, while there is no data directory, and must not create
// one. The change to the default then exits with 2 like any unchanged value, yet leaves a complete
// file behind.
TEST(SetTool, AnUnchangedValueIsStillCommitted)
{
    // Reading an empty install writes nothing.
    EXPECT_EQ(settool({"AutoSteer/sensitivity"}).out, "9");
    EXPECT_EQ(settool({"-c", "AutoSteer/sensitivity", "9"}).iExit, 0);
    EXPECT_EQ(settool({}).iExit, 0);
    EXPECT_FALSE(fs::exists(AppPaths::strDataDir()));

    // Setting the default changes nothing, but the commit stores every default.
    const ProgramProcess::SResult r = settool({"AutoSteer/sensitivity=9"});
    EXPECT_EQ(r.iExit, 2);
    ASSERT_TRUE(fs::exists(settingsFile()));
    EXPECT_EQ(stored(settingsFile(), "AutoSteer/sensitivity"), "9");
    // This setting was never named on a command line, so its presence shows that the commit wrote
    // more than the one that was asked for.
    EXPECT_EQ(stored(settingsFile(), "Console/lcdBrightness"), "50");
    EXPECT_EQ(TestEnv::readFile(backupFile()), TestEnv::readFile(settingsFile()));
}

TEST(SetTool, DumpListsEverySettingInKeyOrder)
{
    writeConsoleFiles("[AutoSteer]\nsensitivity=4\n");
    const std::string before = TestEnv::readFile(settingsFile());
    const ProgramProcess::SResult r = settool({});
    EXPECT_EQ(r.iExit, 0);
    std::istringstream in(r.out);
    std::vector<std::string> names;
    std::string line;
    bool sawSensitivity = false;
    while (std::getline(in, line))
    {
        const size_t sep = line.find(" -> ");
        // Every line must have the separator, so a value that ran over several lines would stop
        // the test here.
        ASSERT_NE(sep, std::string::npos) << line;
        names.push_back(line.substr(0, sep));
        sawSensitivity = sawSensitivity || line == "AutoSteer/sensitivity -> 4";
    }
    EXPECT_TRUE(sawSensitivity);
    // A lower bound and not the exact number, so new settings do not break the test.
    EXPECT_GT(names.size(), 300U);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // adjacent_find sees only neighbours, so it proves that no name is repeated only because the
    // list is sorted.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(TestEnv::readFile(settingsFile()), before);
}

// The complaint goes to stderr alone. The operand after the unknown option is still handled, and
// stdout holds nothing but the value.
TEST(SetTool, UnknownOptionIsReportedAndIgnored)
{
    writeConsoleFiles("[AutoSteer]\nsensitivity=4\n");
    const ProgramProcess::SResult r = settool({"-x", "AutoSteer/sensitivity"});
    EXPECT_EQ(r.iExit, 0);
    EXPECT_EQ(r.out, "4");
    EXPECT_NE(r.err.find("invalid option"), std::string::npos) << r.err;
}
