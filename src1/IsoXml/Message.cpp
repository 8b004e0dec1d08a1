/*
 * Builds message texts from numbered placeholders and throws them as exceptions.
 */
#include "IsoXml/Message.h"

#include "IsoXml/Exception.h"

namespace IsoXml
{
QString fillMessage(const QString& pattern, const QStringList& args)
{
    QString out;
    out.reserve(pattern.size() + 32);
    for (qsizetype i = 0; i < pattern.size(); ++i)
    {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1).isDigit())
        {
            qsizetype j = i + 1;
            int number = 0;
            // Takes two digits at most: "%123" is placeholder 12 followed by a "3".
            while (j < pattern.size() && pattern.at(j).isDigit() && j < i + 3)
            {
                number = number * 10 + pattern.at(j).digitValue();
                ++j;
            }
            // A number without a matching argument stays in the text as written.
            if (number >= 1 && number <= args.size())
            {
                out += args.at(number - 1);
                // Stops on the last digit, as the loop's own increment then steps past it.
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void raise(const QString& pattern, const QStringList& args)
{
    throw Exception(fillMessage(pattern, args));
}
} // namespace IsoXml
