/*
 * Prints the failed check to stderr and aborts, flushing stdout first because abort need not do
 * so.
 */
#include "Tools/SvAssert.h"

#include <cstdio>
#include <cstdlib>

void svAssertFail(const char* expression, const char* file, int line, const char* function)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d, function %s\n", expression, file, line, function);
    std::fflush(stderr);
    std::abort();
}
