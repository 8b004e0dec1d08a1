// A value with a flag saying whether it has been set, for records whose readers must not mistake
// a stale or missing field for a result.
#pragma once

namespace Guidance
{

template <typename T> class ValidValue
{
public:
    ValidValue() = default;

    bool bIsValid() const { return m_bValid; }
    // The stored value whether set or not; readers check bIsValid() first.
    const T& get() const { return m_value; }
    void vSet(const T& v)
    {
        m_bValid = true;
        m_value = v;
    }
    // Unset, keeping the old value.
    void vInvalidate() { m_bValid = false; }

private:
    bool m_bValid = false;
    T m_value{};
};

} // namespace Guidance
