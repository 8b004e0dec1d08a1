// Shared main of every GoogleTest program: set up the sandbox before any test runs.
#include "TestEnv.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    TestEnv::vSetUp();
    const int rc = RUN_ALL_TESTS();
    TestEnv::vTearDown();
    return rc;
}
