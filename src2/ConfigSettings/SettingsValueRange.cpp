/*
 * Keeps int, float and double settings inside an inclusive range, with one class per number type
 * and shared helpers for converting, testing and printing. Each constructor hands the default to
 * the base, reads back what variant() then holds and tries to repair it if it lies outside the
 * range. Later changes pass through setValue() to the base's setVariant(), so the range test comes
 * before the store. The int and float classes test stored values and texts in a wider type first,
 * because a narrowed number could land inside the range by accident. onVariantChanged() turns the
 * raw variants into typed signals.
 */
#include "ConfigSettings/SettingsValueRange.h"

#include "Tools/SvAssert.h"

#include <cmath>
#include <iostream>
#include <limits>

using ConfigSettings::SettingsValueRangeDouble;
using ConfigSettings::SettingsValueRangeFloat;
using ConfigSettings::SettingsValueRangeInt;

namespace
{
// Integers print as integers; float and double print as double in the stream's default format.
void vPut(std::ostream& out, long long v)
{
    out << v;
}
// With only these two overloads an int argument would be ambiguous, so the integer setting prints
// through long long.
void vPut(std::ostream& out, double v)
{
    out << v;
}

// With the range 0 to 100 and a refused 150, a setting called Width prints "Range Width Failed
// setValue: 0 <= 150 <= 100". The printed relation is the one that does not hold.
template <typename N> void vReport(const QString& name, const char* what, N minimum, N value, N maximum)
{
    std::cout << "Range " << name.toLocal8Bit().constData() << what;
    vPut(std::cout, minimum);
    std::cout << " <= ";
    vPut(std::cout, value);
    std::cout << " <= ";
    vPut(std::cout, maximum);
    std::cout << std::endl;
}

template <typename N> void vReportBadRange(const QString& name, N minimum, N maximum)
{
    std::cout << "Range " << name.toLocal8Bit().constData() << " Failed init: ";
    vPut(std::cout, minimum);
    std::cout << " <= ";
    vPut(std::cout, maximum);
    std::cout << std::endl;
}

// All three arguments share one type, so callers with a wider value name it: bInside<long long>
// widens the int limits instead of narrowing the value.
template <typename N> bool bInside(N value, N minimum, N maximum)
{
    // Written so that NaN is never inside.
    return value >= minimum && value <= maximum;
}

// The blanks at both ends are part of the layout: vReport puts these texts directly between the
// name and the minimum.
constexpr const char* FAILED_INIT = " Failed init: ";
constexpr const char* FAILED_SET = " Failed setValue: ";

// A stored text that is no number counts as 0; one beyond the type's range keeps its size so the
// range test can refuse it instead of wrapping or overflowing.
long long llFromVariant(const QVariant& v)
{
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    return ok ? n : 0;
}

// A number that does not fit an int gives 0 rather than a wrapped value. That 0 may lie inside a
// range, so range tests on stored values or texts use llFromVariant instead.
int iFromVariant(const QVariant& v)
{
    const long long n = llFromVariant(v);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(n);
}

double dFromVariant(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

// Casting a double beyond the float range is undefined behaviour in C++, so such numbers are
// mapped to infinity before the cast. For example, 1e39 gives plus infinity and -1e39 minus
// infinity.
float fFromDouble(double d)
{
    if (std::isnan(d))
        return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}
} // namespace

// ---- int

SettingsValueRangeInt::SettingsValueRangeInt(const QString& name, int minimum, int maximum, int defaultValue,
                                             SettingsManager* manager, const QString& text1, const QString& text2)
    : SettingsValueBase(name, QVariant(defaultValue), manager, text1, text2, QStringList()), m_maximum(maximum),
      m_minimum(minimum)
{
    if (m_maximum < m_minimum)
    {
        vReportBadRange<long long>(name, m_minimum, m_maximum);
        SV_FAIL("m_maximum >= m_minimum");
    }
    // Read as long long and not through value(): a stored 3000000000 would come back from value()
    // as 0 and pass a range of 0 to 100, whereas here it is seen at its real size and refused.
    const long long stored = llFromVariant(variant());
    if (!bInside<long long>(stored, m_minimum, m_maximum))
    {
        vReport<long long>(name, FAILED_INIT, m_minimum, stored, m_maximum);
        // The default is itself tested, since a caller may pass one outside the range. With the
        // range 1 to 10, a default of 0 and a stored 50, the setting becomes 1.
        setValue(validValue(defaultValue) ? defaultValue : m_minimum);
    }
}

int SettingsValueRangeInt::value() const
{
    return iFromVariant(variant());
}

bool SettingsValueRangeInt::validValue(const int& value) const
{
    return bInside(value, m_minimum, m_maximum);
}

bool SettingsValueRangeInt::setValue(const int& value)
{
    // This refusal prints nothing, unlike the range refusal below, and it also applies to the
    // repair made by the constructor.
    if (!isValid())
        return false;
    if (!validValue(value))
    {
        vReport<long long>(name(), FAILED_SET, m_minimum, value, m_maximum);
        return false;
    }
    return setVariant(QVariant(value));
}

bool SettingsValueRangeInt::setStrValue(const QString& value)
{
    const long long n = llFromVariant(QVariant(value));
    // Tested before the cast, which would otherwise turn "3000000000" into -1294967296, a number
    // that a range with a low enough minimum would accept. The report shows the number as it was
    // typed.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    {
        vReport<long long>(name(), FAILED_SET, m_minimum, n, m_maximum);
        return false;
    }
    return setValue(static_cast<int>(n));
}

// Both typed signals follow the base's own handling, the one with only the new value first. A
// previous number that does not fit an int is given as 0.
void SettingsValueRangeInt::onVariantChanged(const QVariant& previous, const QVariant& current)
{
    const int oldValue = iFromVariant(previous);
    const int newValue = iFromVariant(current);
    SettingsValueBase::onVariantChanged(previous, current);
    emit changed(newValue);
    emit changed(oldValue, newValue);
}

// ---- float

SettingsValueRangeFloat::SettingsValueRangeFloat(const QString& name, float minimum, float maximum, float defaultValue,
                                                 SettingsManager* manager, const QString& text1, const QString& text2)
    : SettingsValueBase(name, QVariant(defaultValue), manager, text1, text2, QStringList()), m_maximum(maximum),
      m_minimum(minimum)
{
    if (m_maximum < m_minimum)
    {
        vReportBadRange<double>(name, m_minimum, m_maximum);
        SV_FAIL("m_maximum >= m_minimum");
    }
    // Tested as double so that a stored number beyond the float range is refused, not rounded.
    const double stored = dFromVariant(variant());
    // The float limits widen to double exactly, so the comparison loses nothing. NaN fails it and
    // is replaced as well.
    if (!bInside<double>(stored, m_minimum, m_maximum))
    {
        vReport<double>(name, FAILED_INIT, m_minimum, stored, m_maximum);
        setValue(validValue(defaultValue) ? defaultValue : m_minimum);
    }
}

float SettingsValueRangeFloat::value() const
{
    // A stored number too large for float comes out as infinity here, not as an undefined cast.
    return fFromDouble(dFromVariant(variant()));
}

bool SettingsValueRangeFloat::validValue(const float& value) const
{
    return bInside(value, m_minimum, m_maximum);
}

bool SettingsValueRangeFloat::setValue(const float& value)
{
    if (!isValid())
        return false;
    if (!validValue(value))
    {
        vReport<double>(name(), FAILED_SET, m_minimum, value, m_maximum);
        return false;
    }
    return setVariant(QVariant(value));
}

bool SettingsValueRangeFloat::setStrValue(const QString& value)
{
    const double d = dFromVariant(QVariant(value));
    // Tested as double first: "1e39" is refused with its real size in the report, and the cast
    // below then only sees numbers between the two float limits.
    if (!bInside<double>(d, m_minimum, m_maximum))
    {
        vReport<double>(name(), FAILED_SET, m_minimum, d, m_maximum);
        return false;
    }
    return setValue(static_cast<float>(d));
}

void SettingsValueRangeFloat::onVariantChanged(const QVariant& previous, const QVariant& current)
{
    // The previous value may be one that the constructor is replacing, so it goes through the
    // guarded conversion and can arrive in the signal as an infinity.
    const float oldValue = fFromDouble(dFromVariant(previous));
    const float newValue = fFromDouble(dFromVariant(current));
    SettingsValueBase::onVariantChanged(previous, current);
    emit changed(newValue);
    emit changed(oldValue, newValue);
}

// ---- double

SettingsValueRangeDouble::SettingsValueRangeDouble(const QString& name, double minimum, double maximum,
                                                   double defaultValue, SettingsManager* manager, const QString& text1,
                                                   const QString& text2)
    : SettingsValueBase(name, QVariant(defaultValue), manager, text1, text2, QStringList()), m_maximum(maximum),
      m_minimum(minimum)
{
    if (m_maximum < m_minimum)
    {
        vReportBadRange<double>(name, m_minimum, m_maximum);
        SV_FAIL("m_maximum >= m_minimum");
    }
    // No wider type is needed here: value() already returns the full double, so the stored number
    // is tested as it stands.
    const double stored = value();
    if (!validValue(stored))
    {
        vReport<double>(name, FAILED_INIT, m_minimum, stored, m_maximum);
        setValue(validValue(defaultValue) ? defaultValue : m_minimum);
    }
}

double SettingsValueRangeDouble::value() const
{
    return dFromVariant(variant());
}

bool SettingsValueRangeDouble::validValue(const double& value) const
{
    return bInside(value, m_minimum, m_maximum);
}

bool SettingsValueRangeDouble::setValue(const double& value)
{
    if (!isValid())
        return false;
    if (!validValue(value))
    {
        vReport<double>(name(), FAILED_SET, m_minimum, value, m_maximum);
        return false;
    }
    return setVariant(QVariant(value));
}

bool SettingsValueRangeDouble::setStrValue(const QString& value)
{
    // No separate test is needed before this call, because nothing is narrowed; setValue() makes
    // the test and the report. Text that is no number arrives as 0 and is accepted only if the
    // range includes 0.
    return setValue(dFromVariant(QVariant(value)));
}

void SettingsValueRangeDouble::onVariantChanged(const QVariant& previous, const QVariant& current)
{
    const double oldValue = dFromVariant(previous);
    const double newValue = dFromVariant(current);
    SettingsValueBase::onVariantChanged(previous, current);
    emit changed(newValue);
    emit changed(oldValue, newValue);
}
