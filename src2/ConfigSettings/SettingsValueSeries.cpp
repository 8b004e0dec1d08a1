/*
 * Restricts settings to a fixed list of pairs, each a text and its value. The base receives the
 * texts and this code keeps the values, so position i in strSeries() and in m_series must describe
 * the same pair; lookups in both directions rest on that. The text series stores the value of a
 * pair, while the enumerated settings store its text and convert on each read. Both replace a
 * stored entry that is not in the series by the default, or by the first entry if the default is
 * not listed either.
 */
#include "ConfigSettings/SettingsValueSeries.h"

#include "Tools/SvAssert.h"

#include <iostream>

using ConfigSettings::SeriesTable;
using ConfigSettings::SettingsValueEnumBase;
using ConfigSettings::SettingsValueSeriesQstring;

namespace
{
// Keeps the order and any duplicates of the series, as valuesOf() does. Skipping an entry in only
// one of them would shift every later pair.
template <typename T> QStringList textsOf(const SeriesTable<T>& series)
{
    QStringList texts;
    texts.reserve(series.size());
    for (const auto& entry : series)
        texts.append(entry.first);
    return texts;
}

template <typename T> QList<T> valuesOf(const SeriesTable<T>& series)
{
    QList<T> values;
    values.reserve(series.size());
    for (const auto& entry : series)
        values.append(entry.second);
    return values;
}

// Gives an empty text for a default that is not in the series; vSettle() then moves on to the
// first entry unless the series lists an empty text.
QString strDefaultText(const SeriesTable<int>& series, int defaultValue)
{
    for (const auto& [text, value] : series)
        if (value == defaultValue)
            return text;
    return QString();
}

QString strOf(const QVariant& v)
{
    return v.canConvert<QString>() ? v.toString() : QString();
}
} // namespace

// ---- text series

SettingsValueSeriesQstring::SettingsValueSeriesQstring(const QString& name, const SeriesTable<QString>& series,
                                                       QString defaultValue, SettingsManager* manager,
                                                       const QString& text1, const QString& text2)
    : SettingsValueBase(name, QVariant(defaultValue), manager, text1, text2, textsOf(series)),
      m_series(valuesOf(series))
{
    // A series needs at least one entry, because the fallback below calls first(), which requires
    // a non-empty list.
    if (m_series.isEmpty())
        SV_FAIL("m_series.count() > 0");
    const QString current = value();
    if (!validValue(current))
    {
        std::cout << "Series " << name.toLocal8Bit().constData() << " Failed init: \""
                  << current.toLocal8Bit().constData() << "\" not in series." << std::endl;
        // Unlike the enumerated settings, which repair silently, this class prints the rejected
        // value first.
        setValue(validValue(defaultValue) ? defaultValue : m_series.first());
    }
}

QString SettingsValueSeriesQstring::value() const
{
    return strOf(variant());
}

QString SettingsValueSeriesQstring::fromString(const QString& text) const
{
    const qsizetype i = strSeries().indexOf(text);
    return i < 0 ? QString() : m_series.at(i);
}

QString SettingsValueSeriesQstring::toString(const QString& value) const
{
    // If two texts share a value, the first of them is returned.
    const qsizetype i = m_series.indexOf(value);
    return i < 0 ? QString() : strSeries().at(i);
}

// Exact comparison: a name in another letter case is not in the series.
bool SettingsValueSeriesQstring::validValue(const QString& value) const
{
    return m_series.contains(value);
}

int SettingsValueSeriesQstring::seriesLength() const
{
    return static_cast<int>(m_series.size());
}

bool SettingsValueSeriesQstring::setValue(const QString& value)
{
    if (!validValue(value))
        return false;
    return setVariant(QVariant(value));
}

bool SettingsValueSeriesQstring::setStrValue(const QString& value)
{
    // Checked before the conversion because fromString() answers an unknown text with an empty
    // string, which a series containing an empty value would accept.
    if (!strSeries().contains(value))
        return false;
    return setValue(fromString(value));
}

bool SettingsValueSeriesQstring::setIndex(int index)
{
    if (index < 0 || index >= seriesLength())
        return false;
    // The position is already checked and the value comes from the series itself, so validValue()
    // is not asked again.
    return setVariant(QVariant(m_series.at(index)));
}

void SettingsValueSeriesQstring::onVariantChanged(const QVariant& previous, const QVariant& current)
{
    const QString oldValue = strOf(previous);
    const QString newValue = strOf(current);
    SettingsValueBase::onVariantChanged(previous, current);
    emit changed(newValue);
    emit changed(oldValue, newValue);
}

// ---- enumerations

SettingsValueEnumBase::SettingsValueEnumBase(const QString& name, const SeriesTable<int>& series, int defaultValue,
                                             SettingsManager* manager, const QString& text1, const QString& text2)
    : SettingsValueBase(name, QVariant(strDefaultText(series, defaultValue)), manager, text1, text2, textsOf(series)),
      m_series(valuesOf(series)), m_defaultValue(defaultValue)
{
    if (m_series.isEmpty())
        SV_FAIL("m_series.count() > 0");
    const QStringList& texts = strSeries();
    // Compares each pair of entries once; four entries make six comparisons. Duplicates must not
    // occur because indexOf() finds only the first match: a second entry with the same number or
    // text could never be reached by lookup.
    for (qsizetype i = 0; i < m_series.size(); ++i)
    {
        for (qsizetype j = i + 1; j < m_series.size(); ++j)
        {
            if (m_series[i] == m_series[j])
                SV_FAIL("m_series[i] != m_series[j]");
            if (texts[i] == texts[j])
                SV_FAIL("strSeries()[i] != strSeries()[j]");
        }
    }
}

void SettingsValueEnumBase::vSettle()
{
    if (strSeries().contains(strOf(variant())))
        return;
    // Reached when the stored text is unknown, for example after an entry was renamed. A listed
    // default wins; otherwise the first entry is taken, which is why the order of the series
    // matters.
    bSetInt(bValidInt(m_defaultValue) ? m_defaultValue : m_series.first());
}

int SettingsValueEnumBase::iValue() const
{
    return iToEnumeration(strOf(variant()));
}

int SettingsValueEnumBase::iToEnumeration(const QString& text) const
{
    const qsizetype i = strSeries().indexOf(text);
    // An unknown text reads as the first entry, so a caller always gets a listed value from a
    // non-empty series.
    return i < 0 ? m_series.first() : m_series.at(i);
}

QString SettingsValueEnumBase::strToString(int value) const
{
    const qsizetype i = m_series.indexOf(value);
    return i < 0 ? QString() : strSeries().at(i);
}

bool SettingsValueEnumBase::bSetInt(int value)
{
    const qsizetype i = m_series.indexOf(value);
    if (i < 0)
        return false;
    // The text is stored, not the number, so the stored setting does not depend on how the
    // enumerators are numbered.
    return setVariant(QVariant(strSeries().at(i)));
}

bool SettingsValueEnumBase::setStrValue(const QString& value)
{
    const qsizetype i = strSeries().indexOf(value);
    if (i < 0)
        return false;
    return bSetInt(m_series.at(i));
}

void SettingsValueEnumBase::onVariantChanged(const QVariant& previous, const QVariant& current)
{
    const int newValue = iToEnumeration(strOf(current));
    // Only the repair at construction starts from a text outside the series.
    const bool previousKnown = strSeries().contains(strOf(previous));
    // With Low = 1, High = 2, a default of 2 and a stored "Mid", the repair stores "High" and
    // reports (2, 2). Without this case the old value would read as 1, the first entry, which the
    // setting never held.
    const int oldValue = previousKnown ? iToEnumeration(strOf(previous)) : newValue;
    SettingsValueBase::onVariantChanged(previous, current);
    vEmitTyped(oldValue, newValue);
}
