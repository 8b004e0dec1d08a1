/*
 * Feeds small inputs to the XML, log, grid and external-file readers and compares the nodes they
 * deliver, mostly as the line of text that dump() makes. A Reader starts on a start-of-file node;
 * readNext() moves it forward and returns false on reaching the end-of-file node. Failures are
 * compared by their full message, which often quotes the source and the line, so a change of
 * wording breaks these tests. Inputs come from strings, memory buffers, the fixed data directory
 * or files written to the sandbox, where some cases overwrite the files of the one before.
 */
#include "IsoXmlTestUtil.h"

#include "IsoXml/ContactNode.h"
#include "IsoXml/ExtReader.h"
#include "IsoXml/GridCell.h"
#include "IsoXml/GridReader.h"
#include "IsoXml/LogReader.h"
#include "IsoXml/Position.h"
#include "IsoXml/Reader.h"
#include "IsoXml/StructureNodes.h"
#include "IsoXml/Time.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

namespace ReaderTestFile {

using namespace IsoXml;
using IsoXmlTest::dataDir;
using IsoXmlTest::dump;
using IsoXmlTest::errorOf;
using IsoXmlTest::sandboxDir;
using IsoXmlTest::writeFile;

namespace
{
const char* const kRoot =
    "<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"2\" ManagementSoftwareManufacturer=\"M\" "
    "ManagementSoftwareVersion=\"1\" DataTransferOrigin=\"1\">";

// The first readNext() on the result delivers the ISO node, so tests make one call before they
// reach the body.
std::unique_ptr<Reader> reader(const QString& body, bool lenient = false, bool logFormat = false)
{
    return std::unique_ptr<Reader>(
        createReader(QString::fromLatin1(kRoot) + body + "</ISO11783_TaskData>", lenient, logFormat));
}
} // namespace

TEST(IsoXmlReader, RootWithOneCustomerGivesTheDocumentedStream)
{
    std::unique_ptr<Reader> r(openReader(dataDir() + "/customer.xml", false, false));
    ASSERT_EQ(r->current()->type(), NodeType::SOF);
    EXPECT_EQ(r->current()->lineNumber(), 0);
    // The customer and the root each get an END node of their own.
    const int expected[] = {NodeType::ISO, NodeType::CTR, NodeType::END, NodeType::END};
    for (int type : expected)
    {
        ASSERT_TRUE(r->readNext());
        EXPECT_EQ(r->current()->type(), type);
    }
    EXPECT_FALSE(r->readNext());
    EXPECT_EQ(r->current()->type(), NodeType::EOF_);
    r->close();
    EXPECT_EQ(r->current(), nullptr);
    // A closed reader has no current node, and moving it on answers false instead of throwing.
    EXPECT_FALSE(r->readNext());
    EXPECT_FALSE(r->skipCurrentElement());
}

TEST(IsoXmlReader, GoldenDumps)
{
    struct Case
    {
        QString xml;
        bool lenient;
        const char* dump;
    };
    const QString root = QString::fromLatin1(kRoot);
    const Case cases[] = {
        {root + "<CTR A=\"CTR1\" B=\"x\"/></ISO11783_TaskData>", false, "ISO:1 CTR:1 END:1 END:1 EOF:1"},
        {"<?xml version=\"1.0\"?>\n<!-- c -->\n" + root +
             "\n  <CTR A=\"CTR1\" B=\"x\">\n  </CTR>\n</ISO11783_TaskData>\n",
         false, "ISO:3 CTR:4 END:5 END:6 EOF:7"},
        {"<ISO VersionMajor=\"4\" VersionMinor=\"2\" ManagementSoftwareManufacturer=\"M\" "
         "ManagementSoftwareVersion=\"1\" DataTransferOrigin=\"1\"/>",
         false, "ISO:1 END:1 EOF:1"},
        // Lenient: unknown codes, codes without a class and bad attributes are skipped with content.
        {root + "<ABC><CTR A=\"CTR1\" B=\"x\"/></ABC><DVC A=\"DVC1\"/><CTR A=\"bad\" B=\"x\"/>text"
                "<FRM A=\"FRM1\" B=\"f\"/></ISO11783_TaskData>",
         true, "ISO:1 FRM:1 END:1 END:1 EOF:1"},
        {root + "<SOF/><END/><EOF/><PGP A=\"PGP1\" B=\"g\"/></ISO11783_TaskData>", true,
         "ISO:1 PGP:1 END:1 END:1 EOF:1"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Reader> r(createReader(c.xml, c.lenient, false));
        EXPECT_EQ(dump(*r), c.dump) << c.xml.toStdString();
    }
}

TEST(IsoXmlReader, StrictErrors)
{
    struct Case
    {
        QString body;
        std::string error;
    };
    // The two wordings differ: ABC is no code at all, while GRD and DVC are codes without a node
    // class. SOF, END and EOF are codes too, but as element names they are treated like unknown
    // ones.
    const Case cases[] = {
        {"<ABC/>", "Current implementation doesn't known \"ABC\" found in Unnamed at 1."},
        {"<GRD/>", "Current implementation doesn't implement \"GRD\" found in Unnamed at 1."},
        {"<DVC/>", "Current implementation doesn't implement \"DVC\" found in Unnamed at 1."},
        {"<CTR A=\"CTR1\"/>", "Failed to load node for CTR in Unnamed at 1: Error (CTR:1): The required attribute "
                              "\"B\" was not found."},
        {"<SOF/>", "Current implementation doesn't known \"SOF\" found in Unnamed at 1."},
        {"<END/>", "Current implementation doesn't known \"END\" found in Unnamed at 1."},
        {"<EOF/>", "Current implementation doesn't known \"EOF\" found in Unnamed at 1."},
        {"<?pi x?>", "Unexpected ISO XML token type, \"ProcessingInstruction\" found in Unnamed at 1."},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Reader> r(reader(c.body));
        ASSERT_TRUE(r->readNext());
        EXPECT_EQ(errorOf([&] { r->readNext(); }), c.error) << c.body.toStdString();
        // The failed element leaves no current node behind. Stray text, tested next, throws before
        // the reader moves, so the ISO node stays current there.
        EXPECT_EQ(r->current(), nullptr);
    }

    std::unique_ptr<Reader> text(reader("stray"));
    ASSERT_TRUE(text->readNext());
    EXPECT_EQ(errorOf([&] { text->readNext(); }), "ISO XML shouldn't contain out of element text (Unnamed:1).");
    EXPECT_EQ(text->current()->type(), NodeType::ISO);

    std::unique_ptr<Reader> truncated(
        createReader(QString::fromLatin1(kRoot) + "<CTR A=\"CTR1\" B=\"x\">", false, false));
    // These two calls pass the root and the customer; the third then runs into the missing end
    // tags.
    truncated->readNext();
    truncated->readNext();
    EXPECT_EQ(errorOf([&] { truncated->readNext(); }), "XML stream error in Unnamed at 1: Premature end of document.");

    // Lenient mode skips elements and text it cannot use, but a processing instruction still
    // throws.
    std::unique_ptr<Reader> pi(reader("<?pi x?>", true));
    pi->readNext();
    EXPECT_NE(errorOf([&] { pi->readNext(); }), "");

    // The third argument turns on log format mode, which accepts only nodes that can hold log
    // data. Lenient mode does not soften that.
    std::unique_ptr<Reader> log(createReader("<CTR A=\"CTR1\" B=\"x\"/>", true, true));
    EXPECT_EQ(errorOf([&] { log->readNext(); }),
              "Current implementation doesn't implement \"CTR\" found in Unnamed at 1 as a node with log data.");

    EXPECT_EQ(errorOf([] { openReader("/nonexistent/TaskData.xml", false, false); }),
              "File, \"/nonexistent/TaskData.xml\", does not exist.");
}

TEST(IsoXmlReader, SkipCurrentElementDeliversTheNodeAfterTheEndTag)
{
    std::unique_ptr<Reader> r(reader("<PFD A=\"PFD1\" C=\"n\" D=\"5\"><PNT A=\"1\" C=\"1\" D=\"2\"/></PFD>"
                                     "<CTR A=\"CTR1\" B=\"x\"/>"));
    r->readNext();
    r->readNext();
    ASSERT_EQ(r->current()->type(), NodeType::PFD);
    // Skipping passes over the PNT child and the field's own end tag. No END is delivered for the
    // field, and the reader already stands on the next sibling, so another readNext() here would
    // step past the customer.
    ASSERT_TRUE(r->skipCurrentElement());
    EXPECT_EQ(r->current()->type(), NodeType::CTR);
}

TEST(IsoXmlReader, DeviceReaderOwnsTheDeviceOnlyWhenTold)
{
    QBuffer buffer;
    buffer.setData(QByteArray(kRoot) + "</ISO11783_TaskData>");
    buffer.open(QIODevice::ReadOnly);
    {
        // The inner block destroys the reader before the buffer is checked. With the last argument
        // false, the device must stay open for its owner.
        std::unique_ptr<Reader> r(createReader(&buffer, false, false, false));
        EXPECT_EQ(dump(*r), "ISO:1 END:1 EOF:1");
    }
    EXPECT_TRUE(buffer.isOpen());
}

TEST(IsoXmlLogReader, RecordsRepeatTheHeaderWithTheirValues)
{
    std::unique_ptr<LogReader> r(openLogReader(dataDir() + "/multi/TLG00001"));
    ASSERT_TRUE(r->readNext());
    EXPECT_EQ(r->current()->type(), NodeType::TIM);
    EXPECT_EQ(static_cast<Time*>(r->current())->timeType(), 4);
    ASSERT_TRUE(r->readNext());
    const auto* ptn = static_cast<Position*>(r->current());
    EXPECT_EQ(ptn->north().value, 51.5);
    EXPECT_EQ(ptn->east().value, 4.25);
    // dump() goes on from the current node, so TIM and PTN, already read, are missing here. The
    // numbers are lines of the data file, not of the header.
    EXPECT_EQ(dump(*r), "END:3 END:3 EOF:3");
}

TEST(IsoXmlLogReader, DataFileCases)
{
    struct Case
    {
        const char* header;
        const char* data;
        std::string result; // dump, or the error
    };
    // Empty attributes are the slots that each record fills in document order, here north and then
    // east; D has a value and is not read from the data.
    const char* const tim = "<TIM D=\"4\"><PTN A=\"\" B=\"\"/></TIM>";
    // Empty lines are counted but make no record, while a line with only spaces is an error.
    // Surplus values are ignored: the first record needs two of its four. "()" still counts as
    // one, empty, value, so it fails on parsing at index 0 and not on the number of parts. 91
    // parses well, and the node's own range check refuses it.
    const Case cases[] = {
        {tim, "", "EOF:0"},
        {tim, "\n\n", "EOF:2"},
        {tim, "(1,2,3,4)\r\n(5,6)", "TIM:1 PTN:1 END:1 END:1 TIM:2 PTN:2 END:2 END:2 EOF:2"},
        {tim, "  \n",
         "Error (LogEntryReader:1): Invalid entry found, \"  \". It must be in the form "
         "\"^\\s*\\([^\\(\\)]*\\)\\s*$\"."},
        {tim, "(1)", "Error (LogEntryReader:1): Attempted to read more than found entry parts, 1, for \"east\"."},
        {tim, "()", "Error (LogEntryReader:1:0): The double for \"north\" was not a double parsible value, \"\"."},
        {tim, "(91,0)",
         "Error (PTN:1): May not set the north to 91. The north must be at between -90 and 90 "
         "inclusively."},
        {"<TIM C=\"\" D=\"1\"/>", "(PT1H)",
         "Error (LogEntryReader:1:0): Currently durations are not implemented. Can't parse \"PT1H\" for \"duration\"."},
    };
    for (const Case& c : cases)
    {
        const QString base = sandboxDir() + "/TLG00009";
        // Every case uses the same base name, so both files must be rewritten before the reader
        // opens them.
        writeFile(base + ".xml", c.header);
        writeFile(base + ".bin", c.data);
        std::string result;
        // Opening and reading sit in the same lambda because either may throw; result then stays
        // empty and the message is compared instead.
        const std::string error = errorOf(
            [&]
            {
                std::unique_ptr<LogReader> r(openLogReader(base));
                result = dump(*r);
            });
        EXPECT_EQ(error.empty() ? result : error, c.result) << c.data;
    }
}

TEST(IsoXmlLogReader, FormatAndFileErrors)
{
    QString data = "(1)";
    // An empty format is accepted at creation and fails at the first read. The text stream only
    // points to the string, so data must outlive the reader.
    std::unique_ptr<LogReader> empty(createLogReader({}, std::make_unique<QTextStream>(&data)));
    EXPECT_EQ(errorOf([&] { empty->readNext(); }), "Error: Format index, 0, out of range, 0");

    EXPECT_EQ(errorOf([] { readLogFormat(nullptr); }), "Error: Can not read a format from a null reader.");
    EXPECT_EQ(errorOf([] { readLogFormat(createReader("<TIM D=\"1\"/>", false, false)); }),
              "Error: Can not read a format unless reader is in log format mode.");
    const QString base = sandboxDir() + "/TLG00008";
    // The header is read before the data file is looked for: with no .bin present, the wrong node
    // type is reported first. No test may write TLG00008.bin, or the last check here no longer
    // throws.
    writeFile(base + ".xml", "<CTR A=\"CTR1\" B=\"x\"/>");
    EXPECT_EQ(errorOf([&] { openLogReader(base); }),
              "Current implementation doesn't implement \"CTR\" found in " + base.toStdString() +
                  ".xml at 1 as a node with log data.");
    writeFile(base + ".xml", "<TIM D=\"1\"/>");
    EXPECT_EQ(errorOf([&] { openLogReader(base); }),
              "File, \"" + base.toStdString() + ".bin\", does not exist.");
}

namespace
{
std::unique_ptr<GridReader> gridOf(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    // The stream keeps a plain pointer to the buffer, so it is made before the buffer is moved.
    // Both then go to the reader, which keeps the device alive while it reads.
    auto stream = std::make_unique<QDataStream>(buffer.get());
    return std::make_unique<GridReader>("grid", std::move(stream), std::move(buffer));
}
} // namespace

TEST(IsoXmlGridReader, CellsAndEnds)
{
    // A cell is a big-endian 64-bit integer, the default byte order of QDataStream, and its value
    // becomes the number after TZN.
    std::unique_ptr<GridReader> one(gridOf(QByteArray::fromHex("0000000000000005")));
    ASSERT_TRUE(one->readNext());
    EXPECT_EQ(static_cast<GridCell*>(one->current())->treatmentZoneIdRef(), "TZN5");
    // Positions count cells, not lines: the cell starts at 0, and once it is read its END and the
    // EOF report 1.
    EXPECT_EQ(dump(*one), "END:1 EOF:1");

    EXPECT_EQ(dump(*gridOf(QByteArray())), "EOF:0");

    // The second cell is signed, so FFFFFFFFFFFFFFFE reads as -2. Skipping from the first cell
    // lands directly on it, without an END in between.
    std::unique_ptr<GridReader> two(gridOf(QByteArray::fromHex("0000000000000001FFFFFFFFFFFFFFFE")));
    ASSERT_TRUE(two->readNext());
    ASSERT_TRUE(two->skipCurrentElement());
    EXPECT_EQ(static_cast<GridCell*>(two->current())->treatmentZoneIdRef(), "TZN-2");
    EXPECT_EQ(dump(*two), "END:2 EOF:2");

    // Twelve bytes hold cell 0 and half of cell 1. The first two reads deliver cell 0 and its END,
    // and only the third meets the cut.
    std::unique_ptr<GridReader> truncated(gridOf(QByteArray::fromHex("000000000000000300000005")));
    ASSERT_TRUE(truncated->readNext());
    ASSERT_TRUE(truncated->readNext());
    EXPECT_EQ(errorOf([&] { truncated->readNext(); }), "Grid data in grid ends inside cell 1: a cell takes 8 bytes.");

    // The largest signed 64-bit value has 19 digits; with the three letters that makes 22
    // characters, over the limit of 14.
    std::unique_ptr<GridReader> huge(gridOf(QByteArray::fromHex("7FFFFFFFFFFFFFFF")));
    EXPECT_EQ(errorOf([&] { huge->readNext(); }),
              "Error (GCL:0): May not set the identifier to \"TZN9223372036854775807\" for the \"treatment zone "
              "identifier reference\". It is an invalid length, 22. Identifiers must be between 4 and 14 characters "
              "inclusively.");
}

TEST(IsoXmlGridReader, OpensTheBinFileOfABasePath)
{
    // The upper-case extension must be found from the base path alone; when no file matches, the
    // message names the lower-case form.
    writeFile(sandboxDir() + "/GRD00001.BIN", QByteArray::fromHex("0000000000000007"));
    std::unique_ptr<GridReader> r(openGridReader(sandboxDir() + "/GRD00001"));
    EXPECT_EQ(dump(*r), "GCL:0 END:1 EOF:1");
    EXPECT_EQ(errorOf([] { openGridReader("/nonexistent/GRD00002"); }),
              "File, \"/nonexistent/GRD00002.bin\", does not exist.");
}

TEST(IsoXmlExtReader, FollowsExternalFilesAndTimeLogs)
{
    ExtReader r(dataDir() + "/multi", false);
    // Line numbers are those of the file each node came from, which is why they fall from 4 to 3
    // in the middle. The XFR references are followed and do not show up as nodes.
    EXPECT_EQ(dump(r), "ISO:2 CTR:4 END:4 TSK:3 TIM:3 PTN:3 END:3 END:3 END:5 END:6 EOF:7");
    r.close();
    EXPECT_EQ(r.current(), nullptr);
    EXPECT_FALSE(r.readNext());
}

TEST(IsoXmlExtReader, FindsUpperCaseFileNames)
{
    const QString dir = sandboxDir() + "/upper";
    QDir().mkpath(dir);
    for (const char* name : {"TSK00001.xml", "TLG00001.xml", "TLG00001.bin"})
    {
        // The extension is put in upper case too. QFile::copy() never overwrites, so files already
        // in this directory stay as they are.
        QFile::copy(dataDir() + "/multi/" + name, dir + "/" + QString::fromLatin1(name).toUpper());
    }
    QFile::copy(dataDir() + "/multi/TaskData.xml", dir + "/TASKDATA.XML");
    ExtReader r(dir, false);
    EXPECT_EQ(dump(r), "ISO:2 CTR:4 END:4 TSK:3 TIM:3 PTN:3 END:3 END:3 END:5 END:6 EOF:7");
}

TEST(IsoXmlExtReader, ReferenceLoopsAndMissingFilesAreErrors)
{
    const QString dir = sandboxDir() + "/loop";
    QDir().mkpath(dir);
    writeFile(dir + "/TaskData.xml", QByteArray(kRoot) + "<XFR A=\"TSK00001\" B=\"1\"/></ISO11783_TaskData>");
    writeFile(dir + "/TSK00001.xml", "<XFC>\n<XFR A=\"TSK00002\" B=\"1\"/></XFC>");
    writeFile(dir + "/TSK00002.xml", "<XFC>\n\n<XFR A=\"TSK00001\" B=\"1\"/></XFC>");
    ExtReader r(dir, false);
    ASSERT_TRUE(r.readNext());
    EXPECT_EQ(errorOf([&] { r.readNext(); }), "The external file \"" + dir.toStdString() +
                                                  "/TSK00001.xml\" referenced in " + dir.toStdString() +
                                                  "/TSK00002.xml at 3 is already being read.");
    // Three files are open: the main one and both task files. The refused reference adds no level.
    EXPECT_EQ(r.depth(), 3);

    // Now the chain ends at TSK00003, which must never be written to this directory.
    writeFile(dir + "/TSK00002.xml", "<XFC><XFR A=\"TSK00003\" B=\"1\"/></XFC>");
    ExtReader missing(dir, false);
    ASSERT_TRUE(missing.readNext());
    EXPECT_EQ(errorOf([&] { missing.readNext(); }),
              "File, \"" + dir.toStdString() + "/TSK00003.xml\", does not exist.");
    // When the file cannot be opened, the reader stays on the reference that named it.
    EXPECT_EQ(missing.current()->type(), NodeType::XFR);

    EXPECT_EQ(errorOf([] { ExtReader("/nonexistent", false); }),
              "File, \"/nonexistent/TaskData.xml\", does not exist.");
}

}  // namespace ReaderTestFile
