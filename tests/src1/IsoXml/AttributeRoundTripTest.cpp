// Every element reads its attributes in any order and writes them back in letter order; an
// optional attribute missing from a second read clears what the first read set, while a variable
// entry of a log header stays one (a header is read once).
#include "IsoXmlTestUtil.h"

#include "IsoXml/BaseNodeWithLogData.h"
#include "IsoXml/NodeTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace AttributeRoundTripTestFile {

using namespace IsoXml;
using IsoXmlTest::errorOf;
using IsoXmlTest::str;

namespace
{
// One row drives two reads of a single node, so the last field shows both what the second read
// cleared and what outlived it. The expected texts are compared character by character, which
// makes attribute order and number formatting part of the check.
struct RoundTrip
{
    // Has to be a whole element, not just attributes, because its tag also decides which class the
    // node gets.
    const char* full;    // every attribute, out of order
    const char* written; // what the element writes after reading it
    const char* reread;  // only the required attributes, read into the same node
    const char* after;   // what it writes then
};

// Reads the snippet's attributes into node; the error text, empty on success.
std::string readInto(BaseNode& node, const QString& snippet)
{
    // The node is not touched by the parsing itself. The snippet is parsed afresh on each call, so
    // the same node can be given another element's text later.
    QXmlStreamReader xml(snippet);
    // The first token is the start of the document, and attributes are only available once the
    // reader stands on a start element. The atEnd test also turns true on a parse error, so a
    // malformed snippet ends the loop instead of spinning forever.
    while (xml.readNext() != QXmlStreamReader::StartElement && !xml.atEnd())
    {
    }
    // A failed read comes back as text, so a caller can compare it with "" and print it beside the
    // snippet.
    return errorOf([&] { node.readAttributes(xml.attributes()); });
}

// Picks the class from the tag and prepares the node, but reads no attributes; that is left to
// readInto so that both reads of a row go through the same path.
std::unique_ptr<BaseNode> nodeFor(const QString& snippet)
{
    QXmlStreamReader xml(snippet);
    while (xml.readNext() != QXmlStreamReader::StartElement && !xml.atEnd())
    {
    }
    const QString tag = xml.name().toString();
    // The root element carries a long name instead of a three-letter code, so it is mapped to its
    // type directly; every other tag goes through the code lookup.
    std::unique_ptr<BaseNode> node = createNode(tag == "ISO11783_TaskData" ? int(NodeType::ISO) : nodeTypeFromCode(tag));
    // Without a node there is nothing to prepare; the null pointer is passed on, and the test
    // reports it with the snippet that caused it.
    if (node)
    {
        node->setLineNumber(3);
        // Only classes with log data have this switch, and for others the cast gives null and the
        // step is skipped. It must be set before the first read, because an empty value such as
        // A="" on a PTN is refused while variable entries are not permitted.
        if (auto* log = dynamic_cast<BaseNodeWithLogData*>(node.get()))
        {
            log->setVariableEntriesPermitted(true);
        }
    }
    return node;
}

// An error text takes the place of the attributes, so a failing write shows up as a mismatch that
// names its own cause.
std::string written(const BaseNode& node)
{
    QXmlStreamAttributes a;
    const std::string error = errorOf([&] { node.writeAttributes(a); });
    return error.empty() ? str(a) : error;
}
} // namespace

TEST(IsoXmlRoundTrip, EveryElementWritesWhatItReadInLetterOrder)
{
    // Some values change form on the way: hexadecimal 0x1F comes back as 1f, and decimals get ten
    // places, so 0.01 becomes 0.0100000000. The root element has named attributes and writes them
    // in a fixed order of its own, from VersionMajor to DataTransferOrigin. The TIM row mixes both
    // rules for a second read: B held a plain time and is missing, so it vanishes; C was a
    // variable entry and stays; A and D become variable, which leaves A="" C="" D="". In the
    // all-empty PTN row even the new values 1 and 2 do not replace the marks.
    const RoundTrip cases[] = {
        {"<FRM I=\"CTR9\" H=\"NL\" G=\"ZH\" F=\"Delft\" E=\"2611\" D=\"12\" C=\"Dijk 3\" B=\"Home\" A=\"FRM1\"/>",
         "A=\"FRM1\" B=\"Home\" C=\"Dijk 3\" D=\"12\" E=\"2611\" F=\"Delft\" G=\"ZH\" H=\"NL\" I=\"CTR9\"",
         "<FRM A=\"FRM1\" B=\"Home\"/>", "A=\"FRM1\" B=\"Home\""},
        {"<PDT D=\"VPN4\" C=\"PGP3\" B=\"Seed\" A=\"PDT2\"/>", "A=\"PDT2\" B=\"Seed\" C=\"PGP3\" D=\"VPN4\"",
         "<PDT A=\"PDT2\" B=\"Seed\"/>", "A=\"PDT2\" B=\"Seed\""},
        {"<PGP B=\"Fertiliser\" A=\"PGP3\"/>", "A=\"PGP3\" B=\"Fertiliser\"", "<PGP A=\"PGP3\" B=\"F\"/>",
         "A=\"PGP3\" B=\"F\""},
        {"<CTP B=\"Wheat\" A=\"CTP1\"/>", "A=\"CTP1\" B=\"Wheat\"", "<CTP A=\"CTP1\" B=\"W\"/>", "A=\"CTP1\" B=\"W\""},
        {"<CVT B=\"Winter\" A=\"CVT1\"/>", "A=\"CVT1\" B=\"Winter\"", "<CVT A=\"CVT1\" B=\"W\"/>",
         "A=\"CVT1\" B=\"W\""},
        {"<CPC B=\"Sowing\" A=\"CPC1\"/>", "A=\"CPC1\" B=\"Sowing\"", "<CPC A=\"CPC1\" B=\"S\"/>",
         "A=\"CPC1\" B=\"S\""},
        {"<OTQ B=\"Drill\" A=\"OTQ1\"/>", "A=\"OTQ1\" B=\"Drill\"", "<OTQ A=\"OTQ1\" B=\"D\"/>", "A=\"OTQ1\" B=\"D\""},
        {"<CCG B=\"Weeds\" A=\"CCG1\"/>", "A=\"CCG1\" B=\"Weeds\"", "<CCG A=\"CCG1\" B=\"W\"/>", "A=\"CCG1\" B=\"W\""},
        {"<CCL B=\"Thistle\" A=\"CCL1\"/>", "A=\"CCL1\" B=\"Thistle\"", "<CCL A=\"CCL1\" B=\"T\"/>",
         "A=\"CCL1\" B=\"T\""},
        {"<CCT D=\"CCG1\" C=\"2\" B=\"Weed\" A=\"CCT1\"/>", "A=\"CCT1\" B=\"Weed\" C=\"2\" D=\"CCG1\"",
         "<CCT A=\"CCT1\" B=\"W\" C=\"3\"/>", "A=\"CCT1\" B=\"W\" C=\"3\""},
        {"<CTR M=\"a@b.c\" L=\"06\" K=\"05\" J=\"04\" I=\"03\" H=\"NL\" G=\"ZH\" F=\"2611\" E=\"Delft\" D=\"1\" "
         "C=\"Jo\" B=\"Smith\" A=\"CTR1\"/>",
         "A=\"CTR1\" B=\"Smith\" C=\"Jo\" D=\"1\" E=\"Delft\" F=\"2611\" G=\"ZH\" H=\"NL\" I=\"03\" J=\"04\" K=\"05\" "
         "L=\"06\" M=\"a@b.c\"",
         "<CTR A=\"CTR1\" B=\"Smith\"/>", "A=\"CTR1\" B=\"Smith\""},
        {"<WKR M=\"a@b.c\" L=\"L1\" K=\"05\" J=\"04\" I=\"03\" H=\"NL\" G=\"ZH\" F=\"2611\" E=\"Delft\" D=\"1\" "
         "C=\"Jo\" B=\"Smith\" A=\"WKR1\"/>",
         "A=\"WKR1\" B=\"Smith\" C=\"Jo\" D=\"1\" E=\"Delft\" F=\"2611\" G=\"ZH\" H=\"NL\" I=\"03\" J=\"04\" K=\"05\" "
         "L=\"L1\" M=\"a@b.c\"",
         "<WKR A=\"WKR1\" B=\"Smith\"/>", "A=\"WKR1\" B=\"Smith\""},
        {"<PFD I=\"PFD2\" H=\"CVT1\" G=\"CTP1\" F=\"FRM1\" E=\"CTR1\" D=\"12000\" C=\"North\" B=\"N1\" A=\"PFD1\"/>",
         "A=\"PFD1\" B=\"N1\" C=\"North\" D=\"12000\" E=\"CTR1\" F=\"FRM1\" G=\"CTP1\" H=\"CVT1\" I=\"PFD2\"",
         "<PFD A=\"PFD1\" C=\"North\" D=\"1\"/>", "A=\"PFD1\" C=\"North\" D=\"1\""},
        {"<TSK H=\"TZN-12\" G=\"2\" F=\"WKR1\" E=\"PFD1\" D=\"FRM1\" C=\"CTR1\" B=\"Spray\" A=\"TSK1\"/>",
         "A=\"TSK1\" B=\"Spray\" C=\"CTR1\" D=\"FRM1\" E=\"PFD1\" F=\"WKR1\" G=\"2\" H=\"TZN-12\"",
         "<TSK A=\"TSK1\" G=\"1\"/>", "A=\"TSK1\" G=\"1\""},
        {"<TZN C=\"7\" B=\"Wet\" A=\"TZN5\"/>", "A=\"TZN5\" B=\"Wet\" C=\"7\"", "<TZN A=\"TZN5\"/>", "A=\"TZN5\""},
        {"<VPN E=\"kg\" D=\"2\" C=\"0.01\" B=\"-5\" A=\"VPN1\"/>",
         "A=\"VPN1\" B=\"-5\" C=\"0.0100000000\" D=\"2\" E=\"kg\"", "<VPN A=\"VPN1\" B=\"0\" C=\"1\" D=\"0\"/>",
         "A=\"VPN1\" B=\"0\" C=\"1.0000000000\" D=\"0\""},
        {"<WAN A=\"WKR1\"/>", "A=\"WKR1\"", "<WAN A=\"WKR2\"/>", "A=\"WKR2\""},
        {"<CAN C=\"free text\" B=\"CCL2\"/>", "B=\"CCL2\" C=\"free text\"", "<CAN/>", ""},
        {"<OTP B=\"OTQ1\" A=\"CPC1\"/>", "A=\"CPC1\" B=\"OTQ1\"", "<OTP A=\"CPC2\"/>", "A=\"CPC2\""},
        {"<OTR A=\"OTQ1\"/>", "A=\"OTQ1\"", "<OTR A=\"OTQ2\"/>", "A=\"OTQ2\""},
        {"<GCL A=\"TZN1\"/>", "A=\"TZN1\"", "<GCL A=\"TZN2\"/>", "A=\"TZN2\""},
        {"<XFR B=\"1\" A=\"PFD00003\"/>", "A=\"PFD00003\" B=\"1\"", "<XFR A=\"TSK00001\" B=\"1\"/>",
         "A=\"TSK00001\" B=\"1\""},
        {"<TLG B=\"1234\" A=\"TLG00002\"/>", "A=\"TLG00002\" B=\"1234\"", "<TLG A=\"TLG00003\"/>", "A=\"TLG00003\""},
        {"<PDV E=\"VPN1\" D=\"DET2\" C=\"PDT3\" B=\"5\" A=\"0x1F\"/>",
         "A=\"1f\" B=\"5\" C=\"PDT3\" D=\"DET2\" E=\"VPN1\"", "<PDV A=\"1\" B=\"0\"/>", "A=\"1\" B=\"0\""},
        {"<PAN F=\"VPN1\" E=\"DET1\" D=\"2\" C=\"300\" B=\"0x0A\" A=\"PDT1\"/>",
         "A=\"PDT1\" B=\"a\" C=\"300\" D=\"2\" E=\"DET1\" F=\"VPN1\"", "<PAN A=\"PDT2\"/>", "A=\"PDT2\""},
        {"<PLN D=\"4\" C=\"250\" B=\"Pond\" A=\"6\"/>", "A=\"6\" B=\"Pond\" C=\"250\" D=\"4\"", "<PLN A=\"1\"/>",
         "A=\"1\""},
        {"<LSG E=\"3\" D=\"2\" C=\"1\" B=\"Edge\" A=\"1\"/>", "A=\"1\" B=\"Edge\" C=\"1\" D=\"2\" E=\"3\"",
         "<LSG A=\"2\" C=\"4\" D=\"5\" E=\"6\"/>", "A=\"2\" C=\"4\" D=\"5\" E=\"6\""},
        {"<PNT F=\"9\" E=\"-120\" D=\"4.25\" C=\"51.5\" B=\"Gate\" A=\"2\"/>",
         "A=\"2\" B=\"Gate\" C=\"51.5000000000\" D=\"4.2500000000\" E=\"-120\" F=\"9\"",
         "<PNT A=\"1\" C=\"1\" D=\"2\"/>", "A=\"1\" C=\"1.0000000000\" D=\"2.0000000000\""},
        {"<PTN I=\"16000\" H=\"3600\" G=\"12\" F=\"1.2\" E=\"0.9\" D=\"4\" C=\"-120\" B=\"4.25\" A=\"51.5\"/>",
         "A=\"51.5000000000\" B=\"4.2500000000\" C=\"-120\" D=\"4\" E=\"0.9000000000\" F=\"1.2000000000\" G=\"12\" "
         "H=\"3600\" I=\"16000\"",
         "<PTN A=\"1\" B=\"2\"/>", "A=\"1.0000000000\" B=\"2.0000000000\""},
        {"<PTN I=\"\" H=\"\" G=\"\" F=\"\" E=\"\" D=\"\" C=\"\" B=\"\" A=\"\"/>",
         "A=\"\" B=\"\" C=\"\" D=\"\" E=\"\" F=\"\" G=\"\" H=\"\" I=\"\"", "<PTN A=\"1\" B=\"2\"/>",
         "A=\"\" B=\"\" C=\"\" D=\"\" E=\"\" F=\"\" G=\"\" H=\"\" I=\"\""},
        {"<DLV C=\"DET1\" B=\"-4\" A=\"0x1F\"/>", "A=\"1f\" B=\"-4\" C=\"DET1\"", "<DLV A=\"\" B=\"\" C=\"\"/>",
         "A=\"\" B=\"\" C=\"\""},
        {"<TIM D=\"4\" C=\"\" B=\"2014-04-23T10:00:00\" A=\"2014-04-23T09:05:00\"/>",
         "A=\"2014-04-23T09:05:00\" B=\"2014-04-23T10:00:00\" C=\"\" D=\"4\"", "<TIM A=\"\" D=\"\"/>",
         "A=\"\" C=\"\" D=\"\""},
        {"<ISO11783_TaskData DataTransferOrigin=\"2\" TaskControllerVersion=\"3\" "
         "TaskControllerManufacturer=\"T\" ManagementSoftwareVersion=\"1\" ManagementSoftwareManufacturer=\"M\" "
         "VersionMinor=\"2\" VersionMajor=\"4\"/>",
         "VersionMajor=\"4\" VersionMinor=\"2\" ManagementSoftwareManufacturer=\"M\" ManagementSoftwareVersion=\"1\" "
         "TaskControllerManufacturer=\"T\" TaskControllerVersion=\"3\" DataTransferOrigin=\"2\"",
         "<ISO11783_TaskData VersionMajor=\"3\" VersionMinor=\"0\" ManagementSoftwareManufacturer=\"N\" "
         "ManagementSoftwareVersion=\"2\" DataTransferOrigin=\"1\"/>",
         "VersionMajor=\"3\" VersionMinor=\"0\" ManagementSoftwareManufacturer=\"N\" ManagementSoftwareVersion=\"2\" "
         "DataTransferOrigin=\"1\""},
    };
    // A new node is made for each row, so marks and values cannot leak from one element to the
    // next; within a row the node is kept on purpose.
    for (const RoundTrip& c : cases)
    {
        // The full snippet serves twice, here for its tag and below for its attributes.
        std::unique_ptr<BaseNode> node = nodeFor(c.full);
        // The node is dereferenced next, so a null pointer has to end the test here; an EXPECT
        // would carry on into the dereference.
        ASSERT_NE(node, nullptr) << c.full;
        // Also an ASSERT, as comparing the output of a node that failed to read would only add a
        // second, misleading failure.
        ASSERT_EQ(readInto(*node, c.full), "") << c.full;
        // Must come before the second read, which changes the node. Being an EXPECT, a mismatch is
        // reported and the remaining rows still run.
        EXPECT_EQ(written(*node), c.written) << c.full;
        // Goes into the same node without any reset, since the point is what reading does to
        // values that are already there.
        ASSERT_EQ(readInto(*node, c.reread), "") << c.reread;
        EXPECT_EQ(written(*node), c.after) << c.reread;
    }
}

}  // namespace AttributeRoundTripTestFile
