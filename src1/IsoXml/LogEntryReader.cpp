/*
 * Checks one parenthesised record, splits it at the commas and converts the parts on demand. Each
 * read method draws the next part through takeNext(), so calls must follow the order of the values
 * in the record. A malformed record, a missing part or a failed conversion raises an exception
 * that names the record number.
 */
#include "IsoXml/LogEntryReader.h"

#include "IsoXml/Message.h"

#include <QLocale>
#include <QRegularExpression>

namespace IsoXml
{
namespace
{
// Inner parentheses are refused, while spaces around the outer pair are allowed.
const QString kEntryPattern = QStringLiteral("^\\s*\\([^\\(\\)]*\\)\\s*$");
}

LogEntryReader::LogEntryReader(int recordNumber, const QString& line) : m_recordNumber(recordNumber)
{
    static const QRegularExpression re(kEntryPattern);
    if (!re.match(line).hasMatch())
    {
        raise(QStringLiteral("Error (LogEntryReader:%1): Invalid entry found, \"%2\". It must be in the form \"%3\"."),
              {QString::number(recordNumber), line, kEntryPattern});
    }
    // Trimming must come first, so that the characters cut off at both ends are the parentheses
    // themselves.
    const QString inner = line.trimmed().mid(1).chopped(1);
    // Empty parts are kept to hold later values in place: "(1,,3)" gives three values, and "()"
    // gives one empty value.
    m_values = inner.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

QString LogEntryReader::takeNext(const QString& label)
{
    if (m_position >= m_values.size())
    {
        raise(QStringLiteral("Error (LogEntryReader:%1): Attempted to read more than found entry parts, %2, for "
                             "\"%3\"."),
              {QString::number(m_recordNumber), QString::number(m_values.size()), label});
    }
    // The position moves on before any conversion, so a value that fails to convert is still used
    // up.
    return m_values.at(m_position++).trimmed();
}

// The position named in a conversion error is the value just taken.
void LogEntryReader::raiseValueError(const QString& pattern, const QStringList& args) const
{
    // These two fill %1 and %2, which is why the callers' patterns start at %3. For record 7 and a
    // bad second value the message begins "Error (LogEntryReader:7:1): ".
    QStringList all{QString::number(m_recordNumber), QString::number(m_position - 1)};
    all += args;
    raise(QStringLiteral("Error (LogEntryReader:%1:%2): ") + pattern, all);
}

QString LogEntryReader::readString(const QString& label)
{
    return takeNext(label);
}

int LogEntryReader::readInt(const QString& label)
{
    const QString text = takeNext(label);
    bool ok = false;
    // With base 10 fixed, "010" is ten and "0x10" fails. A number outside the range of int fails
    // too.
    const int v = text.toInt(&ok, 10);
    if (!ok)
    {
        raiseValueError(QStringLiteral("The integer attribute \"%3\" was not an integer parsible value, \"%4\"."),
                        {label, text});
    }
    return v;
}

unsigned LogEntryReader::readUInt(const QString& label)
{
    const QString text = takeNext(label);
    bool ok = false;
    const unsigned v = text.toUInt(&ok, 10);
    if (!ok)
    {
        raiseValueError(QStringLiteral("The unsigned integer for \"%3\" was not an integer parsible value, \"%4\"."),
                        {label, text});
    }
    return v;
}

double LogEntryReader::readDouble(const QString& label)
{
    const QString text = takeNext(label);
    bool ok = false;
    // The C locale expects a point as decimal separator, whatever the user's settings are.
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok)
    {
        raiseValueError(QStringLiteral("The double for \"%3\" was not a double parsible value, \"%4\"."),
                        {label, text});
    }
    return v;
}

int LogEntryReader::readHex(const QString& label)
{
    QString text = takeNext(label);
    if (text.startsWith(QLatin1String("0x")))
    {
        // "0x1F" is reduced to "1F" and gives 31. An error message therefore shows the text
        // without its prefix.
        text.remove(0, 2);
    }
    bool ok = false;
    // The result must fit a signed int, so "FFFFFFFF" raises an error.
    const int v = text.toInt(&ok, 16);
    if (!ok)
    {
        raiseValueError(
            QStringLiteral("The hexadecimal for \"%3\" was not an hexadecimal integer parsible value, \"%4\"."),
            {label, text});
    }
    return v;
}

QDateTime LogEntryReader::readDateTime(const QString& label)
{
    const QString text = takeNext(label);
    const QDateTime v = QDateTime::fromString(text, Qt::ISODate);
    if (!v.isValid())
    {
        raiseValueError(QStringLiteral("The date for \"%3\" was not a date parsible value in the ISO 8601 format "
                                       "(Qt::ISODate), \"%4\"."),
                        {label, text});
    }
    return v;
}

QDateTime LogEntryReader::readDuration(const QString& label)
{
    const QString text = takeNext(label);
    // Ends every call, after the value has been taken. The text comes before the label here, the
    // reverse of the other methods.
    raiseValueError(QStringLiteral("Currently durations are not implemented. Can't parse \"%3\" for \"%4\"."),
                    {text, label});
}
} // namespace IsoXml
