/*
 * Turns the variant kept by the settings base class into text or raw bytes and back. Writes go
 * through setVariant; onVariantChanged then converts the old and new variants to the setting's own
 * type, lets the base class react first and emits both forms of changed. Neither class keeps a
 * copy of the value, so value() converts the current variant at each call.
 */
#include "ConfigSettings/SettingsValueString.h"

using ConfigSettings::SettingsValueByteArray;
using ConfigSettings::SettingsValueString;

namespace
{
// A hand-edited text with commas comes back from the store as a list.
QString stringValueOf(const QVariant& v)
{
    // A stored list of "a" and "b" reads as "a,b" again; toString() gives an empty string for a
    // list of two.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}
} // namespace

SettingsValueString::SettingsValueString(const QString& name, const QString& defaultValue, SettingsManager* manager,
                                         const QString& text1, const QString& text2)
    : SettingsValueBase(name, QVariant(defaultValue), manager, text1, text2, QStringList())
{
}

QString SettingsValueString::value() const
{
    return stringValueOf(variant());
}

bool SettingsValueString::setValue(const QString& value)
{
    return setVariant(QVariant(value));
}

bool SettingsValueString::setStrValue(const QString& value)
{
    return setValue(value);
}

void SettingsValueString::onVariantChanged(const QVariant& previous, const QVariant& current)
{
    // The same conversion as in value(), so listeners get the text a reader would get.
    const QString oldValue = stringValueOf(previous);
    const QString newValue = stringValueOf(current);
    SettingsValueBase::onVariantChanged(previous, current);
    emit changed(newValue);
    emit changed(oldValue, newValue);
}

SettingsValueByteArray::SettingsValueByteArray(const QString& name, const QByteArray& defaultValue,
                                               SettingsManager* manager, const QString& text1, const QString& text2)
    : SettingsValueBase(name, QVariant(defaultValue), manager, text1, text2, QStringList())
{
}

QByteArray SettingsValueByteArray::value() const
{
    return variant().toByteArray();
}

bool SettingsValueByteArray::setValue(const QByteArray& value)
{
    return setVariant(QVariant(value));
}

bool SettingsValueByteArray::setStrValue(const QString& value)
{
    // Text is kept as its UTF-8 bytes: "é" becomes the two bytes C3 A9.
    return setValue(value.toUtf8());
}

void SettingsValueByteArray::onVariantChanged(const QVariant& previous, const QVariant& current)
{
    const QByteArray oldValue = previous.toByteArray();
    const QByteArray newValue = current.toByteArray();
    SettingsValueBase::onVariantChanged(previous, current);
    emit changed(newValue);
    emit changed(oldValue, newValue);
}
