#pragma once
// What a value's stream printing gives, for the debug-output tests of several groups.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>

namespace PrintedText
{
template <class T> std::string text(const T& v, int precision = -1)
{
    std::ostringstream os;
    if (precision >= 0)
        os << std::setprecision(precision);
    os << v;
    return os.str();
}

struct Case
{
    std::function<void(std::ostream&)> write;
    const char* expected;
};

inline void vCheck(const Case* cases, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        std::ostringstream os;
        cases[i].write(os);
        EXPECT_EQ(os.str(), cases[i].expected);
    }
}
} // namespace PrintedText
