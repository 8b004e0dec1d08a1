// Numeric settings kept within an inclusive range. A stored value outside the range is reported
// and replaced when the setting is created; a new value outside it is reported and refused.
#pragma once

#include "QtConfig/SettingsValueBase.h"

namespace ConfigSettings
{
// Whole-number setting. The limits are fixed at construction, and no setter clamps: a value
// outside them leaves the setting unchanged.
class SettingsValueRangeInt : public SettingsValueBase
{
    Q_OBJECT

public:
    // The minimum comes before the maximum, and both come before the default. Since all are int,
    // swapped arguments still compile; the constructor only detects a maximum below the minimum.
    SettingsValueRangeInt(const QString& name, int minimum, int maximum, int defaultValue, SettingsManager* manager,
                          const QString& text1, const QString& text2);

    int value() const;
    // Tests without storing or printing, so it suits checking input before setValue().
    bool validValue(const int& value) const;
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

signals:
    // The two overloads share a name, so a connect() by member pointer must choose one, for
    // example with qOverload<int>.
    void changed(int newValue);
    void changed(int oldValue, int newValue);

public slots:
    // False when the setting is not valid, when the value is outside the range, or when the base's
    // setVariant() returns false.
    bool setValue(const int& value);
    // Reads the text as a whole number. Text that cannot be read so counts as 0 and then has to
    // pass the range test like any other number.
    bool setStrValue(const QString& value) override;

protected:
    void onVariantChanged(const QVariant& previous, const QVariant& current) override;

private:
    // Both limits belong to the range, so with equal limits exactly one value is allowed.
    int m_maximum;
    int m_minimum;
};

// Same rules as the int class, but stored values and texts are compared as double before they
// become float.
class SettingsValueRangeFloat : public SettingsValueBase
{
    Q_OBJECT

public:
    SettingsValueRangeFloat(const QString& name, float minimum, float maximum, float defaultValue,
                            SettingsManager* manager, const QString& text1, const QString& text2);

    float value() const;
    bool validValue(const float& value) const;
    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }

signals:
    void changed(float newValue);
    void changed(float oldValue, float newValue);

public slots:
    // NaN is refused here too, since it compares false with both limits.
    bool setValue(const float& value);
    bool setStrValue(const QString& value) override;

protected:
    void onVariantChanged(const QVariant& previous, const QVariant& current) override;

private:
    float m_maximum;
    float m_minimum;
};

// Same rules again, without a widening step because double is already the type in which numbers
// are read.
class SettingsValueRangeDouble : public SettingsValueBase
{
    Q_OBJECT

public:
    SettingsValueRangeDouble(const QString& name, double minimum, double maximum, double defaultValue,
                             SettingsManager* manager, const QString& text1, const QString& text2);

    double value() const;
    bool validValue(const double& value) const;
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

signals:
    void changed(double newValue);
    void changed(double oldValue, double newValue);

public slots:
    bool setValue(const double& value);
    bool setStrValue(const QString& value) override;

protected:
    void onVariantChanged(const QVariant& previous, const QVariant& current) override;

private:
    double m_maximum;
    double m_minimum;
};
} // namespace ConfigSettings
