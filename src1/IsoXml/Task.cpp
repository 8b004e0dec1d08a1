#include "IsoXml/Task.h"

namespace IsoXml
{
void Task::declareChildren(ChildrenMap& children) const
{
    for (int t : {NodeType::CAN, NodeType::CNN, NodeType::DLT, NodeType::DAN, NodeType::GRD, NodeType::OTP,
                  NodeType::PAN, NodeType::TLG, NodeType::TIM, NodeType::TZN, NodeType::WAN})
    {
        declareChild(children, t, 2);
    }
}

void Task::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

void Task::setCustomerIdRef(const QString& v)
{
    setReference(m_customerIdRef, v, QStringLiteral("customer identification reference"), NodeType::CTR);
}

void Task::setFarmIdRef(const QString& v)
{
    setReference(m_farmIdRef, v, QStringLiteral("farm identification reference"), NodeType::FRM);
}

void Task::setPartFieldIdRef(const QString& v)
{
    setReference(m_partFieldIdRef, v, QStringLiteral("part of field identification reference"), NodeType::PFD);
}

void Task::setWorkerIdRef(const QString& v)
{
    setReference(m_workerIdRef, v, QStringLiteral("worker identification reference"), NodeType::WKR);
}

void Task::setStatus(int v)
{
    setEnumeration(m_status, v, QStringLiteral("status"), 4);
}

void Task::setTreatmentZoneIdRef(const QString& v)
{
    setReference(m_treatmentZoneIdRef, v, QStringLiteral("treatement zone identification reference"), NodeType::TZN);
}

void Task::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'H');
    setId(readString(attrs, QStringLiteral("A"), true));
    setDesignator(readString(attrs, QStringLiteral("B"), false));
    setCustomerIdRef(readString(attrs, QStringLiteral("C"), false));
    setFarmIdRef(readString(attrs, QStringLiteral("D"), false));
    setPartFieldIdRef(readString(attrs, QStringLiteral("E"), false));
    setWorkerIdRef(readString(attrs, QStringLiteral("F"), false));
    int v = 0;
    if (readInt(v, attrs, QStringLiteral("G"), true))
    {
        setStatus(v);
    }
    setTreatmentZoneIdRef(readString(attrs, QStringLiteral("H"), false));
}

void Task::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), id(), true);
    writeString(attrs, QStringLiteral("B"), m_designator, false);
    writeString(attrs, QStringLiteral("C"), m_customerIdRef, false);
    writeString(attrs, QStringLiteral("D"), m_farmIdRef, false);
    writeString(attrs, QStringLiteral("E"), m_partFieldIdRef, false);
    writeString(attrs, QStringLiteral("F"), m_workerIdRef, false);
    writeInt(attrs, QStringLiteral("G"), m_status, m_status != 0, true);
    writeString(attrs, QStringLiteral("H"), m_treatmentZoneIdRef, false);
}
} // namespace IsoXml
