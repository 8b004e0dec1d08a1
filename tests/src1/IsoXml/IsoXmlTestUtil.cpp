/*
 * Turns a reader's node stream into one line of text that tests can compare, and supplies the data
 * directory, a writable sandbox and a file writer.
 */
#include "IsoXmlTestUtil.h"

#include "TestEnv.h"

#include <QDir>
#include <QFile>

namespace IsoXmlTest
{
std::string dump(IsoXml::BaseReader& reader)
{
    QStringList parts;
    const auto add = [&]
    {
        const IsoXml::BaseNode* n = reader.current();
        parts << (n ? QStringLiteral("%1:%2").arg(IsoXml::nodeTypeCode(n->type())).arg(n->lineNumber())
                    : QStringLiteral("null"));
    };
    while (reader.readNext())
    {
        add();
    }
    // readNext() returns false on reaching the end-of-file node, so the loop misses it and this
    // call adds it.
    add();
    return parts.join(QLatin1Char(' ')).toStdString();
}

QString dataDir()
{
    return QStringLiteral(ISOXML_TEST_DATA);
}

QString sandboxDir()
{
    const QString dir = QString::fromStdString(TestEnv::root()) + QStringLiteral("/isoxml");
    QDir().mkpath(dir);
    return dir;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
    {
        f.write(content);
    }
}
} // namespace IsoXmlTest
