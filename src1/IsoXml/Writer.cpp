/*
 * Opens targets for XML output and shuts them down in the right order. A Writer pairs an XML
 * stream with the device below it, which it may or may not own. ExtWriter opens a file in a
 * directory and holds its writer in a list that it closes as a whole. Both close themselves on
 * destruction.
 */
#include "IsoXml/Writer.h"

#include "IsoXml/Message.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <memory>

namespace IsoXml
{
Writer::Writer(const QString& name, std::unique_ptr<QXmlStreamWriter> xml, std::unique_ptr<QIODevice> device)
    : m_name(name), m_xml(std::move(xml)), m_device(std::move(device))
{
}

Writer::~Writer()
{
    close();
}

void Writer::close()
{
    // The stream holds a plain pointer to the device, so it has to go before the device is closed
    // and deleted.
    m_xml.reset();
    if (m_device)
    {
        // A file opened by openWriter is written beside its target and takes its place here.
        if (auto* saveFile = qobject_cast<QSaveFile*>(m_device.get()))
        {
            // A QSaveFile is finished with commit, which moves the temporary file over the target;
            // destroyed without it, the new content is dropped.
            saveFile->commit();
        }
        else
        {
            m_device->close();
        }
        // Emptying the pointer makes a second close do nothing, which the destructor relies on
        // after an explicit close.
        m_device.reset();
    }
}

void Writer::writeNode(const BaseNode* node)
{
    beginNode(node);
    endNode();
}

ExtWriter::ExtWriter(const QString& directory, const QString& fileName) : m_directory(directory)
{
    m_writers.push_back(openWriter(QStringLiteral("%1/%2").arg(directory, fileName)));
}

ExtWriter::ExtWriter(const QString& directory) : ExtWriter(directory, QStringLiteral("TaskData.xml")) {}

ExtWriter::~ExtWriter()
{
    close();
}

void ExtWriter::close()
{
    // Bottom first, as the files were opened.
    for (std::unique_ptr<BaseWriter>& writer : m_writers)
    {
        writer->close();
        writer.reset();
    }
    m_writers.clear();
}

std::unique_ptr<Writer> createWriter(std::unique_ptr<QXmlStreamWriter> xml)
{
    return std::make_unique<Writer>(QStringLiteral("Unknown"), std::move(xml), nullptr);
}

std::unique_ptr<Writer> createWriter(QIODevice* device, bool ownsDevice)
{
    // Without ownership the writer gets a null device and close leaves the caller's device open,
    // so the caller must keep it alive as long as the writer.
    return std::make_unique<Writer>(QStringLiteral("Unknown"), std::make_unique<QXmlStreamWriter>(device),
                                    std::unique_ptr<QIODevice>(ownsDevice ? device : nullptr));
}

std::unique_ptr<Writer> createWriter(QString* text)
{
    return std::make_unique<Writer>(QStringLiteral("Unknown"), std::make_unique<QXmlStreamWriter>(text), nullptr);
}

std::unique_ptr<Writer> openWriter(const QString& path)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Text))
    {
        raise(QStringLiteral("Failed to open file, \"%1\", for writing."), {path});
    }
    // The stream takes the raw pointer before the file is moved into the writer; the move hands
    // over ownership, and the file object stays at the same address.
    auto xml = std::make_unique<QXmlStreamWriter>(file.get());
    return std::make_unique<Writer>(path, std::move(xml), std::move(file));
}
} // namespace IsoXml
