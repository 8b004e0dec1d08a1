/*
 * Pins down how the element classes check, store and write their attributes, and how log records
 * are parsed, down to the exact wording of errors. Most tests turn a one-element snippet into a
 * node with readElement and then compare its error text or, through written, the attributes it
 * puts out. The log tests go a step further: a node read as a header marks the values left open,
 * and a LogEntryReader then fills them from a bracketed record. A LogEntryReader hands out its
 * parts one after another, so the order of the read calls matters, while each test makes its own
 * nodes and readers and shares no state with the others.
 */
#include "IsoXmlTestUtil.h"

#include "IsoXml/AllocationElements.h"
#include "IsoXml/CodedComment.h"
#include "IsoXml/ContactNode.h"
#include "IsoXml/DataLogValue.h"
#include "IsoXml/ExternalFileElements.h"
#include "IsoXml/GeometryElements.h"
#include "IsoXml/LogEntryReader.h"
#include "IsoXml/LogEntryWriter.h"
#include "IsoXml/OperationTechniqueLinks.h"
#include "IsoXml/PartField.h"
#include "IsoXml/Position.h"
#include "IsoXml/ProcessDataVariable.h"
#include "IsoXml/Task.h"
#include "IsoXml/TaskData.h"
#include "IsoXml/Time.h"
#include "IsoXml/TimeLog.h"
#include "IsoXml/ValuePresentation.h"

#include <gtest/gtest.h>

#include <memory>

namespace ElementsTestFile {

using namespace IsoXml;
using IsoXmlTest::attrsOf;
using IsoXmlTest::errorOf;
using IsoXmlTest::str;

namespace
{
// Reads one element from a snippet ("<PNT A=\"1\" .../>") into a node made by the factory, with
// line number 9 and, when asked, permission for variable entries.
struct ReadResult
{
    // Owned by the result and kept even when the read fails, so the node can still be examined
    // next to the error.
    std::unique_ptr<BaseNode> node;
    std::string error;
};

// The tag must be one the factory knows, since the new node is used at once. A failing read does
// not throw out of here but is returned in the error field.
ReadResult readElement(const QString& snippet, bool logHeader = false)
{
    QXmlStreamReader xml(snippet);
    // Moves past the document start to the element, whose attributes are only available there;
    // atEnd stops the loop if the snippet cannot be parsed.
    while (xml.readNext() != QXmlStreamReader::StartElement && !xml.atEnd())
    {
    }
    ReadResult r;
    const QString tag = xml.name().toString();
    // The root element's tag is not a three-letter code, so its type is given directly. Its errors
    // still show a short code, as in "Error (ISO:9)".
    r.node = createNode(tag == "ISO11783_TaskData" ? int(NodeType::ISO) : nodeTypeFromCode(tag));
    // Set before reading because error texts carry it: the 9 in "Error (XFR:9)" comes from here.
    r.node->setLineNumber(9);
    if (logHeader)
    {
        // The cast is to a reference, so asking for a log header on a class without log data
        // throws std::bad_cast instead of being ignored. Permission has to be in place before the
        // attributes are read, as an empty value is judged during the read.
        dynamic_cast<BaseNodeWithLogData&>(*r.node).setVariableEntriesPermitted(true);
    }
    r.error = errorOf([&] { r.node->readAttributes(xml.attributes()); });
    return r;
}

// Gives either the attributes or the error text, so a test can expect a refused write with the
// same comparison as a successful one.
std::string written(const BaseNode& node)
{
    QXmlStreamAttributes a;
    const std::string error = errorOf([&] { node.writeAttributes(a); });
    return error.empty() ? str(a) : error;
}

// Each failing row holds one expected message, so a snippet should break a single rule; with two
// mistakes the result would depend on which check runs first.
struct LimitCase
{
    const char* snippet;
    const char* error; // "" when the element reads
};
} // namespace

// Each element's own limits: ranges, enumerations, lengths, references and letters.
TEST(IsoXmlCatalogue, ElementLimitsTable)
{
    // Several rows sit right at a limit: an offset of -2147483647 reads while -2147483648 is
    // refused, and a TLG length of 4294967295 fits 32 unsigned bits yet lies one above the
    // maximum. The nan row matters because NaN compares false with both bounds, so a check that
    // only looks for values below or above the range would let it pass. Unknown attributes are
    // refused on CTR, TLG and XFC, but the root element reads despite a foreign one. An empty A on
    // OTP is accepted here and refused only when written.
    const LimitCase cases[] = {
        {"<XFR A=\"TSK00012\" B=\"1\"/>", ""},
        {"<XFR A=\"TSK0012\" B=\"1\"/>",
         "Error (XFR:9): May not set the external file reference path to \"TSK0012\". It must be in the form "
         "\"(CCG|CCT|CPC|CTP|CTR|DVC|FRM|OTQ|PDT|PFD|PGP|TSK|VPN|WKR)\\d{5}\"."},
        {"<XFR A=\"tsk00012\" B=\"1\"/>", "Error (XFR:9): May not set the external file reference path to "
                                          "\"tsk00012\". It must be in the form "
                                          "\"(CCG|CCT|CPC|CTP|CTR|DVC|FRM|OTQ|PDT|PFD|PGP|TSK|VPN|WKR)\\d{5}\"."},
        {"<XFR A=\"../../etc/passwd\" B=\"1\"/>",
         "Error (XFR:9): May not set the external file reference path to "
         "\"../../etc/passwd\". It must be in the form "
         "\"(CCG|CCT|CPC|CTP|CTR|DVC|FRM|OTQ|PDT|PFD|PGP|TSK|VPN|WKR)\\d{5}\"."},
        {"<XFR A=\"\" B=\"1\"/>", "Error (XFR:9): May not specify an empty external file reference path."},
        {"<XFR A=\"TSK00012\" B=\"2\"/>",
         "Error (XFR:9): May not set the file type to 2. The file type must be at between 1 and 1 inclusively."},
        {"<XFR A=\"TSK00012\"/>", "Error (XFR:9): The required integer attribute \"B\" was not found."},
        {"<XFC/>", ""},
        {"<XFC A=\"1\"/>", "Error (XFC:9): Expected the element to have no attributes. It had: \"A\"."},
        {"<VPN A=\"VPN1\" B=\"-2147483647\" C=\"1\" D=\"7\"/>", ""},
        {"<VPN A=\"VPN1\" B=\"0\" C=\"0\" D=\"0\"/>",
         "Error (VPN:9): May not set the scale to 0. The scale must be at between 1e-09 and 1e+08 inclusively."},
        {"<VPN A=\"VPN1\" B=\"-2147483648\" C=\"1\" D=\"0\"/>",
         "Error (VPN:9): May not set the offset to -2147483648. The offset must be at between -2147483647 and "
         "2147483647 inclusively."},
        {"<VPN A=\"VPN1\" B=\"0\" C=\"1\" D=\"8\"/>", "Error (VPN:9): May not set the number of decimals to 8. The "
                                                      "number of decimals must be at between 0 and 7 inclusively."},
        {"<CTR A=\"CTR1\" B=\"Smith\" N=\"x\"/>",
         "Error (CTR:9): Unexpected attributes: \"N\". Attributes should be between 'A' and 'M'."},
        {"<CTR A=\"CTR1\" B=\"Smith\" F=\"12345678901\"/>",
         "Error (CTR:9): May not set \"12345678901\" as the postal code. The postal code must be at maximum 10 "
         "characters long."},
        {"<WKR A=\"WKR1\" B=\"Jo\" L=\""
         "0123456789012345678901234567890123"
         "\"/>",
         "Error (WKR:9): May not set \"0123456789012345678901234567890123\" as the lic. The lic must be at maximum "
         "32 characters long."},
        {"<CTR A=\"WKR1\" B=\"Smith\"/>", "Error (CTR:9): May not set the identifier to \"WKR1\" for the \"node's "
                                          "id\". It must be in the form \"CTR-?\\d+\"."},
        {"<FRM A=\"FRM1\" B=\"Home\" I=\"FRM2\"/>", "Error (FRM:9): May not set the identifier to \"FRM2\" for the "
                                                    "\"customer's id\". It must be in the form \"CTR-?\\d+\"."},
        {"<CCT A=\"CCT1\" B=\"x\" C=\"0\"/>",
         "Error (CCT:9): May not set the scope to 0. The scope must be at between 1 and 3 inclusively."},
        {"<CCT A=\"CCT1\" B=\"x\" C=\"4\"/>",
         "Error (CCT:9): May not set the scope to 4. The scope must be at between 1 and 3 inclusively."},
        {"<OTP A=\"\"/>", ""},
        {"<TLG A=\"TLG00001\"/>", ""},
        {"<TLG A=\"TLG0001\"/>", "Error (TLG:9): May not set the external file reference path to \"TLG0001\". It "
                                 "must be in the form \"TLG\\d{5}\"."},
        {"<TLG A=\"\"/>", "Error (TLG:9): May not specify an empty log file reference path."},
        {"<TLG A=\"TLG00001\" C=\"1\"/>",
         "Error (TLG:9): Unexpected attributes: \"C\". Attributes should be between 'A' and 'B'."},
        {"<TLG A=\"TLG00001\" B=\"4294967295\"/>", "Error (TLG:9): May not set the length to 4294967295. The "
                                                   "length must be at between 0 and 4294967294 inclusively."},
        {"<LSG A=\"1\" C=\"1\" D=\"2\"/>", "Error (LSG:9): The required integer attribute \"E\" was not found."},
        {"<PFD A=\"PFD1\" C=\"North\"/>", "Error (PFD:9): The required unsigned integer attribute \"D\" was not "
                                          "found."},
        {"<TSK A=\"TSK1\" G=\"5\"/>",
         "Error (TSK:9): May not set the status to 5. The status must be at between 1 and 4 inclusively."},
        {"<TSK A=\"TSK1\" G=\"1\" H=\"TZN-12\"/>", ""},
        {"<TSK A=\"TSK1\" G=\"1\" H=\"ZN1\"/>",
         "Error (TSK:9): May not set the identifier to \"ZN1\" for the \"treatement zone identification "
         "reference\". It is an invalid length, 3. Identifiers must be between 4 and 14 characters inclusively."},
        {"<PNT A=\"3\" C=\"1\" D=\"1\"/>",
         "Error (PNT:9): May not set the point type to 3. The point type must be at between 1 and 2 inclusively."},
        {"<PLN A=\"9\"/>",
         "Error (PLN:9): May not set the polygon type to 9. The polygon type must be at between 1 and 8 "
         "inclusively."},
        {"<PTN A=\"\" B=\"1\"/>",
         "Error (PTN:9): Variable entries, \"north\", are not permitted for this node at this time."},
        {"<PTN A=\"1\" B=\"1\" D=\"0\"/>",
         "Error (PTN:9): May not set the status to 0. The status must be at between 1 and 4 inclusively."},
        {"<PTN A=\"1\" B=\"1\" E=\"100\"/>",
         "Error (PTN:9): May not set the PDOP to 100. The PDOP must be at between 0 and 99.9 inclusively."},
        {"<PTN A=\"nan\" B=\"1\"/>",
         "Error (PTN:9): May not set the north to nan. The north must be at between -90 and 90 inclusively."},
        {"<TIM C=\"PT1H\" D=\"1\"/>",
         "Error (TIM:9): Currently durations are not implemented. Can't parse \"PT1H\" for \"C\"."},
        {"<TIM D=\"11\"/>",
         "Error (TIM:9): May not set the time type to 11. The time type must be at between 1 and 10 inclusively."},
        {"<TIM A=\"2014-04-23T09:05:00\"/>", "Error (TIM:9): The required integer attribute \"D\" was not found."},
        {"<ISO11783_TaskData xmlns:x=\"urn:x\" Other=\"1\" VersionMajor=\"4\" VersionMinor=\"2\" "
         "ManagementSoftwareManufacturer=\"M\" ManagementSoftwareVersion=\"1\" DataTransferOrigin=\"1\"/>",
         ""},
        {"<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"2\" ManagementSoftwareManufacturer=\"M\" "
         "ManagementSoftwareVersion=\"1\" DataTransferOrigin=\"3\"/>",
         "Error (ISO:9): May not set the data transfer origin to 3. The data transfer origin must be at between 1 "
         "and 2 inclusively."},
    };
    // EXPECT keeps going after a mismatch, so one run lists every row that differs, each with its
    // snippet.
    for (const LimitCase& c : cases)
    {
        EXPECT_EQ(readElement(c.snippet).error, c.error) << c.snippet;
    }
}

TEST(IsoXmlCatalogue, ReadThenWriteGivesTheTableOrder)
{
    // Needs no second read, unlike the round-trip table, so a row is just input and output.
    struct Case
    {
        const char* snippet;
        const char* written;
    };
    // The nodes are read without log permission, so these rows cover plain values only. Attributes
    // missing from the snippet stay out of the result: the CTR row gives A, B, L and M and writes
    // those four, with no empty fillers between B and L.
    const Case cases[] = {
        {"<CTR M=\"a@b.c\" B=\"Smith\" A=\"CTR1\" L=\"99\"/>", "A=\"CTR1\" B=\"Smith\" L=\"99\" M=\"a@b.c\""},
        {"<XFR B=\"1\" A=\"PFD00003\"/>", "A=\"PFD00003\" B=\"1\""},
        {"<PDV A=\"0x1F\" B=\"5\" E=\"VPN1\" D=\"DET2\" C=\"PDT3\"/>",
         "A=\"1f\" B=\"5\" C=\"PDT3\" D=\"DET2\" E=\"VPN1\""},
        {"<DLV A=\"0x1F\" B=\"-4\" C=\"DET1\"/>", "A=\"1f\" B=\"-4\" C=\"DET1\""},
        {"<LSG A=\"1\" C=\"1\" D=\"2\" E=\"3\"/>", "A=\"1\" C=\"1\" D=\"2\" E=\"3\""},
        {"<PTN A=\"51.5\" B=\"4.25\"/>", "A=\"51.5000000000\" B=\"4.2500000000\""},
        {"<CAN A=\"CCT1\" B=\"CCL2\"/>", "A=\"CCT1\" B=\"CCL2\""},
        {"<VPN A=\"VPN1\" B=\"-5\" C=\"0.01\" D=\"2\" E=\"kg\"/>",
         "A=\"VPN1\" B=\"-5\" C=\"0.0100000000\" D=\"2\" E=\"kg\""},
        {"<TIM A=\"2014-04-23T09:05:00\" D=\"4\"/>", "A=\"2014-04-23T09:05:00\" D=\"4\""},
        {"<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"2\" ManagementSoftwareManufacturer=\"M\" "
         "ManagementSoftwareVersion=\"1\" DataTransferOrigin=\"2\"/>",
         "VersionMajor=\"4\" VersionMinor=\"2\" ManagementSoftwareManufacturer=\"M\" ManagementSoftwareVersion=\"1\" "
         "DataTransferOrigin=\"2\""},
    };
    for (const Case& c : cases)
    {
        const ReadResult r = readElement(c.snippet);
        // Stops at a failed read, since the written text would then describe a half-filled node.
        ASSERT_EQ(r.error, "") << c.snippet;
        EXPECT_EQ(written(*r.node), c.written) << c.snippet;
    }
}

TEST(IsoXmlCatalogue, WritingRefusesWhatIsRequiredButNotSet)
{
    // Only the two software strings are set. DataTransferOrigin still appears with 1 because it
    // has a default, while the unset version numbers are left out of the text.
    TaskData root;
    root.setManagementSoftwareManufacturer("M");
    root.setManagementSoftwareVersion("1");
    EXPECT_EQ(written(root), "ManagementSoftwareManufacturer=\"M\" ManagementSoftwareVersion=\"1\" "
                             "DataTransferOrigin=\"1\"");

    const ReadResult otp = readElement("<OTP A=\"\"/>");
    EXPECT_EQ(written(*otp.node), "Error (OTP:9): Must specify a non-empty string for the required attribute \"A\".");

    // A coded comment and free text exclude each other, but the read takes both without complaint;
    // the conflict is judged when the node is written. A together with B is fine, as the CAN row
    // in the table above shows.
    const ReadResult both = readElement("<CAN A=\"CCT1\" C=\"free\"/>");
    ASSERT_EQ(both.error, "");
    EXPECT_EQ(written(*both.node), "Error (CAN:9): May only assign a CommentAllocation to either a CodedComment or "
                                   "FreeComment exclusively not both.");

    // Unset numbers are left out here without an error, although reading an LSG without E or a PFD
    // without D fails. A successful write is therefore no proof that the element can be read back.
    LineString line;
    line.setLineStringType(1);
    EXPECT_EQ(written(line), "A=\"1\"");
    PartField field;
    field.setId("PFD1");
    field.setDesignator("North");
    EXPECT_EQ(written(field), "A=\"PFD1\" C=\"North\"");

    // Made directly instead of through readElement, so no line number was set and the message
    // shows 0. The type in D has no default, and the write fails on it.
    Time time;
    EXPECT_EQ(written(time), "Error (TIM:0): Must specify a valid integer value for the required attribute \"D\".");
}

TEST(IsoXmlCatalogue, SettersKeepOldValuesOnFailureAndCloneRevalidatesTheId)
{
    // The referenced type follows the file name: a TSK name gives 37, and clearing the name
    // changes the result to 45.
    ExternalFileReference ref;
    ref.setFileName("TSK00012");
    EXPECT_EQ(ref.referencedType(), 37);
    // XYZ is not among the allowed prefixes. The name has to be checked before it is stored, or
    // the old one would be lost, which the next line rules out.
    EXPECT_NE(errorOf([&] { ref.setFileName("XYZ00001"); }), "");
    EXPECT_EQ(ref.fileName(), "TSK00012");
    ref.clearFileName();
    EXPECT_EQ(ref.referencedType(), 45);

    // A new Customer has an empty id, and cloning puts the id through the same check as setting
    // it, so an element without an id cannot be cloned. The cast to void only discards the unused
    // result.
    Customer fresh;
    EXPECT_EQ(errorOf([&] { (void)fresh.clone(); }),
              "Error (CTR:0): May not set the identifier for the \"node's id\" to an empty string.");
    // With a valid id the copy succeeds and takes the line number along, so errors raised later by
    // the copy still point to the line of the original.
    const ReadResult read = readElement("<CTR A=\"CTR1\" B=\"Smith\"/>");
    std::unique_ptr<BaseNode> copy = read.node->clone();
    EXPECT_EQ(copy->lineNumber(), 9);
    EXPECT_EQ(static_cast<Customer&>(*copy).designator(), "Smith");

    Task task;
    task.setId("TSK1");
    // "TSK" has the right prefix but no digits, so it is refused and the earlier id survives.
    EXPECT_NE(errorOf([&] { task.setId("TSK"); }), "");
    EXPECT_EQ(task.id(), "TSK1");

    // Resetting brings back the default of 1.0 and also clears the present flag, which is what
    // tells a default scale from one that was set to 1.0.
    ValuePresentation vpn;
    vpn.setScale(2.0);
    vpn.resetScale();
    EXPECT_EQ(vpn.scale().value, 1.0);
    EXPECT_FALSE(vpn.scale().present);
}

TEST(IsoXmlLogData, HeaderMarksVariableEntriesAndRecordsFillThem)
{
    // A and B are left open for the records, while D="1" is an ordinary value that all records
    // share.
    const ReadResult ptn = readElement("<PTN A=\"\" B=\"\" D=\"1\"/>", true);
    ASSERT_EQ(ptn.error, "");
    auto& header = static_cast<Position&>(*ptn.node);
    // A variable entry is a mark, not a value: north is not present, yet the header still writes
    // it as an empty attribute.
    EXPECT_TRUE(header.isVariableEntry(Position::North));
    EXPECT_FALSE(header.north().present);
    EXPECT_EQ(written(header), "A=\"\" B=\"\" D=\"1\"");

    // The record works on its own copy, which takes over the marks and the fixed status, so
    // filling it leaves the header ready for further records.
    std::unique_ptr<Position> record = cloneAs(header);
    // Parts go to the open entries in order: 51.5 to north, 4.25 to east. The spaces around them
    // do not matter, the surplus 99 is ignored, and status stays 1 because the header fixed it.
    LogEntryReader entry(3, "( 51.5 , 4.25 , 99 )");
    record->readLogEntry(entry);
    EXPECT_EQ(record->north().value, 51.5);
    EXPECT_EQ(record->east().value, 4.25);
    EXPECT_EQ(record->status(), 1);

    LogEntryWriter writer;
    record->writeLogEntry(writer);
    EXPECT_EQ(writer.text(), "()");

    std::unique_ptr<Position> bad = cloneAs(header);
    LogEntryReader outOfRange(4, "(91,0)");
    EXPECT_EQ(errorOf([&] { bad->readLogEntry(outOfRange); }),
              "Error (PTN:9): May not set the north to 91. The north must be at between -90 and 90 inclusively.");
    EXPECT_FALSE(bad->north().present);
}

TEST(IsoXmlLogData, TimeMarksAndDurations)
{
    // Only the start is open here, and the empty A survives reading and writing beside the fixed
    // type.
    const ReadResult start = readElement("<TIM A=\"\" D=\"4\"/>", true);
    ASSERT_EQ(start.error, "");
    EXPECT_EQ(written(*start.node), "A=\"\" D=\"4\"");

    // A fixed start and an open stop can stand in one header, since each attribute is marked on
    // its own.
    const ReadResult stop = readElement("<TIM A=\"2014-04-23T09:05:00\" B=\"\" D=\"4\"/>", true);
    EXPECT_EQ(written(*stop.node), "A=\"2014-04-23T09:05:00\" B=\"\" D=\"4\"");

    // An empty D counts as given when marks are permitted, so the check for the required attribute
    // is met.
    const ReadResult type = readElement("<TIM D=\"\"/>", true);
    EXPECT_EQ(written(*type.node), "D=\"\"");

    const ReadResult duration = readElement("<TIM C=\"\" D=\"1\"/>", true);
    ASSERT_EQ(duration.error, "");
    LogEntryReader entry(2, "(PT1H)");
    EXPECT_EQ(errorOf([&] { static_cast<Time&>(*duration.node).readLogEntry(entry); }),
              "Error (LogEntryReader:2:0): Currently durations are not implemented. Can't parse \"PT1H\" for "
              "\"duration\".");

    // C is fixed, so the record supplies just two parts. The first is read as hexadecimal, 0x1F
    // being 16 + 15 = 31, and the second as a signed number with its leading space dropped.
    const ReadResult dlv = readElement("<DLV A=\"\" B=\"\" C=\"DET1\"/>", true);
    LogEntryReader values(5, "(0x1F, -3)");
    static_cast<DataLogValue&>(*dlv.node).readLogEntry(values);
    EXPECT_EQ(static_cast<DataLogValue&>(*dlv.node).ddi().value, 31);
    EXPECT_EQ(static_cast<DataLogValue&>(*dlv.node).value().value, -3);
}

TEST(IsoXmlLogEntry, RecordFormsAndTypedReads)
{
    struct Case
    {
        const char* line;
        int values;
    };
    // The count is the number of commas plus one, empty parts included, so "()" holds one empty
    // value and "(,5)" two. Blanks and tabs outside the brackets are allowed.
    for (const Case& c : {Case{"()", 1}, Case{"(,5)", 2}, Case{"( 7 , 8 )", 2}, Case{" (1,2)\t", 2}})
    {
        EXPECT_EQ(LogEntryReader(1, c.line).valueCount(), c.values) << c.line;
    }
    // The end shared by all the messages below. The pattern wants exactly one pair of brackets
    // with none inside, which is why the doubled pair in the first bad line fails.
    const std::string form = "\". It must be in the form \"^\\s*\\([^\\(\\)]*\\)\\s*$\".";
    for (const char* bad : {"((1,2))", "1,2", "", "   "})
    {
        // The form is checked on construction, before any part is read, so the message has the
        // line number but no part index.
        EXPECT_EQ(errorOf([&] { LogEntryReader(4, bad); }),
                  "Error (LogEntryReader:4): Invalid entry found, \"" + std::string(bad) + form)
            << bad;
    }

    // An empty part is no integer, but it is a valid empty string. The string read uses a second
    // reader because "()" has only one part and the failed read has used it up.
    LogEntryReader empty(1, "()");
    EXPECT_EQ(errorOf([&] { empty.readInt("up"); }),
              "Error (LogEntryReader:1:0): The integer attribute \"up\" was not an integer parsible value, \"\".");
    LogEntryReader emptyString(1, "()");
    EXPECT_EQ(emptyString.readString("x"), "");

    LogEntryReader spaced(2, "( 7 , 8 )");
    EXPECT_EQ(spaced.readInt("a"), 7);
    EXPECT_EQ(spaced.readInt("b"), 8);
    // Running out of parts is reported without an index; the 2 in the text is the number of parts
    // in the record.
    EXPECT_EQ(errorOf([&] { spaced.readInt("c"); }),
              "Error (LogEntryReader:2): Attempted to read more than found entry parts, 2, for \"c\".");

    // The parts have indexes 0 to 6, and a failed read still moves on: zz fails at index 2 and the
    // next call gets -1 at index 3. The hexadecimal prefix is optional, so 0x1F and 1F both give
    // 31. A negative number is refused as unsigned and does not wrap round to a large one.
    LogEntryReader mixed(6, "(0x1F,1F,zz,-1,x,2014-04-23T09:05:00,bad)");
    EXPECT_EQ(mixed.readHex("h"), 31);
    EXPECT_EQ(mixed.readHex("h"), 31);
    EXPECT_EQ(errorOf([&] { mixed.readHex("h"); }), "Error (LogEntryReader:6:2): The hexadecimal for \"h\" was not "
                                                    "an hexadecimal integer parsible value, \"zz\".");
    EXPECT_EQ(errorOf([&] { mixed.readUInt("u"); }),
              "Error (LogEntryReader:6:3): The unsigned integer for \"u\" was not an integer parsible value, \"-1\".");
    EXPECT_EQ(errorOf([&] { mixed.readDouble("d"); }),
              "Error (LogEntryReader:6:4): The double for \"d\" was not a double parsible value, \"x\".");
    EXPECT_EQ(mixed.readDateTime("t"), QDateTime::fromString("2014-04-23T09:05:00", Qt::ISODate));
    EXPECT_EQ(errorOf([&] { mixed.readDateTime("t"); }),
              "Error (LogEntryReader:6:6): The date for \"t\" was not a date parsible value in the ISO 8601 format "
              "(Qt::ISODate), \"bad\".");

    // Clearing a writer that holds nothing is harmless, and its text is still a complete pair of
    // brackets.
    LogEntryWriter writer;
    writer.clear();
    EXPECT_EQ(writer.text(), "()");
}

}  // namespace ElementsTestFile
