// The writing side: writers open, own and close their targets. Node content is not written in
// this system; a node's attributes come from BaseNode::writeAttributes.
#pragma once

#include <QList>
#include <QString>

class QIODevice;
class QXmlStreamWriter;

namespace IsoXml
{
class BaseNode;

class BaseWriter
{
public:
    BaseWriter() = default;
    virtual ~BaseWriter() = default;
    BaseWriter(const BaseWriter&) = delete;
    BaseWriter& operator=(const BaseWriter&) = delete;

    virtual void close() = 0;
    virtual void beginNode(const BaseNode* node) = 0;
    virtual void endNode() = 0;
    virtual void writeNode(const BaseNode* node) = 0;
};

class Writer : public BaseWriter
{
public:
    // Takes the XML stream writer, and the device when one is given.
    Writer(const QString& name, QXmlStreamWriter* xml, QIODevice* device);
    ~Writer() override;

    void close() override;
    void beginNode(const BaseNode*) override {}
    void endNode() override {}
    void writeNode(const BaseNode* node) override;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    QString m_name;
    QXmlStreamWriter* m_xml;
    QIODevice* m_device;
};

class ExtWriter : public BaseWriter
{
public:
    ExtWriter(const QString& directory, const QString& fileName);
    explicit ExtWriter(const QString& directory);
    ~ExtWriter() override;

    void close() override;
    void beginNode(const BaseNode*) override {}
    void endNode() override {}
    void writeNode(const BaseNode*) override {}

private:
    QString m_directory;
    QList<BaseWriter*> m_writers;
};

Writer* createWriter(QXmlStreamWriter* xml);
Writer* createWriter(QIODevice* device, bool ownsDevice);
Writer* createWriter(QString* text);
// The file is replaced only when the writer is closed; until then the old content stays whole.
Writer* openWriter(const QString& path);
} // namespace IsoXml
