#include "Jobs/VaxmorInfo.h"

#include "Tools/SvClock.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <fcntl.h>
#include <unistd.h>

namespace
{
const QString kId = QStringLiteral("ID");

QString freshId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace

namespace VaxmorInfo
{
VaxmorInfo::VaxmorInfo()
{
    createNewId();
}

VaxmorInfo::~VaxmorInfo() = default;

bool VaxmorInfo::read(QIODevice*)
{
    return false;
}

bool VaxmorInfo::write(QIODevice*)
{
    return false;
}

QString VaxmorInfo::name() const
{
    return {};
}

QString VaxmorInfo::id() const
{
    const DataItem* found = item(kId);
    return found ? found->value : QString();
}

void VaxmorInfo::createNewId()
{
    m_data.replace(kId, DataItem(freshId()));
}

void VaxmorInfo::clear()
{
    const QString keep = id();
    m_data.clear();
    m_data.replace(kId, DataItem(keep));
}

void VaxmorInfo::setValue(const QString& key, const QString& text)
{
    m_data.replace(key, DataItem(text));
}

const DataItem* VaxmorInfo::item(const QString& key) const
{
    const auto it = m_data.constFind(key);
    return it == m_data.constEnd() ? nullptr : &it.value();
}

void VaxmorInfo::setNumberList(const QString& key, const QString& attributeName, const QList<double>& numbers)
{
    m_data.remove(key);
    for (qsizetype i = 0; i < numbers.size(); ++i)
    {
        DataItem entry(QString::number(numbers[i], 'f', 6));
        entry.attributes.insert(attributeName, QString::number(i + 1));
        m_data.insert(key, entry);
    }
}

QList<double> VaxmorInfo::numberList(const QString& key, const QString& attributeName) const
{
    const qsizetype count = m_data.count(key);
    QList<double> numbers(count, 0.0);
    for (auto it = m_data.constFind(key); it != m_data.constEnd() && it.key() == key; ++it)
    {
        // The writer never leaves a position out or out of range; a file edited by hand may, and
        // such an entry is passed over rather than trusted.
        bool ok = false;
        const qsizetype position = it.value().attributes.value(attributeName).toLongLong(&ok);
        if (!ok || position < 1 || position > count)
            continue;
        numbers[position - 1] = it.value().value.toDouble();
    }
    return numbers;
}
} // namespace VaxmorInfo

namespace VaxmorInfoXML
{
namespace
{
void writeList(QXmlStreamWriter& xml, const VaxmorInfo::DataList& list)
{
    for (auto it = list.constBegin(); it != list.constEnd(); ++it)
    {
        const VaxmorInfo::DataItem& entry = it.value();
        xml.writeStartElement(it.key());
        for (auto a = entry.attributes.constBegin(); a != entry.attributes.constEnd(); ++a)
            xml.writeAttribute(a.key(), a.value());
        writeList(xml, entry.children);
        if (!entry.value.isEmpty())
            xml.writeCharacters(entry.value);
        xml.writeEndElement();
    }
}

bool writeDocument(QIODevice* device, const VaxmorInfo::DataList& list, const QString& docType,
                   const QString& formatVersion)
{
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeComment(QStringLiteral("  Vaxmor QM %1 File  ").arg(docType));
    const timeval now = SvClock::wallNow();
    const QDateTime created = QDateTime::fromMSecsSinceEpoch(qint64(now.tv_sec) * 1000, Qt::UTC);
    xml.writeComment(QStringLiteral("  Created: %1  ").arg(created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
    xml.writeDTD(QStringLiteral("<!DOCTYPE %1>").arg(docType));
    xml.writeStartElement(docType);
    xml.writeAttribute(QStringLiteral("formatVersion"), formatVersion);
    writeList(xml, list);
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The whole document goes to a temporary file in the same folder, which takes the old file's
// place only once it is complete and on the disk.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    if (out.write(bytes) != bytes.size() || !out.flush() || ::fsync(out.handle()) != 0)
    {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    syncFolderOf(path);
    return true;
}

// Reads up to the next start element of the current level. False when the level ends (its
// enclosing end tag), the document ends or the reader fails.
bool nextStartOfLevel(QXmlStreamReader& xml)
{
    while (!xml.atEnd())
    {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            return true;
        if (token == QXmlStreamReader::EndElement)
            return false;
    }
    return false;
}

bool ignorable(const QXmlStreamReader& xml)
{
    return xml.isComment() || (xml.isCharacters() && (xml.isWhitespace() || xml.isCDATA()));
}

// Real records nest a few levels at most. The reader recurses once per level, so a crafted file
// nested thousands deep would overflow the stack; it is refused as damaged instead.
constexpr int kMaxDepth = 100;

// Reads the items of one level; the current token is the first item's start tag. depth counts the
// levels below the root, this one included.
void readLevel(QXmlStreamReader& xml, VaxmorInfo::DataList* list, int depth)
{
    if (depth > kMaxDepth)
    {
        xml.raiseError(QStringLiteral("elements nested more than %1 levels deep").arg(kMaxDepth));
        return;
    }
    for (;;)
    {
        const QString key = xml.name().toString();
        VaxmorInfo::DataItem entry;
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const QXmlStreamAttribute& a : attributes)
            entry.attributes.insert(a.name().toString(), a.value().toString());

        xml.readNext();
        while (!xml.atEnd() && ignorable(xml))
            xml.readNext();
        if (xml.isStartElement())
            readLevel(xml, &entry.children, depth + 1);
        else if (xml.isCharacters())
            entry.value = xml.text().toString();

        if (key == kId)
            list->replace(key, entry);
        else
            list->insert(key, entry);

        // On to this element's end tag; a start tag on the way is taken as the next item.
        while (!xml.atEnd() && !xml.isEndElement() && !xml.isStartElement())
            xml.readNext();
        if (xml.isStartElement() && !xml.hasError())
            continue;
        if (xml.atEnd() || !nextStartOfLevel(xml))
            return;
    }
}
} // namespace

bool replaceFileWith(const QString& path, const QByteArray& bytes)
{
    return replaceFile(path, bytes);
}

bool write(QIODevice* device, const VaxmorInfo::DataList& list, const QString& docType, const QString& formatVersion)
{
    if (!device)
        return false;
    auto* file = qobject_cast<QFile*>(device);
    if (file && !file->isOpen())
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const bool ok = writeDocument(&buffer, list, docType, formatVersion);
        return ok && replaceFile(file->fileName(), buffer.data());
    }
    if (!device->isOpen())
        device->open(QIODevice::WriteOnly | QIODevice::Text);
    if (!device->isOpen())
        return false;
    bool ok = writeDocument(device, list, docType, formatVersion);
    if (auto* fileDevice = qobject_cast<QFileDevice*>(device))
        ok = fileDevice->flush() && ok;
    device->close();
    return ok;
}

namespace
{
QString readerProblem(const QXmlStreamReader& xml)
{
    return QStringLiteral("line %1, column %2: %3").arg(xml.lineNumber()).arg(xml.columnNumber()).arg(xml.errorString());
}

// Why the root element was not taken, or empty when it was.
QString rootProblem(const QXmlStreamReader& xml, const QString& baseElement)
{
    if (xml.hasError())
        return readerProblem(xml);
    if (!xml.isStartElement())
        return QStringLiteral("no root element");
    if (xml.name() != baseElement)
        return QStringLiteral("root element %1, not %2").arg(xml.name().toString(), baseElement);
    const QStringView version = xml.attributes().value(QStringLiteral("formatVersion"));
    if (version != QStringLiteral("1.0"))
        return QStringLiteral("format version \"%1\", not \"1.0\"").arg(version.toString());
    return {};
}
} // namespace

bool read(QIODevice* device, VaxmorInfo::DataList* list, const QString& baseElement, bool* partial, QString* problem)
{
    if (partial)
        *partial = false;
    if (problem)
        problem->clear();
    if (!device || !list)
        return false;
    if (!device->isOpen())
        device->open(QIODevice::ReadOnly | QIODevice::Text);
    if (!device->isOpen())
    {
        if (problem)
            *problem = device->errorString();
        return false;
    }

    QXmlStreamReader xml(device);
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    const QString refused = rootProblem(xml, baseElement);
    if (!refused.isEmpty())
    {
        if (problem)
            *problem = refused;
        device->close();
        return false;
    }
    if (nextStartOfLevel(xml))
        readLevel(xml, list, 1);
    if (partial)
        *partial = xml.hasError();
    if (problem && xml.hasError())
        *problem = readerProblem(xml);
    device->close();
    return true;
}
} // namespace VaxmorInfoXML
