// The last value a module class emitted for one of its change signals, so that it emits again only
// when the value changes (the first value always goes out).
#pragma once

namespace VaxmorModules
{
template <typename T> struct SEmitted
{
    bool bEmitted = false;
    T value{};
    // True, and the value stored, when v differs from what was last emitted.
    bool bTake(const T& v)
    {
        if (bEmitted && value == v)
            return false;
        bEmitted = true;
        value = v;
        return true;
    }
};
} // namespace VaxmorModules
