/*
 * Gives typed access to a yes/no setting whose value the base class holds as a QVariant. Both
 * setters end in setVariant(), and onVariantChanged() turns a reported change into the typed
 * signal.
 */
#include "ConfigSettings/SettingsValueBool.h"

using ConfigSettings::SettingsValueBool;

SettingsValueBool::SettingsValueBool(const QString& name, bool defaultValue, SettingsManager* manager,
                                     const QString& text1, const QString& text2)
    : SettingsValueBase(name, QVariant(defaultValue), manager, text1, text2,
                        QStringList{QStringLiteral("true"), QStringLiteral("false")})
{
}

// A text from the file is false when empty, "0" or "false" in any case, and true otherwise.
bool SettingsValueBool::value() const
{
    return variant().toBool();
}

bool SettingsValueBool::setValue(bool value)
{
    return setVariant(QVariant(value));
}

// Uses the same conversion as value(), so "no" becomes true and no text is refused for its
// spelling.
bool SettingsValueBool::setStrValue(const QString& value)
{
    return setValue(QVariant(value).toBool());
}

void SettingsValueBool::onVariantChanged(const QVariant& previous, const QVariant& current)
{
    SettingsValueBase::onVariantChanged(previous, current);
    emit changed(current.toBool());
}
