/*
 * Tests the typed attribute readers, writers and checks that the ISO XML nodes inherit, and the
 * version number class. A small node type makes the protected functions callable, and its fixed
 * type and line number give the messages a known prefix. Attributes are parsed from short XML
 * snippets, the function under test runs inside errorOf, and the resulting text, empty when
 * nothing was raised, is compared word for word in most cases. Changing the wording of a message
 * therefore means changing these tables too.
 */
#include "IsoXmlTestUtil.h"

#include "IsoXml/Version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace AttributeLayerTestFile {

using namespace IsoXml;
using IsoXmlTest::attrsOf;
using IsoXmlTest::errorOf;
using IsoXmlTest::str;

namespace
{
// Opens the protected attribute layer to the tests; messages read "Error (TSK:5): ...".
class Probe : public BaseNode
{
public:
    // The line number supplies the 5 and type() the TSK in the "Error (TSK:5)" prefix that the
    // expected messages contain.
    Probe() { setLineNumber(5); }
    int type() const override { return NodeType::TSK; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<Probe>(*this); }
    // This and the two overrides below stay empty, because the tests call the inherited functions
    // directly and never read or write a whole node.
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes&) override {}
    void writeAttributes(QXmlStreamAttributes&) const override {}

    using BaseNode::checkAttributeLetters;
    using BaseNode::checkIdentifier;
    using BaseNode::checkMaxLength;
    using BaseNode::checkNoAttributes;
    using BaseNode::checkRange;
    using BaseNode::isVariableEntry;
    using BaseNode::readDate;
    using BaseNode::readDouble;
    using BaseNode::readDuration;
    using BaseNode::readHex;
    using BaseNode::readInt;
    using BaseNode::readString;
    using BaseNode::readUInt;
    using BaseNode::writeDate;
    using BaseNode::writeDouble;
    using BaseNode::writeDuration;
    using BaseNode::writeHex;
    using BaseNode::writeInt;
    using BaseNode::writeString;
    using BaseNode::writeUInt;
    using BaseNode::writeVariableEntry;
};

// One row of the reader table: kind chooses the function, snippet is the element to parse and
// required is passed on to the reader.
struct ReaderCase
{
    const char* kind;
    const char* snippet;
    bool required;
    const char* expected; // value as text, "missing", or the message
};

// Runs one typed reader on attribute "A" and reports the value, "missing" or the error text.
std::string runReader(const Probe& p, const char* kind, const QXmlStreamAttributes& attrs, bool required)
{
    const QString name = QStringLiteral("A");
    // Stays in place when a reader returns false without raising an error, which is the case of a
    // missing optional attribute.
    std::string result = "missing";
    const std::string error = errorOf(
        [&]
        {
            const std::string k = kind;
            if (k == "int")
            {
                // A start value that no row expects. A reader that returned true without storing
                // anything would show up as -7.
                int v = -7;
                if (p.readInt(v, attrs, name, required))
                {
                    result = std::to_string(v);
                }
            }
            else if (k == "uint")
            {
                unsigned v = 7;
                if (p.readUInt(v, attrs, name, required))
                {
                    result = std::to_string(v);
                }
            }
            else if (k == "double")
            {
                double v = -7;
                if (p.readDouble(v, attrs, name, required))
                {
                    // Prints at most six significant digits, which is enough for the 51.25 in the
                    // table.
                    result = QString::number(v).toStdString();
                }
            }
            else if (k == "hex")
            {
                int v = -7;
                if (p.readHex(v, attrs, name, required))
                {
                    // Printed in decimal, so 0x1F is expected as 31.
                    result = std::to_string(v);
                }
            }
            else if (k == "string")
            {
                // The quotes make an empty result visible. readString gives the same empty text
                // for a missing optional attribute as for an empty one, so both rows expect ''.
                result = "'" + p.readString(attrs, name, required).toStdString() + "'";
            }
            else if (k == "date")
            {
                const QDateTime d = p.readDate(attrs, name, required);
                // A missing optional date comes back as a null QDateTime; there is no separate
                // flag for it.
                result = d.isNull() ? "missing" : d.toString(Qt::ISODate).toStdString();
            }
            else if (k == "duration")
            {
                // No value is taken, since a duration that is present raises an error. What
                // remains is "missing" or a message.
                p.readDuration(attrs, name, required);
            }
        });
    // A raised error wins over the text set so far.
    return error.empty() ? result : error;
}
} // namespace

// An attribute that is present but empty is an error for the integer readers even when it is
// optional; only strings accept it. The numbers sit at the limits: 2147483648 and hex 80000000 are
// one above the largest int, and 4294967295 is the largest unsigned value. A hex prefix is removed
// before parsing, so "0x" is reported as "".
TEST(IsoXmlAttributes, TypedReadersPresentMissingEmptyAndBad)
{
    const ReaderCase cases[] = {
        {"int", "<X A=\"-12\"/>", true, "-12"},
        {"int", "<X/>", false, "missing"},
        {"int", "<X/>", true, "Error (TSK:5): The required integer attribute \"A\" was not found."},
        {"int", "<X A=\"\"/>", false,
         "Error (TSK:5): The integer attribute \"A\" was not an integer parsible value, \"\"."},
        {"int", "<X A=\"1.5\"/>", false,
         "Error (TSK:5): The integer attribute \"A\" was not an integer parsible value, \"1.5\"."},
        {"int", "<X A=\"2147483648\"/>", false,
         "Error (TSK:5): The integer attribute \"A\" was not an integer parsible value, \"2147483648\"."},
        {"uint", "<X A=\"4294967295\"/>", true, "4294967295"},
        {"uint", "<X/>", true, "Error (TSK:5): The required unsigned integer attribute \"A\" was not found."},
        {"uint", "<X A=\"-1\"/>", true,
         "Error (TSK:5): The unsigned integer attribute \"A\" was not an integer parsible value, \"-1\"."},
        {"double", "<X A=\"51.25\"/>", true, "51.25"},
        {"double", "<X/>", true, "Error (TSK:5): The required double attribute \"A\" was not found."},
        {"double", "<X A=\"51,25\"/>", true,
         "Error (TSK:5): The double attribute \"A\" was not a double parsible value, \"51,25\"."},
        {"hex", "<X A=\"0x1F\"/>", true, "31"},
        {"hex", "<X A=\"1F\"/>", true, "31"},
        {"hex", "<X/>", true, "Error (TSK:5): The required hexadecimal attribute \"A\" was not found."},
        {"hex", "<X A=\"0x\"/>", true,
         "Error (TSK:5): The hexadecimal attribute \"A\" was not an hexadecimal integer parsible value, \"\"."},
        {"hex", "<X A=\"80000000\"/>", true,
         "Error (TSK:5): The hexadecimal attribute \"A\" was not an hexadecimal integer parsible value, "
         "\"80000000\"."},
        {"string", "<X A=\"\"/>", true, "''"},
        {"string", "<X/>", false, "''"},
        {"string", "<X/>", true, "Error (TSK:5): The required attribute \"A\" was not found."},
        {"date", "<X A=\"2014-04-23T09:05:00\"/>", true, "2014-04-23T09:05:00"},
        {"date", "<X/>", false, "missing"},
        {"date", "<X/>", true, "Error (TSK:5): The required date \"A\" was not found."},
        {"date", "<X A=\"23.04.2014\"/>", true,
         "Error (TSK:5): The date \"A\" was not a date parsible value in the ISO 8601 format (Qt::ISODate), "
         "\"23.04.2014\"."},
        {"duration", "<X/>", false, "missing"},
        {"duration", "<X/>", true, "Error (TSK:5): The required duration \"A\" was not found."},
        {"duration", "<X A=\"\"/>", false,
         "Error (TSK:5): Currently durations are not implemented. Can't parse \"\" for \"A\"."},
        {"duration", "<X A=\"PT1H\"/>", false,
         "Error (TSK:5): Currently durations are not implemented. Can't parse \"PT1H\" for \"A\"."},
    };
    Probe p;
    for (const ReaderCase& c : cases)
    {
        // Kind and snippet are printed with a failure, because the rows share this one line.
        EXPECT_EQ(runReader(p, c.kind, attrsOf(c.snippet), c.required), c.expected) << c.kind << " " << c.snippet;
    }
}

TEST(IsoXmlAttributes, MissingOptionalLeavesOutputUnchangedAndNamesMatchExactly)
{
    Probe p;
    int v = 42;
    // The name differs only in case and must not match. The caller's 42 has to survive, so
    // defaults can be set before the call.
    EXPECT_FALSE(p.readInt(v, attrsOf("<X a=\"1\"/>"), "A", false));
    EXPECT_EQ(v, 42);
    // Only an attribute that is present with an empty value marks a variable entry; a blank or a
    // missing attribute does not.
    EXPECT_TRUE(p.isVariableEntry(attrsOf("<X A=\"\"/>"), "A"));
    EXPECT_FALSE(p.isVariableEntry(attrsOf("<X A=\" \"/>"), "A"));
    EXPECT_FALSE(p.isVariableEntry(attrsOf("<X/>"), "A"));
}

TEST(IsoXmlAttributes, WritersFormatsAndRequiredErrors)
{
    Probe p;
    QXmlStreamAttributes a;
    // The first flag says whether there is a value, the second whether the attribute is required.
    // Doubles are written with ten decimals, so 0.1 becomes 0.1000000000.
    p.writeDouble(a, "A", 0.1, true, true);
    p.writeDouble(a, "B", 1.5, true, false);
    // The last flag of the hex writer controls the prefix: 255 becomes 0xff here and ff in the
    // next call.
    p.writeHex(a, "C", 255, true, true, true);
    p.writeHex(a, "D", 255, true, true, false);
    p.writeInt(a, "E", -3, true, true);
    p.writeUInt(a, "F", 4294967294u, true, true);
    p.writeString(a, "G", "x y", true);
    p.writeDate(a, "H", QDateTime::fromString("2014-04-23T09:05:00", Qt::ISODate), true);
    p.writeVariableEntry(a, "I");
    p.writeInt(a, "J", 9, false, false);
    p.writeString(a, "K", "", false);
    p.writeDate(a, "L", QDateTime(), false);
    p.writeDuration(a, "M", QDateTime(), false);
    EXPECT_EQ(str(a), "A=\"0.1000000000\" B=\"1.5000000000\" C=\"0xff\" D=\"ff\" E=\"-3\" F=\"4294967294\" G=\"x y\" "
                      "H=\"2014-04-23T09:05:00\" I=\"\"");

    // The written date reads back unchanged.
    EXPECT_EQ(p.readDate(attrsOf("<X H=\"2014-04-23T09:05:00\"/>"), "H", true),
              QDateTime::fromString(a.value("H").toString(), Qt::ISODate));

    // A writer call and the message it must raise. The calls differ in their arguments, so each is
    // wrapped in a function that gets the attribute list to fill.
    struct Required
    {
        std::function<void(QXmlStreamAttributes&)> write;
        const char* message;
    };
    // Each row but the last asks for a required attribute without a value. The last passes a
    // duration that does exist and is optional, which is still refused, as durations cannot be
    // written.
    const Required required[] = {
        {[&](auto& x) { p.writeInt(x, "A", 0, false, true); },
         "Error (TSK:5): Must specify a valid integer value for the required attribute \"A\"."},
        {[&](auto& x) { p.writeUInt(x, "A", 0, false, true); },
         "Error (TSK:5): Must specify a valid unsigned integer value for the required attribute \"A\"."},
        {[&](auto& x) { p.writeDouble(x, "A", 0, false, true); },
         "Error (TSK:5): Must specify a valid double value for the required attribute \"A\"."},
        {[&](auto& x) { p.writeHex(x, "A", 0, false, true, true); },
         "Error (TSK:5): Must specify a valid hexadecimal value for the required attribute \"A\"."},
        {[&](auto& x) { p.writeString(x, "A", "", true); },
         "Error (TSK:5): Must specify a non-empty string for the required attribute \"A\"."},
        {[&](auto& x) { p.writeDate(x, "A", QDateTime(), true); },
         "Error (TSK:5): Must specify a non-null valid date for the required attribute \"A\"."},
        {[&](auto& x) { p.writeDuration(x, "A", QDateTime(), true); },
         "Error (TSK:5): Must specify a non-null valid duration for the required attribute \"A\"."},
        {[&](auto& x) { p.writeDuration(x, "A", QDateTime::currentDateTime(), false); },
         "Error (TSK:5): Currently durations are not implemented. Can't create string for \"A\"."},
    };
    for (const Required& r : required)
    {
        QXmlStreamAttributes x;
        EXPECT_EQ(errorOf([&] { r.write(x); }), r.message);
        // A refused write must leave the list as it was, without a half-written attribute.
        EXPECT_TRUE(x.isEmpty());
    }
}

TEST(IsoXmlAttributes, RangeChecksIncludingNanAndInfinity)
{
    Probe p;
    // Both limits belong to the range, so a range of a single value accepts that value.
    EXPECT_EQ(errorOf([&] { p.checkRange("file type", 1, 1, 1); }), "");
    EXPECT_EQ(errorOf([&] { p.checkRange("file type", 2, 1, 1); }),
              "Error (TSK:5): May not set the file type to 2. The file type must be at between 1 and 1 inclusively.");
    // The limit is one below the largest unsigned value. The numbers must be compared as unsigned,
    // because as int the value would be -1.
    EXPECT_EQ(errorOf([&] { p.checkRange("length", 4294967295u, 0u, 4294967294u); }),
              "Error (TSK:5): May not set the length to 4294967295. The length must be at between 0 and 4294967294 "
              "inclusively.");
    // The limits appear in short form in the message, so 0.000000001 reads 1e-09 and 100000000
    // reads 1e+08.
    EXPECT_EQ(errorOf([&] { p.checkRange("scale", 0.0, 0.000000001, 100000000.0); }),
              "Error (TSK:5): May not set the scale to 0. The scale must be at between 1e-09 and 1e+08 inclusively.");
    EXPECT_EQ(errorOf([&] { p.checkRange("north", 90.0, -90.0, 90.0); }), "");
    // Comparisons with NaN are false, so a check that only asks whether the value is below the
    // minimum or above the maximum would accept it. It has to be refused.
    EXPECT_EQ(errorOf([&] { p.checkRange("north", std::nan(""), -90.0, 90.0); }),
              "Error (TSK:5): May not set the north to nan. The north must be at between -90 and 90 inclusively.");
    // Only the fact of an error is checked for the infinities, not its text.
    EXPECT_NE(errorOf([&] { p.checkRange("north", std::numeric_limits<double>::infinity(), -90.0, 90.0); }), "");
    EXPECT_NE(errorOf([&] { p.checkRange("north", -std::numeric_limits<double>::infinity(), -90.0, 90.0); }), "");
}

TEST(IsoXmlAttributes, LengthCheck)
{
    Probe p;
    // 32 characters are still allowed; 33 is the first length refused, and the message repeats the
    // whole text.
    EXPECT_EQ(errorOf([&] { p.checkMaxLength("designator", QString(32, 'x'), 32); }), "");
    EXPECT_EQ(errorOf([&] { p.checkMaxLength("designator", QString(33, 'x'), 32); }),
              "Error (TSK:5): May not set \"" + std::string(33, 'x') +
                  "\" as the designator. The designator must be at maximum 32 characters long.");
}

TEST(IsoXmlAttributes, LetterAndNoAttributeChecks)
{
    Probe p;
    EXPECT_EQ(errorOf([&] { p.checkAttributeLetters(attrsOf("<X A=\"1\" D=\"2\"/>"), 'D'); }), "");
    // E lies beyond the limit D, a is lower case and AB has two letters, so these three are listed
    // in document order. A passes although its value is empty.
    EXPECT_EQ(errorOf([&] { p.checkAttributeLetters(attrsOf("<X E=\"1\" A=\"\" a=\"2\" AB=\"3\"/>"), 'D'); }),
              "Error (TSK:5): Unexpected attributes: \"E, a, AB\". Attributes should be between 'A' and 'D'.");
    // The character [ follows Z directly in ASCII, so this is the first value above the allowed
    // limit. The limit itself is refused even though the element has no attributes.
    EXPECT_EQ(errorOf([&] { p.checkAttributeLetters(attrsOf("<X/>"), '['); }),
              "Error (TSK:5): Invalid attribute char limit value, [, defined. Must be between 'A' and 'Z'.");
    EXPECT_EQ(errorOf([&] { p.checkNoAttributes(attrsOf("<X/>")); }), "");
    EXPECT_EQ(errorOf([&] { p.checkNoAttributes(attrsOf("<X B=\"1\" A=\"2\"/>")); }),
              "Error (TSK:5): Expected the element to have no attributes. It had: \"B, A\".");
}

TEST(IsoXmlAttributes, IdentifierCheckTable)
{
    // A null error stands for the common message about the form, which is put together from id and
    // the text above; an empty one means the identifier is accepted.
    struct Case
    {
        const char* id;
        const char* error;
    };
    // Begins with the quote that closes the identifier in the message.
    const std::string form = "\" for the \"node's id\". It must be in the form \"TSK-?\\d+\".";
    // Length is judged before form: "TSK" has 3 characters and the long one 3 + 15 = 18, outside 4
    // to 14, so both get the length message. The rows with a null error have a fitting length but
    // a letter after the digits, the wrong prefix or case, or a second dash.
    const Case cases[] = {
        {"TSK1", ""},
        {"TSK-1", ""},
        {"TSK1234567890", ""},
        {"TSK", "Error (TSK:5): May not set the identifier to \"TSK\" for the \"node's id\". It is an invalid length, "
                "3. Identifiers must be between 4 and 14 characters inclusively."},
        {"TSK123456789012345",
         "Error (TSK:5): May not set the identifier to \"TSK123456789012345\" for the \"node's id\". It is an "
         "invalid length, 18. Identifiers must be between 4 and 14 characters inclusively."},
        {"TSK1A", nullptr},
        {"tsk1", nullptr},
        {"CTR1", nullptr},
        {"TSK--1", nullptr},
        {"", "Error (TSK:5): May not set the identifier for the \"node's id\" to an empty string."},
    };
    Probe p;
    for (const Case& c : cases)
    {
        const std::string expected =
            c.error ? c.error : "Error (TSK:5): May not set the identifier to \"" + std::string(c.id) + form;
        EXPECT_EQ(errorOf([&] { p.checkIdentifier("node's id", c.id, NodeType::TSK, false); }), expected) << c.id;
    }
    // With the last argument true an empty identifier is accepted, while the last row of the table
    // refuses it with false.
    EXPECT_EQ(errorOf([&] { p.checkIdentifier("ref", "", NodeType::TSK, true); }), "");
}

TEST(IsoXmlVersion, DigitsAndText)
{
    // A part that was not given prints as X, so it stays distinct from a 0.
    EXPECT_EQ(Version(3).toString(), "v3.X");
    EXPECT_EQ(Version(3, 1).toString(), "v3.1");
    EXPECT_EQ(Version().toString(), "vX.X");
    Version v(4, 2);
    EXPECT_EQ(errorOf([&] { v.setMajor(10); }),
              "Error: Must set the version major number to between 0 and 9 inclusively.  It may not be 10.");
    EXPECT_EQ(errorOf([&] { v.setMinor(-1); }),
              "Error: Must set the version minor number to between 0 and 9 inclusively.  It may not be -1.");
    // Both refused changes must leave the earlier 4 and 2 untouched.
    EXPECT_EQ(v.toString(), "v4.2");
    // The constructor applies the same limits as the setters, so 12 is refused as a minor number.
    EXPECT_NE(errorOf([] { Version(1, 12); }), "");
}

}  // namespace AttributeLayerTestFile
