// Keeps Mesa's EGL vendor library and software driver loaded for the whole test program, so the
// leak checker at exit can name the frames of their allocations.
#include <dlfcn.h>
#include <initializer_list>

namespace
{
struct SKeeper
{
    SKeeper()
    {
        for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
} const s_keeper;
} // namespace
