// Free-text and raw-byte settings: every value is valid.
#pragma once

#include "QtConfig/SettingsValueBase.h"

#include <QByteArray>

namespace ConfigSettings
{
// The text setting takes strings only; a list found in the store is joined when it is read, not
// rewritten.
class SettingsValueString : public SettingsValueBase
{
    Q_OBJECT

public:
    SettingsValueString(const QString& name, const QString& defaultValue, SettingsManager* manager,
                        const QString& text1, const QString& text2);

    QString value() const;

signals:
    void changed(QString newValue);
    // Emitted right after the one-argument form for the same change. A connect by function pointer
    // must pick one with QOverload.
    void changed(QString prevValue, QString newValue);

public slots:
    bool setValue(const QString& value);
    bool setStrValue(const QString& value) override;

protected:
    void onVariantChanged(const QVariant& previous, const QVariant& current) override;
};

// The byte setting differs in its text entry: setStrValue encodes the string as UTF-8 before
// storing it, while setValue takes the bytes as they are.
class SettingsValueByteArray : public SettingsValueBase
{
    Q_OBJECT

public:
    SettingsValueByteArray(const QString& name, const QByteArray& defaultValue, SettingsManager* manager,
                           const QString& text1, const QString& text2);

    QByteArray value() const;

signals:
    void changed(QByteArray newValue);
    void changed(QByteArray prevValue, QByteArray newValue);

public slots:
    bool setValue(const QByteArray& value);
    bool setStrValue(const QString& value) override;

protected:
    void onVariantChanged(const QVariant& previous, const QVariant& current) override;
};
} // namespace ConfigSettings
