#include "IsoXml/ProductAllocation.h"

namespace IsoXml
{
void ProductAllocation::setProductIdRef(const QString& v)
{
    setReference(m_productIdRef, v, QStringLiteral("product identification reference"), NodeType::PDT);
}

void ProductAllocation::setAmountDdi(int v)
{
    setIntInRange(m_amountDdi, v, QStringLiteral("amount DDI"), 0, 65535);
}

void ProductAllocation::setAmountValue(unsigned v)
{
    setUIntInRange(m_amountValue, v, QStringLiteral("amount value"), 0u, 2147483647u);
}

void ProductAllocation::setTransferMode(int v)
{
    setEnumeration(m_transferMode, v, QStringLiteral("transfer mode"), 2);
}

void ProductAllocation::setDeviceElementIdRef(const QString& v)
{
    setReference(m_deviceElementIdRef, v, QStringLiteral("device element identification reference"), NodeType::DET);
}

void ProductAllocation::setValuePresentationIdRef(const QString& v)
{
    setReference(m_valuePresentationIdRef, v, QStringLiteral("value presentation identification reference"),
                 NodeType::VPN);
}

void ProductAllocation::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'F');
    setProductIdRef(readString(attrs, QStringLiteral("A"), true));
    int v = 0;
    if (readHex(v, attrs, QStringLiteral("B"), false))
    {
        setAmountDdi(v);
    }
    else
    {
        resetAmountDdi();
    }
    unsigned u = 0;
    if (readUInt(u, attrs, QStringLiteral("C"), false))
    {
        setAmountValue(u);
    }
    else
    {
        resetAmountValue();
    }
    if (readInt(v, attrs, QStringLiteral("D"), false))
    {
        setTransferMode(v);
    }
    else
    {
        resetTransferMode();
    }
    setDeviceElementIdRef(readString(attrs, QStringLiteral("E"), false));
    setValuePresentationIdRef(readString(attrs, QStringLiteral("F"), false));
}

void ProductAllocation::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), m_productIdRef, true);
    writeHex(attrs, QStringLiteral("B"), m_amountDdi.value, m_amountDdi.present, false, false);
    writeUInt(attrs, QStringLiteral("C"), m_amountValue.value, m_amountValue.present, false);
    writeInt(attrs, QStringLiteral("D"), m_transferMode, m_transferMode != 0, false);
    writeString(attrs, QStringLiteral("E"), m_deviceElementIdRef, false);
    writeString(attrs, QStringLiteral("F"), m_valuePresentationIdRef, false);
}
} // namespace IsoXml
