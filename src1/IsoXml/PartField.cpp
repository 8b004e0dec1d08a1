#include "IsoXml/PartField.h"

namespace IsoXml
{
void PartField::declareChildren(ChildrenMap& children) const
{
    declareChild(children, NodeType::PLN, 2);
    declareChild(children, NodeType::LSG, 2);
    declareChild(children, NodeType::PNT, 2);
}

void PartField::setCode(const QString& v)
{
    setLimitedString(m_code, v, QStringLiteral("code"), 32);
}

void PartField::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

void PartField::setArea(unsigned v)
{
    setUIntInRange(m_area, v, QStringLiteral("area"), 0u, 4294967294u);
}

void PartField::setCustomerIdRef(const QString& v)
{
    setReference(m_customerIdRef, v, QStringLiteral("customer identifer reference"), NodeType::CTR);
}

void PartField::setFarmIdRef(const QString& v)
{
    setReference(m_farmIdRef, v, QStringLiteral("farm identifer reference"), NodeType::FRM);
}

void PartField::setCropTypeIdRef(const QString& v)
{
    setReference(m_cropTypeIdRef, v, QStringLiteral("crop type identifer reference"), NodeType::CTP);
}

void PartField::setCropVarietyIdRef(const QString& v)
{
    setReference(m_cropVarietyIdRef, v, QStringLiteral("crop variety identifer reference"), NodeType::CVT);
}

void PartField::setParentIdRef(const QString& v)
{
    setReference(m_parentIdRef, v, QStringLiteral("parent part of field identifer reference"), NodeType::PFD);
}

void PartField::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'I');
    setId(readString(attrs, QStringLiteral("A"), true));
    setCode(readString(attrs, QStringLiteral("B"), false));
    setDesignator(readString(attrs, QStringLiteral("C"), true));
    unsigned v = 0;
    if (readUInt(v, attrs, QStringLiteral("D"), true))
    {
        setArea(v);
    }
    setCustomerIdRef(readString(attrs, QStringLiteral("E"), false));
    setFarmIdRef(readString(attrs, QStringLiteral("F"), false));
    setCropTypeIdRef(readString(attrs, QStringLiteral("G"), false));
    setCropVarietyIdRef(readString(attrs, QStringLiteral("H"), false));
    setParentIdRef(readString(attrs, QStringLiteral("I"), false));
}

void PartField::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), id(), true);
    writeString(attrs, QStringLiteral("B"), m_code, false);
    writeString(attrs, QStringLiteral("C"), m_designator, true);
    writeUInt(attrs, QStringLiteral("D"), m_area.value, m_area.present, false);
    writeString(attrs, QStringLiteral("E"), m_customerIdRef, false);
    writeString(attrs, QStringLiteral("F"), m_farmIdRef, false);
    writeString(attrs, QStringLiteral("G"), m_cropTypeIdRef, false);
    writeString(attrs, QStringLiteral("H"), m_cropVarietyIdRef, false);
    writeString(attrs, QStringLiteral("I"), m_parentIdRef, false);
}
} // namespace IsoXml
