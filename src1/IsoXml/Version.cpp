/*
 * Keeps a version as two separate digits, each with a flag that tells whether it was set. The
 * constructors go through the setters, so the range check of 0 to 9 sits in one place per digit.
 */
#include "IsoXml/Version.h"

#include "IsoXml/Message.h"

namespace IsoXml
{
Version::Version(int major)
{
    setMajor(major);
}

Version::Version(int major, int minor)
{
    setMajor(major);
    setMinor(minor);
}

void Version::setMajor(int major)
{
    if (major < 0 || major > 9)
    {
        raise(QStringLiteral("Error: Must set the version major number to between 0 and 9 inclusively.  It may not "
                             "be %1."),
              {QString::number(major)});
    }
    m_major = major;
    m_majorSet = true;
}

void Version::setMinor(int minor)
{
    if (minor < 0 || minor > 9)
    {
        raise(QStringLiteral("Error: Must set the version minor number to between 0 and 9 inclusively.  It may not "
                             "be %1."),
              {QString::number(minor)});
    }
    m_minor = minor;
    m_minorSet = true;
}

QString Version::toString() const
{
    // The flag decides, not the value: Version(3) gives "v3.X", while Version(3, 0) gives "v3.0".
    const QString major = m_majorSet ? QString::number(m_major) : QStringLiteral("X");
    const QString minor = m_minorSet ? QString::number(m_minor) : QStringLiteral("X");
    return QStringLiteral("v%1.%2").arg(major, minor);
}
} // namespace IsoXml
