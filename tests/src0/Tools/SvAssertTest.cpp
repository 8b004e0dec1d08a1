/*
 * Provokes failed assertions, fixed-text failures and refused connections in child processes and
 * matches the message each prints before the process ends. The patterns check the source location
 * as well as the text, so a check wrapped in a function must report its caller.
 */
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
int checkedHalf(int v)
{
    SV_ASSERT(v % 2 == 0);
    return v / 2;
}

[[noreturn]] void unsupported()
{
    SV_FAIL("Not Implemented Yet");
}
} // namespace

TEST(SvAssertDeathTest, FailingAssertionNamesExpressionFileLineAndFunction)
{
    EXPECT_EQ(checkedHalf(4), 2);
    EXPECT_DEATH(checkedHalf(3), "Assertion failed: v % 2 == 0, file .*SvAssertTest\\.cpp, line [0-9]+, function int .*checkedHalf\\(int\\)");
}

TEST(SvAssertDeathTest, FixedTextStopsTheProgram)
{
    EXPECT_DEATH(unsupported(), "Assertion failed: Not Implemented Yet, file .*SvAssertTest\\.cpp, line [0-9]+, function .*unsupported");
}

namespace SvAssertTestFile
{
// Stands in for Qt's connection handle: true when connected.
struct FakeConnection
{
    bool made;
    bool operator!() const { return !made; }
};

int secondCheckLine = 0;

void connectBoth(bool second)
{
    svCheckConnected(FakeConnection{true});
    // Must stay directly above the second check, because it stores the number of the line that
    // follows.
    secondCheckLine = __LINE__ + 1;
    svCheckConnected(FakeConnection{second});
}
} // namespace SvAssertTestFile

TEST(SvAssertDeathTest, RefusedConnectionStopsAtTheLineThatMadeIt)
{
    // This run in the parent process sets secondCheckLine before the pattern below is built; an
    // assignment made in the dying child would not reach the parent.
    SvAssertTestFile::connectBoth(true);
    EXPECT_DEATH(
        SvAssertTestFile::connectBoth(false),
        "Assertion failed: signal connection refused \\(null sender or receiver, or no such signal or slot\\), "
        "file .*SvAssertTest\\.cpp, line " +
            std::to_string(SvAssertTestFile::secondCheckLine) + ", function .*connectBoth");
}
