/*
 * Reads, checks and writes the attributes of a TSK element. One attribute table ties the letters A
 * to H to setters and getters; readAttributes and writeAttributes both run through it, so the two
 * directions can't drift apart. The setters pass their limits or the expected node type to shared
 * helpers, and loading from XML uses the same setters as calls from code.
 */
#include "IsoXml/Task.h"

#include "IsoXml/AttributeTable.h"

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
    // The node type passed here says which kind of record the id must name: CTR for a customer,
    // and in the same way FRM, PFD, WKR and TZN in the other reference setters.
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

namespace
{
const AttributeTable<Task>& taskAttributes()
{
    using T = AttributeTable<Task>;
    // Built on the first call and then shared by all tasks, so it must hold nothing that belongs
    // to a single task. 'H' is the last letter in the list and has to move along when an attribute
    // is added. Status goes through nonZero because 0 is its unset state, not a value to write.
    static const T table(
        'H',
        {
            T::text(QStringLiteral("A"), Presence::Required, &Task::setId, &Task::id),
            T::text(QStringLiteral("B"), Presence::Optional, &Task::setDesignator, &Task::designator),
            T::text(QStringLiteral("C"), Presence::Optional, &Task::setCustomerIdRef, &Task::customerIdRef),
            T::text(QStringLiteral("D"), Presence::Optional, &Task::setFarmIdRef, &Task::farmIdRef),
            T::text(QStringLiteral("E"), Presence::Optional, &Task::setPartFieldIdRef, &Task::partFieldIdRef),
            T::text(QStringLiteral("F"), Presence::Optional, &Task::setWorkerIdRef, &Task::workerIdRef),
            T::integer(QStringLiteral("G"), Presence::Required, &Task::setStatus, nonZero(&Task::status)),
            T::text(QStringLiteral("H"), Presence::Optional, &Task::setTreatmentZoneIdRef, &Task::treatmentZoneIdRef),
        });
    return table;
}
} // namespace

void Task::readAttributes(const QXmlStreamAttributes& attrs)
{
    taskAttributes().read(*this, attrs);
}

void Task::writeAttributes(QXmlStreamAttributes& attrs) const
{
    taskAttributes().write(*this, attrs);
}
} // namespace IsoXml
