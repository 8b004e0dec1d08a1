// The libFuzzer entry of one harness; SV_FUZZ_ENTRY names it (see CMakeLists.txt).
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    SvFuzz::vSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return SV_FUZZ_ENTRY(data, size);
}
