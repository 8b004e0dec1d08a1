// Reads a task-data XML document (TaskData.xml, an external file, a time-log header) as nodes.
#pragma once

#include "IsoXml/BaseReader.h"

#include <QXmlStreamReader>

#include <memory>

class QIODevice;

namespace IsoXml
{
class Reader : public BaseReader
{
public:
    // device: the one the XML stream reads, when the reader is to close and delete it.
    Reader(const QString& name, std::unique_ptr<QXmlStreamReader> xml, bool lenient, bool logFormatMode,
           std::unique_ptr<QIODevice> device);
    ~Reader() override;

    void close() override;
    bool readNext() override;
    bool skipCurrentElement() override;

    bool lenient() const { return m_lenient; }
    bool logFormatMode() const { return m_logFormatMode; }

private:
    int currentLine() const;
    // The node type of a tag, or -1 when the code is unknown.
    int tagType(const QString& tag) const;
    bool readStartElement();
    bool readEndElement();
    [[noreturn]] void failAndClear(const QString& pattern, const QStringList& args);

    bool m_lenient;
    bool m_logFormatMode;
    std::unique_ptr<QXmlStreamReader> m_xml;
    std::unique_ptr<QIODevice> m_device;
};

std::unique_ptr<Reader> createReader(const QString& xmlText, bool lenient, bool logFormatMode);
std::unique_ptr<Reader> createReader(std::unique_ptr<QXmlStreamReader> xml, bool lenient, bool logFormatMode);
// ownsDevice: the reader takes the device and deletes it when it closes.
std::unique_ptr<Reader> createReader(QIODevice* device, bool ownsDevice, bool lenient, bool logFormatMode);
std::unique_ptr<Reader> openReader(const QString& path, bool lenient, bool logFormatMode);
} // namespace IsoXml
