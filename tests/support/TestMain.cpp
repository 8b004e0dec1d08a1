// Shared main of every GoogleTest program: set up the sandbox before any test runs.
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

int main(int argc, char** argv)
{
#if defined(__SANITIZE_ADDRESS__)
    // At exit the leak checker reads the thread-local storage of every library the program has
    // loaded, and crashes on that of one loaded and unloaded again: the JPEG library, which keeps
    // thread-local data, comes and goes with Qt's JPEG image plugin. Loaded here, it stays.
    dlopen("libjpeg.so.62", RTLD_NOW | RTLD_NODELETE);
#endif
    testing::InitGoogleTest(&argc, argv);
    TestEnv::vSetUp();
    const int rc = RUN_ALL_TESTS();
    TestEnv::vTearDown();
    return rc;
}
