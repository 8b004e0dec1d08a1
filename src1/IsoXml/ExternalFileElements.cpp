#include "IsoXml/ExternalFileElements.h"

#include <QRegularExpression>

namespace IsoXml
{
void ExternalFileContents::declareChildren(ChildrenMap& children) const
{
    for (int t :
         {NodeType::CCG, NodeType::CCT, NodeType::CTP, NodeType::CPC, NodeType::CTR, NodeType::DVC, NodeType::FRM,
          NodeType::OTQ, NodeType::PFD, NodeType::PGP, NodeType::PDT, NodeType::TSK, NodeType::VPN, NodeType::WKR})
    {
        declareChild(children, t, 2);
    }
}

void ExternalFileReference::setFileName(const QString& name)
{
    static const QString pattern = QStringLiteral("(CCG|CCT|CPC|CTP|CTR|DVC|FRM|OTQ|PDT|PFD|PGP|TSK|VPN|WKR)\\d{5}");
    if (name.isEmpty())
    {
        raiseNodeError(QStringLiteral("May not specify an empty external file reference path."));
    }
    static const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    if (!re.match(name).hasMatch())
    {
        raiseNodeError(
            QStringLiteral("May not set the external file reference path to \"%3\". It must be in the form \"%4\"."),
            {name, pattern});
    }
    m_fileName = name;
    m_referencedType = nodeTypeFromCode(name.left(3));
}

void ExternalFileReference::clearFileName()
{
    m_fileName.clear();
    m_referencedType = NodeType::XFR;
}

void ExternalFileReference::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'B');
    setFileName(readString(attrs, QStringLiteral("A"), true));
    int fileType = 0;
    readInt(fileType, attrs, QStringLiteral("B"), true);
    checkRange(QStringLiteral("file type"), fileType, 1, 1);
}

void ExternalFileReference::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), m_fileName, true);
    writeInt(attrs, QStringLiteral("B"), 1, true, true);
}
} // namespace IsoXml
