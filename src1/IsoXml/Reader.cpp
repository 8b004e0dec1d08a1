/*
 * Turns an XML token stream into nodes, one per step. readNext pulls tokens, passes over those
 * that yield no node, and hands element starts and ends to readStartElement and readEndElement,
 * which build a node and make it current. In lenient mode an element that is unknown or whose
 * attributes fail to load is skipped with its whole content; in strict mode the current node is
 * cleared and an exception raised. A reader begins on a StartOfFile mark and stands on an
 * EndOfFile mark once the document ends. The factory functions differ in the text source and in
 * who owns the device.
 */
#include "IsoXml/Reader.h"

#include "IsoXml/BaseNodeWithLogData.h"
#include "IsoXml/Exception.h"
#include "IsoXml/Message.h"
#include "IsoXml/StructureNodes.h"

#include <QFile>
#include <QXmlStreamReader>

#include <memory>

namespace IsoXml
{
Reader::Reader(const QString& name, std::unique_ptr<QXmlStreamReader> xml, bool lenient, bool logFormatMode,
               std::unique_ptr<QIODevice> device)
    : m_lenient(lenient), m_logFormatMode(logFormatMode), m_xml(std::move(xml)), m_device(std::move(device))
{
    setName(name);
    setCurrent(std::make_unique<StartOfFile>());
}

Reader::~Reader()
{
    close();
}

// Can be called more than once, as the destructor does after an explicit close. The stream goes
// first because it may still point at the device; afterwards readNext returns false.
void Reader::close()
{
    m_xml.reset();
    setCurrent(nullptr);
    if (m_device)
    {
        m_device->close();
        m_device.reset();
    }
}

// Needs an open reader, since close() drops the stream that counts the lines.
int Reader::currentLine() const
{
    return int(m_xml->lineNumber());
}

// Clears first so that a caller who catches the exception can't take the previous node for the one
// that failed.
void Reader::failAndClear(const QString& pattern, const QStringList& args)
{
    setCurrent(nullptr);
    raise(pattern, args);
}

int Reader::tagType(const QString& tag) const
{
    if (tag == QLatin1String("ISO11783_TaskData"))
    {
        return NodeType::ISO;
    }
    try
    {
        // The lookup raises on an unknown code; turning that into -1 lets the callers choose
        // between skipping and failing.
        return nodeTypeFromCode(tag);
    }
    catch (const Exception&)
    {
        return -1;
    }
}

bool Reader::readNext()
{
    if (!m_xml)
    {
        return false;
    }
    // Once the end is reached, further calls keep returning false and leave the EndOfFile mark
    // current.
    if (m_xml->tokenType() == QXmlStreamReader::EndDocument)
    {
        return false;
    }
    for (;;)
    {
        const QXmlStreamReader::TokenType token = m_xml->readNext();
        if (m_xml->hasError())
        {
            failAndClear(QStringLiteral("XML stream error in %1 at %2: %3"),
                         {name(), QString::number(currentLine()), m_xml->errorString()});
        }
        switch (token)
        {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
            continue;
        case QXmlStreamReader::Characters:
            // Indentation between elements arrives here as whitespace. Other text is tolerated
            // only in lenient mode.
            if (m_xml->isWhitespace() || m_lenient)
            {
                continue;
            }
            raise(QStringLiteral("ISO XML shouldn't contain out of element text (%1:%2)."),
                  {name(), QString::number(currentLine())});
        case QXmlStreamReader::EndDocument:
        {
            auto eof = std::make_unique<EndOfFile>();
            eof->setLineNumber(currentLine());
            setCurrent(std::move(eof));
            // False means that no element follows, although the current node has just become the
            // EndOfFile mark.
            return false;
        }
        case QXmlStreamReader::StartElement:
            return readStartElement();
        case QXmlStreamReader::EndElement:
            return readEndElement();
        // Tokens with no case above, such as a DTD or a processing instruction, fail even in
        // lenient mode.
        default:
            failAndClear(QStringLiteral("Unexpected ISO XML token type, \"%1\" found in %2 at %3."),
                         {m_xml->tokenString(), name(), QString::number(currentLine())});
        }
    }
}

bool Reader::readStartElement()
{
    const QString tag = m_xml->name().toString();
    const QString line = QString::number(currentLine());
    const int type = tagType(tag);
    // The structure marks are made by readers, never taken from a document.
    if (type < 0 || type == NodeType::SOF || type == NodeType::EOF_ || type == NodeType::END)
    {
        if (m_lenient)
        {
            return skipCurrentElement();
        }
        failAndClear(QStringLiteral("Current implementation doesn't known \"%1\" found in %2 at %3."),
                     {tag, name(), line});
    }
    std::unique_ptr<BaseNode> node = createNode(type);
    if (!node)
    {
        if (m_lenient)
        {
            return skipCurrentElement();
        }
        failAndClear(QStringLiteral("Current implementation doesn't implement \"%1\" found in %2 at %3."),
                     {tag, name(), line});
    }
    node->setLineNumber(currentLine());
    // Permission must be granted before readAttributes, because an empty attribute in a log header
    // marks its row as variable and that step checks the permission. An element that can't hold
    // log data fails here even in lenient mode.
    if (m_logFormatMode)
    {
        auto* logNode = dynamic_cast<BaseNodeWithLogData*>(node.get());
        if (!logNode)
        {
            failAndClear(QStringLiteral("Current implementation doesn't implement \"%1\" found in %2 at %3 as a "
                                        "node with log data."),
                         {tag, name(), line});
        }
        logNode->setVariableEntriesPermitted(true);
    }
    try
    {
        node->readAttributes(m_xml->attributes());
    }
    catch (const Exception& e)
    {
        // The half-loaded node is dropped, so it never becomes current.
        node.reset();
        if (m_lenient)
        {
            return skipCurrentElement();
        }
        failAndClear(QStringLiteral("Failed to load node for %1 in %2 at %3: %4"), {tag, name(), line, e.message()});
    }
    setCurrent(std::move(node));
    return true;
}

bool Reader::readEndElement()
{
    const QString tag = m_xml->name().toString();
    const int type = tagType(tag);
    if (type < 0)
    {
        if (m_lenient)
        {
            return skipCurrentElement();
        }
        nodeTypeFromCode(tag); // raises the lookup's own message
    }
    auto end = std::make_unique<EndElement>();
    end->setLineNumber(currentLine());
    end->setEndType(type);
    setCurrent(std::move(end));
    return true;
}

bool Reader::skipCurrentElement()
{
    if (!m_xml)
    {
        return false;
    }
    // Moves to the matching end tag, so the skipped element yields no EndElement node either. For
    // an unknown X in <TSK><X/><TIM/></TSK>, the next node is TIM.
    m_xml->skipCurrentElement();
    return readNext();
}

std::unique_ptr<Reader> createReader(const QString& xmlText, bool lenient, bool logFormatMode)
{
    return std::make_unique<Reader>(QStringLiteral("Unnamed"), std::make_unique<QXmlStreamReader>(xmlText), lenient,
                                    logFormatMode, nullptr);
}

std::unique_ptr<Reader> createReader(std::unique_ptr<QXmlStreamReader> xml, bool lenient, bool logFormatMode)
{
    return std::make_unique<Reader>(QStringLiteral("Unnamed"), std::move(xml), lenient, logFormatMode, nullptr);
}

// When ownsDevice is false the reader holds no device pointer of its own, but the stream still
// reads from it, so the caller must keep it alive until the reader is closed.
std::unique_ptr<Reader> createReader(QIODevice* device, bool ownsDevice, bool lenient, bool logFormatMode)
{
    return std::make_unique<Reader>(QStringLiteral("Unnamed"), std::make_unique<QXmlStreamReader>(device), lenient,
                                    logFormatMode, std::unique_ptr<QIODevice>(ownsDevice ? device : nullptr));
}

std::unique_ptr<Reader> openReader(const QString& path, bool lenient, bool logFormatMode)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->exists())
    {
        raise(QStringLiteral("File, \"%1\", does not exist."), {path});
    }
    if (!file->open(QIODevice::ReadOnly | QIODevice::Text))
    {
        raise(QStringLiteral("Failed to open file, \"%1\", for reading."), {path});
    }
    // The stream keeps a plain pointer to the file. Moving the unique_ptr below leaves the QFile
    // at the same address, so that pointer stays valid.
    auto xml = std::make_unique<QXmlStreamReader>(file.get());
    return std::make_unique<Reader>(path, std::move(xml), lenient, logFormatMode, std::move(file));
}
} // namespace IsoXml
