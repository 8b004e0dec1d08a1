// Base of every typed setting value: one object per setting, registered with its manager, which
// writes every accepted change into the settings file before anybody is told about it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class SettingsManager;

class SettingsValueBase : public QObject
{
    Q_OBJECT

public:
    SettingsValueBase(const QString& name, const QVariant& defaultValue, SettingsManager* manager, const QString& text1,
                      const QString& text2, const QStringList& strSeries);
    ~SettingsValueBase() override;

    const QString& name() const { return m_name; }
    const QVariant& variant() const { return m_value; }
    const QVariant& defaultVariant() const { return m_default; }
    bool isValid() const { return m_valid; }
    const QStringList& strSeries() const { return m_strSeries; }

    // Stops the program: a value class was built from data that break its invariants.
    [[noreturn]] void markInvalid();

signals:
    void changed();

public slots:
    bool setVariant(const QVariant& value);
    virtual bool setStrValue(const QString& value);
    bool updateValue();
    bool commitValue();
    bool setDefault();

protected:
    virtual void onVariantChanged(const QVariant& previous, const QVariant& current);

private:
    bool m_valid = true;
    QString m_name;
    QString m_text1;
    QString m_text2;
    QVariant m_value;
    SettingsManager* m_manager = nullptr;
    QVariant m_default;
    QStringList m_strSeries;
};
