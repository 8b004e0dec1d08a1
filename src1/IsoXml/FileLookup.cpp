#include "IsoXml/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace IsoXml
{
QString findTaskDataFile(const QString& directory, const QString& fileName)
{
    const QString exact = QStringLiteral("%1/%2").arg(directory, fileName);
    if (QFileInfo::exists(exact))
    {
        return exact;
    }
    const QStringList entries = QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
    {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
        {
            return QStringLiteral("%1/%2").arg(directory, entry);
        }
    }
    // Not there in any case: the caller reports the name it was asked for.
    return exact;
}
} // namespace IsoXml
