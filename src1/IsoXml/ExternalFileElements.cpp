/*
 * Handles the two nodes that split a data set over several files: the root of an external file and
 * the reference to it. The reference derives the type of the referenced records from the file
 * name, so setting and clearing the name always deal with both members.
 */
#include "IsoXml/ExternalFileElements.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void ExternalFileContents::declareChildren(ChildrenMap& children) const
{
    // These are the same fourteen types as in the file name pattern below; a new type has to be
    // added to both.
    for (int t :
         {NodeType::CCG, NodeType::CCT, NodeType::CTP, NodeType::CPC, NodeType::CTR, NodeType::DVC, NodeType::FRM,
          NodeType::OTQ, NodeType::PFD, NodeType::PGP, NodeType::PDT, NodeType::TSK, NodeType::VPN, NodeType::WKR})
    {
        declareChild(children, t, 2);
    }
}

void ExternalFileReference::setFileName(const QString& name)
{
    setFixedFormFileName(m_fileName, name,
                         QStringLiteral("(CCG|CCT|CPC|CTP|CTR|DVC|FRM|OTQ|PDT|PFD|PGP|TSK|VPN|WKR)\\d{5}"),
                         QStringLiteral("May not specify an empty external file reference path."));
    // The first three letters are the type code, so "TSK00001" gives NodeType::TSK. This follows
    // the name check, so a name refused by an exception leaves the type as it was.
    m_referencedType = nodeTypeFromCode(name.left(3));
}

void ExternalFileReference::clearFileName()
{
    m_fileName.clear();
    // XFR is also the initial value and means that no file is named.
    m_referencedType = NodeType::XFR;
}

namespace
{
const AttributeTable<ExternalFileReference>& fileReferenceAttributes()
{
    using T = AttributeTable<ExternalFileReference>;
    // Row B has no setter or getter, because it stands for the constant 1 rather than for a
    // member.
    static const T table('B', {
                                  T::text(QStringLiteral("A"), Presence::Required, &ExternalFileReference::setFileName,
                                          &ExternalFileReference::fileName),
                                  T::fixedInteger(QStringLiteral("B"), QStringLiteral("file type"), 1),
                              });
    return table;
}
} // namespace

void ExternalFileReference::readAttributes(const QXmlStreamAttributes& attrs)
{
    fileReferenceAttributes().read(*this, attrs);
}

void ExternalFileReference::writeAttributes(QXmlStreamAttributes& attrs) const
{
    fileReferenceAttributes().write(*this, attrs);
}
} // namespace IsoXml
