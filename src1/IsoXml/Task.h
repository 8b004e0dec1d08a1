// TSK: a task and the records it refers to.
#pragma once

#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
// Holds a task's own values and the ids of the customer, farm, field, worker and treatment zone it
// refers to. The links are kept as id text, not as pointers, so a Task neither owns nor keeps
// alive the records it names. Values enter through the checking setters, and the clear and reset
// methods go round those checks to return a field to its unset state.
class Task : public BaseNodeWithId
{
public:
    int type() const override { return NodeType::TSK; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
    void declareChildren(ChildrenMap& children) const override;
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& designator() const { return m_designator; }
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }
    const QString& customerIdRef() const { return m_customerIdRef; }
    void setCustomerIdRef(const QString& v);
    void clearCustomerIdRef() { m_customerIdRef.clear(); }
    const QString& farmIdRef() const { return m_farmIdRef; }
    void setFarmIdRef(const QString& v);
    void clearFarmIdRef() { m_farmIdRef.clear(); }
    const QString& partFieldIdRef() const { return m_partFieldIdRef; }
    void setPartFieldIdRef(const QString& v);
    void clearPartFieldIdRef() { m_partFieldIdRef.clear(); }
    const QString& workerIdRef() const { return m_workerIdRef; }
    void setWorkerIdRef(const QString& v);
    void clearWorkerIdRef() { m_workerIdRef.clear(); }
    int status() const { return m_status; }
    void setStatus(int v);
    // Writes the field directly, since 0 only marks a missing status.
    void resetStatus() { m_status = 0; }
    const QString& treatmentZoneIdRef() const { return m_treatmentZoneIdRef; }
    void setTreatmentZoneIdRef(const QString& v);
    void clearTreatmentZoneIdRef() { m_treatmentZoneIdRef.clear(); }

private:
    QString m_designator;
    QString m_customerIdRef;
    QString m_farmIdRef;
    QString m_partFieldIdRef;
    QString m_workerIdRef;
    // A new task has no status until setStatus is called or attribute G is read.
    int m_status = 0;
    QString m_treatmentZoneIdRef;
};
} // namespace IsoXml
