// The writing side: writers open, own and close their targets. Node content is not written in
// this system; a node's attributes come from BaseNode::writeAttributes.
#pragma once

#include <QIODevice>
#include <QString>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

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
    // device: the one the XML stream writes, when the writer is to close and delete it.
    Writer(const QString& name, std::unique_ptr<QXmlStreamWriter> xml, std::unique_ptr<QIODevice> device);
    ~Writer() override;

    void close() override;
    void beginNode(const BaseNode*) override {}
    void endNode() override {}
    void writeNode(const BaseNode* node) override;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    QString m_name;
    std::unique_ptr<QXmlStreamWriter> m_xml;
    std::unique_ptr<QIODevice> m_device;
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
    std::vector<std::unique_ptr<BaseWriter>> m_writers;
};

std::unique_ptr<Writer> createWriter(std::unique_ptr<QXmlStreamWriter> xml);
// ownsDevice: the writer takes the device and deletes it when it closes.
std::unique_ptr<Writer> createWriter(QIODevice* device, bool ownsDevice);
std::unique_ptr<Writer> createWriter(QString* text);
// The file is replaced only when the writer is closed; until then the old content stays whole.
std::unique_ptr<Writer> openWriter(const QString& path);
} // namespace IsoXml
