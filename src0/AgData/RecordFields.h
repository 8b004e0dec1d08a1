// Small readers of the fields that the start, vertex and end records of the line kinds share.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace RecordFields
{
// A decimal ID at the cursor that fits an unsigned; the cursor moves behind it. 0 when there is none.
inline unsigned uiReadId(const char*& p)
{
    unsigned long ul = 0;
    const char* q = p;
    while (*q >= '0' && *q <= '9' && ul <= 0xFFFFFFFFUL)
        ul = ul * 10 + static_cast<unsigned long>(*q++ - '0');
    if (q == p || ul > 0xFFFFFFFFUL)
        return 0;
    p = q;
    return static_cast<unsigned>(ul);
}

// A finite decimal number at the cursor; the cursor moves behind it.
inline bool bReadDouble(const char*& p, double* pd)
{
    // strtod would also take "nan", "inf" and hexadecimal forms; a record holds plain decimals.
    const char* q = p;
    if (*q == '-' || *q == '+')
        ++q;
    if (!((*q >= '0' && *q <= '9') || (*q == '.' && q[1] >= '0' && q[1] <= '9')))
        return false;
    char* pcEnd = nullptr;
    errno = 0;
    const double d = std::strtod(p, &pcEnd);
    if (pcEnd == p || errno == ERANGE || !std::isfinite(d))
        return false;
    *pd = d;
    p = pcEnd;
    return true;
}

// A comma at the cursor, stepped over.
inline bool bSkipComma(const char*& p)
{
    if (*p != ',')
        return false;
    ++p;
    return true;
}
} // namespace RecordFields
