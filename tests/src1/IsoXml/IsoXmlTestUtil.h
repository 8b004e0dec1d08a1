// Helpers shared by the task-data tests.
#pragma once

#include "IsoXml/BaseNode.h"
#include "IsoXml/BaseReader.h"
#include "IsoXml/Exception.h"

#include <QString>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <functional>
#include <string>

namespace IsoXmlTest
{
// The attributes of the first start tag in a snippet such as <X A="1" B=""/>.
inline QXmlStreamAttributes attrsOf(const QString& snippet)
{
    QXmlStreamReader xml(snippet);
    while (!xml.atEnd())
    {
        if (xml.readNext() == QXmlStreamReader::StartElement)
        {
            return xml.attributes();
        }
    }
    return {};
}

// The message of the exception that f throws; empty when it throws none.
inline std::string errorOf(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const IsoXml::Exception& e)
    {
        return e.message().toStdString();
    }
    return std::string();
}

inline std::string str(const QXmlStreamAttributes& attrs)
{
    QString out;
    for (const auto& a : attrs)
    {
        out += QStringLiteral("%1=\"%2\" ").arg(a.qualifiedName().toString(), a.value().toString());
    }
    return out.trimmed().toStdString();
}

// "CODE:line" per node up to and including the end of file, e.g. "ISO:1 CTR:1 END:1 END:1 EOF:1".
std::string dump(IsoXml::BaseReader& reader);

QString dataDir();
QString sandboxDir();
void writeFile(const QString& path, const QByteArray& content);
} // namespace IsoXmlTest
