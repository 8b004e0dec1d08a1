// Reads a task-data XML document (TaskData.xml, an external file, a time-log header) as nodes.
#pragma once

#include "IsoXml/BaseReader.h"

class QIODevice;
class QXmlStreamReader;

namespace IsoXml
{
class Reader : public BaseReader
{
public:
    // Takes the XML stream reader; takes the device too when one is given.
    Reader(const QString& name, QXmlStreamReader* xml, bool lenient, bool logFormatMode, QIODevice* device);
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
    QXmlStreamReader* m_xml;
    QIODevice* m_device;
};

Reader* createReader(const QString& xmlText, bool lenient, bool logFormatMode);
Reader* createReader(QXmlStreamReader* xml, bool lenient, bool logFormatMode);
Reader* createReader(QIODevice* device, bool ownsDevice, bool lenient, bool logFormatMode);
Reader* openReader(const QString& path, bool lenient, bool logFormatMode);
} // namespace IsoXml
