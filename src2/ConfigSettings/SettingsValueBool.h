// A setting that is true or false, stored as "true" or "false".
#pragma once

#include "QtConfig/SettingsValueBase.h"

namespace ConfigSettings
{
class SettingsValueBool : public SettingsValueBase
{
    Q_OBJECT

public:
    SettingsValueBool(const QString& name, bool defaultValue, SettingsManager* manager, const QString& text1,
                      const QString& text2);

    bool value() const;

signals:
    void changed(bool newValue);

public slots:
    bool setValue(bool value);
    bool setStrValue(const QString& value) override;

protected:
    void onVariantChanged(const QVariant& previous, const QVariant& current) override;
};
} // namespace ConfigSettings
