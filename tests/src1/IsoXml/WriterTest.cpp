/*
 * Checks when writers touch their targets, and whether the attributes that nodes write form a
 * valid document. A writer on a path leaves the existing file whole until it is closed or
 * destroyed, while the device and text targets must come out as they went in. The document is put
 * together with QXmlStreamWriter from each node's writeAttributes(), not through a Writer. It is
 * then checked by the external tool xmllint against a schema in the data directory, and read back
 * with a strict Reader.
 */
#include "IsoXmlTestUtil.h"
#include "TestEnv.h"

#include "IsoXml/CodedComment.h"
#include "IsoXml/ContactNode.h"
#include "IsoXml/DesignatedElements.h"
#include "IsoXml/Farm.h"
#include "IsoXml/PartField.h"
#include "IsoXml/Product.h"
#include "IsoXml/Reader.h"
#include "IsoXml/TaskData.h"
#include "IsoXml/ValuePresentation.h"
#include "IsoXml/Writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <memory>

namespace WriterTestFile {

using namespace IsoXml;
using IsoXmlTest::dataDir;
using IsoXmlTest::dump;
using IsoXmlTest::errorOf;
using IsoXmlTest::sandboxDir;
using IsoXmlTest::writeFile;

TEST(IsoXmlWriter, OpenAndCloseEmptiesTheTargetOnlyAtClose)
{
    const QString path = sandboxDir() + "/TaskData.xml";
    writeFile(path, "<old/>");
    std::unique_ptr<Writer> w(openWriter(path));
    EXPECT_EQ(w->name(), path);
    // Until the writer is closed the old content stays whole.
    EXPECT_EQ(TestEnv::readFile(path.toStdString()), "<old/>");
    w->close();
    // A second close() must do no harm, since explicit closing and destruction can both reach the
    // same writer.
    w->close();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile(path).size(), 0);
}

TEST(IsoXmlWriter, ExtWriterOpensTheMainFileAndReportsFailures)
{
    const QString dir = sandboxDir() + "/ext";
    QDir().mkpath(dir);
    {
        // The block ends without close(), so the file that exists afterwards was made by the
        // destructor.
        ExtWriter w(dir);
        EXPECT_FALSE(QFile::exists(dir + "/TaskData.xml"));
    }
    EXPECT_TRUE(QFile::exists(dir + "/TaskData.xml"));
    // A directory that does not exist is reported by the constructor, before anything is written.
    EXPECT_EQ(errorOf([] { ExtWriter w("/nonexistent/dir"); }),
              "Failed to open file, \"/nonexistent/dir/TaskData.xml\", for writing.");
}

TEST(IsoXmlWriter, DeviceAndTextWritersLeaveTheirTargetsAlone)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    std::unique_ptr<Writer> onDevice(createWriter(&buffer, false));
    EXPECT_EQ(onDevice->name(), "Unknown");
    TaskData root;
    onDevice->writeNode(&root);
    onDevice->close();
    EXPECT_TRUE(buffer.isOpen());
    EXPECT_TRUE(buffer.data().isEmpty());

    QString text = "kept";
    std::unique_ptr<Writer> onText(createWriter(&text));
    onText->writeNode(&root);
    // This writer is destroyed without close(), which covers the other way a writer can end.
    onText.reset();
    EXPECT_EQ(text, "kept");
}

namespace
{
// Writes one node as an element named by its type code. Attributes must go out before the
// children, because QXmlStreamWriter accepts none once content has begun. Without a callback the
// element has no content.
void element(QXmlStreamWriter& xml, const BaseNode& node, const std::function<void()>& children = {})
{
    xml.writeStartElement(nodeTypeCode(node.type()));
    QXmlStreamAttributes attrs;
    node.writeAttributes(attrs);
    xml.writeAttributes(attrs);
    if (children)
    {
        children();
    }
    xml.writeEndElement();
}

// A document of the records whose form the console shares with the standard, built only from
// what the nodes write.
QByteArray plainDocument()
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    TaskData root;
    root.setVersionMajor(4);
    root.setVersionMinor(2);
    root.setManagementSoftwareManufacturer("Office");
    root.setManagementSoftwareVersion("2.1");
    root.setTaskControllerManufacturer("Velkanor");
    // The root is written by hand because element() would name it by its short code, ISO.
    xml.writeStartElement("ISO11783_TaskData");
    QXmlStreamAttributes rootAttrs;
    root.writeAttributes(rootAttrs);
    xml.writeAttributes(rootAttrs);

    Customer customer;
    customer.setId("CTR1");
    customer.setDesignator("Smith");
    customer.setFirstName("Ann");
    // The schema test searches the output for this exact value. Change both together, or its
    // replace() finds nothing and the document stays valid.
    customer.setPostalCode("1234 AB");
    customer.setFax("0123456789");
    customer.setEmail("ann@example.org");
    element(xml, customer);
    Worker worker;
    // A negative number puts the signed form of an identifier into the document as well.
    worker.setId("WKR-2");
    worker.setDesignator("Jones");
    worker.setLicenseNumber("L-998877");
    element(xml, worker);
    Farm farm;
    farm.setId("FRM1");
    farm.setDesignator("Home farm");
    farm.setCity("Ely");
    farm.setCustomerIdRef("CTR1");
    element(xml, farm);
    CropType crop;
    crop.setId("CTP1");
    crop.setDesignator("Wheat");
    CropVariety variety;
    variety.setId("CVT1");
    variety.setDesignator("Winter");
    // The callback runs between the start and end tags of the crop, which nests the variety inside
    // it.
    element(xml, crop, [&] { element(xml, variety); });
    PartField field;
    field.setId("PFD1");
    field.setDesignator("North");
    field.setArea(120000);
    // The four references name records written above; keep them in step with the identifiers set
    // there.
    field.setCustomerIdRef("CTR1");
    field.setFarmIdRef("FRM1");
    field.setCropTypeIdRef("CTP1");
    field.setCropVarietyIdRef("CVT1");
    element(xml, field);
    ProductGroup group;
    group.setId("PGP1");
    group.setDesignator("Fertiliser");
    element(xml, group);
    ValuePresentation vpn;
    vpn.setId("VPN1");
    // One above the smallest 32-bit integer, so the attribute is tried with a large negative
    // value.
    vpn.setOffset(-2147483647);
    vpn.setScale(0.001);
    vpn.setNumberOfDecimals(2);
    vpn.setUnitDesignator("kg/ha");
    element(xml, vpn);
    Product product;
    product.setId("PDT1");
    product.setDesignator("Urea");
    product.setProductGroupIdRef("PGP1");
    product.setValuePresentationIdRef("VPN1");
    element(xml, product);
    CulturalPractice practice;
    practice.setId("CPC1");
    practice.setDesignator("Seeding");
    element(xml, practice);
    OperationTechnique technique;
    technique.setId("OTQ1");
    technique.setDesignator("Drilling");
    element(xml, technique);
    CodedCommentGroup commentGroup;
    commentGroup.setId("CCG1");
    commentGroup.setDesignator("Weeds");
    element(xml, commentGroup);
    CodedComment comment;
    comment.setId("CCT1");
    comment.setDesignator("Thistle");
    comment.setScope(2);
    comment.setGroupIdRef("CCG1");
    CodedCommentListValue listValue;
    listValue.setId("CCL1");
    listValue.setDesignator("Heavy");
    element(xml, comment, [&] { element(xml, listValue); });

    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// xmllint's exit status on a document; -1 when xmllint is not installed.
int xmllint(const QString& document)
{
    const QString tool = QStandardPaths::findExecutable("xmllint");
    if (tool.isEmpty())
    {
        // A missing tool needs a result of its own, so that the caller can skip the test instead
        // of reporting an invalid document.
        return -1;
    }
    QProcess p;
    p.start(tool, {"--noout", "--schema", dataDir() + "/schema/plain-elements.xsd", document});
    p.waitForFinished(30000);
    return p.exitCode();
}
} // namespace

TEST(IsoXmlWriter, WrittenRecordsValidateAgainstTheStandardsElementTables)
{
    const QString path = sandboxDir() + "/plain.xml";
    const QByteArray doc = plainDocument();
    writeFile(path, doc);
    const int status = xmllint(path);
    if (status < 0)
    {
        // GTEST_SKIP() returns from the test, so without the tool the read-back below does not run
        // either.
        GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
    }
    EXPECT_EQ(status, 0) << doc.toStdString();

    // The document also reads back node by node.
    std::unique_ptr<Reader> r(createReader(QString::fromUtf8(doc), false, false));
    // Only the first six characters are compared, but dump() reads the document to its end, so a
    // node that the strict reader refuses still fails the test by throwing.
    EXPECT_EQ(dump(*r).substr(0, 6), "ISO:1 ");

    // The schema is really consulted: a postal code one longer than the tables allow fails.
    QByteArray bad = doc;
    // The new value has 11 characters. The change is made in a copy, and only this attribute
    // differs from the document that passed.
    bad.replace("F=\"1234 AB\"", "F=\"1234 AB 567\"");
    writeFile(path, bad);
    // The tool was found above, so a nonzero status here comes from the run on the altered
    // document and not from the -1 for a missing tool.
    EXPECT_NE(xmllint(path), 0);
}

}  // namespace WriterTestFile
