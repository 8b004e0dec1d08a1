// A task-data version written as a major and a minor digit.
#pragma once

#include <QString>

namespace IsoXml
{
class Version
{
public:
    Version() = default;
    explicit Version(int major);
    Version(int major, int minor);

    void setMajor(int major);
    void setMinor(int minor);
    int majorDigit() const { return m_major; }
    int minorDigit() const { return m_minor; }
    bool hasMajor() const { return m_majorSet; }
    bool hasMinor() const { return m_minorSet; }

    // "v3.1"; an unset digit shows as X.
    QString toString() const;

private:
    int m_major = 0;
    bool m_majorSet = false;
    int m_minor = 0;
    bool m_minorSet = false;
};
} // namespace IsoXml
