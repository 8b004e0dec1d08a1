#include "Tools/SvAssert.h"

#include <gtest/gtest.h>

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
