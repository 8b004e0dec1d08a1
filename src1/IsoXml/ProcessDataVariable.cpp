#include "IsoXml/ProcessDataVariable.h"

namespace IsoXml
{
void ProcessDataVariable::setDdi(int v)
{
    setIntInRange(m_ddi, v, QStringLiteral("DDI"), 0, 65535);
}

void ProcessDataVariable::setValue(int v)
{
    setIntInRange(m_value, v, QStringLiteral("value"), -2147483647, 2147483647);
}

void ProcessDataVariable::setProductIdRef(const QString& v)
{
    setReference(m_productIdRef, v, QStringLiteral("product identifer reference"), NodeType::PDT);
}

void ProcessDataVariable::setDeviceElementIdRef(const QString& v)
{
    setReference(m_deviceElementIdRef, v, QStringLiteral("device element identifer reference"), NodeType::DET);
}

void ProcessDataVariable::setValuePresentationIdRef(const QString& v)
{
    setReference(m_valuePresentationIdRef, v, QStringLiteral("value presentation identifer reference"), NodeType::VPN);
}

void ProcessDataVariable::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'E');
    int v = 0;
    if (readHex(v, attrs, QStringLiteral("A"), true))
    {
        setDdi(v);
    }
    if (readInt(v, attrs, QStringLiteral("B"), true))
    {
        setValue(v);
    }
    setProductIdRef(readString(attrs, QStringLiteral("C"), false));
    setDeviceElementIdRef(readString(attrs, QStringLiteral("D"), false));
    setValuePresentationIdRef(readString(attrs, QStringLiteral("E"), false));
}

void ProcessDataVariable::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeHex(attrs, QStringLiteral("A"), m_ddi.value, m_ddi.present, true, false);
    writeInt(attrs, QStringLiteral("B"), m_value.value, m_value.present, true);
    writeString(attrs, QStringLiteral("C"), m_productIdRef, false);
    writeString(attrs, QStringLiteral("D"), m_deviceElementIdRef, false);
    writeString(attrs, QStringLiteral("E"), m_valuePresentationIdRef, false);
}
} // namespace IsoXml
