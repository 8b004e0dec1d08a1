// The last value emitted through a change signal, so that the signal goes out again only when the
// value changes. Unset until the first emission, unless made with a value.
#pragma once

template <typename T> struct ChangeRecord
{
    ChangeRecord() = default;
    explicit ChangeRecord(const T& v) : bSet(true), value(v) {}
    // True (and the record takes v) when the record was unset or v differs from it.
    bool bUpdate(const T& v)
    {
        if (bSet && value == v)
            return false;
        bSet = true;
        value = v;
        return true;
    }
    bool bSet = false;
    T value{};
};
