#include "IsoXml/Writer.h"

#include "IsoXml/Message.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <memory>

namespace IsoXml
{
Writer::Writer(const QString& name, QXmlStreamWriter* xml, QIODevice* device)
    : m_name(name), m_xml(xml), m_device(device)
{
}

Writer::~Writer()
{
    close();
}

void Writer::close()
{
    delete m_xml;
    m_xml = nullptr;
    if (m_device)
    {
        // A file opened by openWriter is written beside its target and takes its place here.
        if (auto* saveFile = qobject_cast<QSaveFile*>(m_device))
        {
            saveFile->commit();
        }
        else
        {
            m_device->close();
        }
        delete m_device;
        m_device = nullptr;
    }
}

void Writer::writeNode(const BaseNode* node)
{
    beginNode(node);
    endNode();
}

ExtWriter::ExtWriter(const QString& directory, const QString& fileName) : m_directory(directory)
{
    m_writers.append(openWriter(QStringLiteral("%1/%2").arg(directory, fileName)));
}

ExtWriter::ExtWriter(const QString& directory) : ExtWriter(directory, QStringLiteral("TaskData.xml")) {}

ExtWriter::~ExtWriter()
{
    close();
}

void ExtWriter::close()
{
    while (!m_writers.isEmpty())
    {
        BaseWriter* bottom = m_writers.takeFirst();
        bottom->close();
        delete bottom;
    }
}

Writer* createWriter(QXmlStreamWriter* xml)
{
    return new Writer(QStringLiteral("Unknown"), xml, nullptr);
}

Writer* createWriter(QIODevice* device, bool ownsDevice)
{
    return new Writer(QStringLiteral("Unknown"), new QXmlStreamWriter(device), ownsDevice ? device : nullptr);
}

Writer* createWriter(QString* text)
{
    return new Writer(QStringLiteral("Unknown"), new QXmlStreamWriter(text), nullptr);
}

Writer* openWriter(const QString& path)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Text))
    {
        raise(QStringLiteral("Failed to open file, \"%1\", for writing."), {path});
    }
    auto* xml = new QXmlStreamWriter(file.get());
    return new Writer(path, xml, file.release());
}
} // namespace IsoXml
