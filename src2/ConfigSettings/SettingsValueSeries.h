// Settings restricted to a fixed series: a text chosen from a list (country, language, time zone)
// and one class per enumeration whose value is stored as the enumerator's text.
//
// A series is an ordered list of (text, value) pairs rather than a hash: the order decides which
// entry is first, and it must be the same on every run.
#pragma once

#include "QtConfig/SettingsValueBase.h"

#include <QList>
#include <utility>

namespace ConfigSettings
{
// In each pair the text comes first and the value second; the helpers that split a series rely on
// this.
template <typename T> using SeriesTable = QList<std::pair<QString, T>>;

// Text setting that stores the value half of a pair; the other half is the text used by
// setStrValue() and toString(). Values may repeat, but only the value is kept, so which of two
// equal entries was chosen is then lost.
class SettingsValueSeriesQstring : public SettingsValueBase
{
    Q_OBJECT

public:
    SettingsValueSeriesQstring(const QString& name, const SeriesTable<QString>& series, QString defaultValue,
                               SettingsManager* manager, const QString& text1, const QString& text2);

    // Returns the stored value, not the text paired with it; pass the result to toString() for
    // that.
    QString value() const;
    // Empty for an unknown text. Where the series itself contains an empty value, the result alone
    // does not tell the two cases apart.
    QString fromString(const QString& text) const;
    // The reverse lookup, which is also empty when the value is not in the series.
    QString toString(const QString& value) const;
    bool validValue(const QString& value) const;
    int seriesLength() const;
    // Refers to the setting's own list, so the reference must not outlive the setting.
    const QList<QString>& series() const { return m_series; }

signals:
    // As both signals are called changed, a connect() by member pointer has to pick the overload.
    void changed(QString newValue);
    void changed(QString oldValue, QString newValue);

public slots:
    // Takes the value half of a pair and refuses anything else without printing.
    bool setValue(const QString& value);
    // Takes the text half of a pair, compared exactly, so another letter case is refused.
    bool setStrValue(const QString& value) override;
    // Counts from 0 in series order; a negative position or one at or past seriesLength() is
    // refused.
    bool setIndex(int index);

protected:
    void onVariantChanged(const QVariant& previous, const QVariant& current) override;

private:
    // Values only. Position i belongs to the text at position i in strSeries(), so neither list
    // may be reordered alone.
    QList<QString> m_series;
};

// What every enumerated setting shares; the enumerators are held as int. The concrete classes
// below add the typed interface and signals.
class SettingsValueEnumBase : public SettingsValueBase
{
public:
    bool setStrValue(const QString& value) override;
    int seriesLength() const { return static_cast<int>(m_series.size()); }

protected:
    // Does not repair an unknown stored text. The derived constructor must call vSettle() for
    // that, since a change reported from here would end in the pure virtual vEmitTyped().
    SettingsValueEnumBase(const QString& name, const SeriesTable<int>& series, int defaultValue,
                          SettingsManager* manager, const QString& text1, const QString& text2);

    // Run at the end of the concrete constructor, once the typed signals exist.
    void vSettle();
    // Looks the stored text up on each call instead of caching a number.
    int iValue() const;
    // Falls back to the first entry for an unknown text, while strToString() returns an empty text
    // for an unknown number.
    int iToEnumeration(const QString& text) const;
    QString strToString(int value) const;
    bool bValidInt(int value) const { return m_series.contains(value); }
    // False, with nothing stored, when the number is not in the series.
    bool bSetInt(int value);

    void onVariantChanged(const QVariant& previous, const QVariant& current) override;
    // Lets the shared code announce a change with the concrete enumeration type: the macro's
    // override casts both numbers back and emits the two changed() signals, the one with only the
    // new value first.
    virtual void vEmitTyped(int oldValue, int newValue) = 0;

private:
    QList<int> m_series;
    // Kept after construction because vSettle() needs it later. It may be a number that is not in
    // the series, so it is tested before use.
    int m_defaultValue;
};

// Keeps the order of the series, since the first entry is the fallback. The cast also covers
// scoped enumerations, which do not convert to int on their own.
template <typename T> SeriesTable<int> seriesAsInt(const SeriesTable<T>& series)
{
    SeriesTable<int> out;
    out.reserve(series.size());
    for (const auto& [text, value] : series)
        out.append({text, static_cast<int>(value)});
    return out;
}
} // namespace ConfigSettings

// One enumerated setting class per enumeration type, declared by the header of the settings group
// that holds it; SV_DEFINE_ENUM_SETTING in the group's source gives its constructor.
#define SV_DECLARE_ENUM_SETTING(ClassName, EnumType)                                                                   \
    namespace ConfigSettings                                                                                           \
    {                                                                                                                  \
    class ClassName : public SettingsValueEnumBase                                                                     \
    {                                                                                                                  \
        Q_OBJECT                                                                                                       \
    public:                                                                                                            \
        ClassName(const QString& name, const SeriesTable<EnumType>& series, EnumType defaultValue,                     \
                  SettingsManager* manager, const QString& text1, const QString& text2);                               \
        EnumType value() const { return static_cast<EnumType>(iValue()); }                                             \
        EnumType toEnumeration(const QString& text) const { return static_cast<EnumType>(iToEnumeration(text)); }      \
        QString toString(const EnumType& value) const { return strToString(static_cast<int>(value)); }                 \
        bool validValue(const EnumType& value) const { return bValidInt(static_cast<int>(value)); }                    \
    Q_SIGNALS:                                                                                                         \
        void changed(EnumType newValue);                                                                               \
        void changed(EnumType oldValue, EnumType newValue);                                                            \
    public Q_SLOTS:                                                                                                    \
        bool setValue(const EnumType& value) { return bSetInt(static_cast<int>(value)); }                              \
                                                                                                                       \
    protected:                                                                                                         \
        void vEmitTyped(int oldValue, int newValue) override                                                           \
        {                                                                                                              \
            Q_EMIT changed(static_cast<EnumType>(newValue));                                                           \
            Q_EMIT changed(static_cast<EnumType>(oldValue), static_cast<EnumType>(newValue));                          \
        }                                                                                                              \
    };                                                                                                                 \
    }

// Use it once per class, at global scope and in a source file, with the same two arguments as the
// declaration. vSettle() runs in the body because only there is the object already of the concrete
// class, so that a repair can reach its vEmitTyped().
#define SV_DEFINE_ENUM_SETTING(ClassName, EnumType)                                                                    \
    ConfigSettings::ClassName::ClassName(const QString& name, const SeriesTable<EnumType>& series,                     \
                                         EnumType defaultValue, SettingsManager* manager, const QString& text1,        \
                                         const QString& text2)                                                         \
        : SettingsValueEnumBase(name, seriesAsInt(series), static_cast<int>(defaultValue), manager, text1, text2)      \
    {                                                                                                                  \
        vSettle();                                                                                                     \
    }
