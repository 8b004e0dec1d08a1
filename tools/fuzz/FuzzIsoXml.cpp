// ISO 11783-10 task data from a USB drive, through each of its readers. The first byte picks the
// reader: 'D' a document (strict, lenient and in log format mode), 'T' a time log (header, then
// the data file), 'G' a grid's binary cells, 'X' a task set in external files (TaskData.xml,
// TSK00001.xml, TLG00001.xml, TLG00001.bin, GRD00001.bin); the parts are separated by "\n--\n".
#include "FuzzSupport.h"

#include "IsoXml/BaseNode.h"
#include "IsoXml/Exception.h"
#include "IsoXml/ExtReader.h"
#include "IsoXml/GridReader.h"
#include "IsoXml/LogReader.h"
#include "IsoXml/Reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QString>

#include <memory>

namespace
{
// Every node up to the end, or to the first error; every fifth node's children skipped when asked.
void vReadAll(IsoXml::BaseReader& reader, bool skipSome)
{
    try
    {
        for (int i = 0; i < 200000 && reader.readNext(); ++i)
        {
            if (const IsoXml::BaseNode* node = reader.current())
            {
                node->type();
                node->lineNumber();
            }
            if (skipSome && i % 5 == 4)
                reader.skipCurrentElement();
        }
    }
    catch (const IsoXml::Exception&)
    {
    }
    reader.close();
}

void vDocument(const QByteArray& bytes)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        try
        {
            auto* buffer = new QBuffer;
            buffer->setData(bytes);
            buffer->open(QIODevice::ReadOnly);
            std::unique_ptr<IsoXml::Reader> reader(IsoXml::createReader(buffer, true, mode == 1, mode == 2));
            vReadAll(*reader, mode == 0);
        }
        catch (const IsoXml::Exception&)
        {
        }
    }
    try
    {
        auto* buffer = new QBuffer;
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        const IsoXml::LogFormat format = IsoXml::readLogFormat(IsoXml::createReader(buffer, true, false, true));
    }
    catch (const IsoXml::Exception&)
    {
    }
}

void vTimeLog(const std::vector<std::string_view>& parts)
{
    const std::string folder = SvFuzz::path("tlg");
    SvFuzz::vFreshFolder(folder);
    SvFuzz::bWriteFile(folder + "/TLG00001.xml", parts[0]);
    SvFuzz::bWriteFile(folder + "/TLG00001.bin", parts.size() > 1 ? parts[1] : std::string_view());
    try
    {
        std::unique_ptr<IsoXml::LogReader> reader(IsoXml::openLogReader(QString::fromStdString(folder + "/TLG00001")));
        vReadAll(*reader, false);
    }
    catch (const IsoXml::Exception&)
    {
    }
}

void vGrid(const QByteArray& bytes)
{
    try
    {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        auto stream = std::make_unique<QDataStream>(buffer.get());
        IsoXml::GridReader reader(QStringLiteral("grid"), std::move(stream), std::move(buffer));
        vReadAll(reader, true);
    }
    catch (const IsoXml::Exception&)
    {
    }
}

void vExternalFiles(const std::vector<std::string_view>& parts)
{
    static const char* const kNames[] = {"TaskData.xml", "TSK00001.xml", "TLG00001.xml", "TLG00001.bin",
                                         "GRD00001.bin"};
    const std::string folder = SvFuzz::path("task");
    SvFuzz::vFreshFolder(folder);
    for (std::size_t i = 0; i < parts.size() && i < 5; ++i)
        SvFuzz::bWriteFile(folder + "/" + kNames[i], parts[i]);
    for (bool lenient : {false, true})
    {
        try
        {
            IsoXml::ExtReader reader(QString::fromStdString(folder), lenient);
            vReadAll(reader, false);
        }
        catch (const IsoXml::Exception&)
        {
        }
    }
}
} // namespace

int SvFuzz::isoXml(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    if (size == 0)
        return 0;
    const char kind = static_cast<char>(data[0]);
    const std::string_view rest = view(data + 1, size - 1);
    const QByteArray bytes(rest.data(), static_cast<qsizetype>(rest.size()));
    switch (kind)
    {
    case 'D': vDocument(bytes); break;
    case 'T': vTimeLog(parts(rest, 2)); break;
    case 'G': vGrid(bytes); break;
    case 'X': vExternalFiles(parts(rest, 5)); break;
    default: vDocument(bytes); break;
    }
    return 0;
}
