/*
 * Decides whether two setting values are the same although their types may differ. Equal types
 * compare directly; otherwise each side is sorted into text, number or bool, and the pair picks
 * the conversion. The order of the tests matters, because the bool comparison near the end must
 * see only pairs without a text.
 */
#include "QtConfig/SettingsVariant.h"

#include <QStringList>

namespace
{
bool bIsText(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QStringList;
}

bool bIsNumber(const QVariant& v)
{
    switch (v.typeId())
    {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QString strText(const QVariant& v)
{
    // A hand-edited value with commas comes back from the store as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// Text against a bool or a number: convert the text to the other side's type.
bool bTextEquals(const QVariant& text, const QVariant& other)
{
    const QString s = strText(text);
    bool ok = false;
    switch (other.typeId())
    {
    case QMetaType::Bool:
        // QVariant reads an empty text, "0" and "false" as false and other text as true, so "yes"
        // equals true.
        return QVariant(s).toBool() == other.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    {
        // A text that is no whole number, such as "5.0", leaves ok false and so differs from the
        // integer 5.
        const qlonglong n = s.toLongLong(&ok);
        return ok && n == other.toLongLong();
    }
    case QMetaType::Float:
    {
        // Parsed at float precision, since "0.1" read as a double would not equal 0.1f.
        const float f = s.toFloat(&ok);
        return ok && f == other.toFloat();
    }
    case QMetaType::Double:
    {
        const double d = s.toDouble(&ok);
        return ok && d == other.toDouble();
    }
    default:
        return false;
    }
}
} // namespace

bool SettingsVariant::bEqual(const QVariant& a, const QVariant& b)
{
    // Two invalid values are equal; an invalid one never equals a valid one, not even an empty
    // text.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (a.typeId() == b.typeId())
        return a == b;
    const bool aText = bIsText(a);
    const bool bText = bIsText(b);
    if (aText && bText)
    {
        if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
            return a.toByteArray() == b.toByteArray();
        return strText(a) == strText(b);
    }
    if (aText && (bIsNumber(b) || b.typeId() == QMetaType::Bool))
        return bTextEquals(a, b);
    if (bText && (bIsNumber(a) || a.typeId() == QMetaType::Bool))
        return bTextEquals(b, a);
    // Mixed number types meet as doubles, so the integer 5 equals 5.0.
    if (bIsNumber(a) && bIsNumber(b))
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    return false;
}
