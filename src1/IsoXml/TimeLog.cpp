#include "IsoXml/TimeLog.h"

#include <QRegularExpression>

namespace IsoXml
{
void TimeLog::setFileName(const QString& name)
{
    static const QString pattern = QStringLiteral("TLG\\d{5}");
    if (name.isEmpty())
    {
        raiseNodeError(QStringLiteral("May not specify an empty log file reference path."));
    }
    // The name becomes part of a path, so only the fixed form is let through.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    if (!re.match(name).hasMatch())
    {
        raiseNodeError(
            QStringLiteral("May not set the external file reference path to \"%3\". It must be in the form \"%4\"."),
            {name, pattern});
    }
    m_fileName = name;
}

void TimeLog::setLength(unsigned v)
{
    setUIntInRange(m_length, v, QStringLiteral("length"), 0u, 4294967294u);
}

void TimeLog::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'B');
    setFileName(readString(attrs, QStringLiteral("A"), true));
    unsigned v = 0;
    if (readUInt(v, attrs, QStringLiteral("B"), false))
    {
        setLength(v);
    }
    else
    {
        resetLength();
    }
}

void TimeLog::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), m_fileName, true);
    writeUInt(attrs, QStringLiteral("B"), m_length.value, m_length.present, false);
}
} // namespace IsoXml
