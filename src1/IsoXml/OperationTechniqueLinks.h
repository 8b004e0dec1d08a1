// OTP (a cultural practice's operation technique) and OTR (a reference to an operation technique).
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
// Links a cultural practice to an operation technique by identifier. Both links are strings, not
// pointers, so this node neither owns nor keeps alive what it refers to.
class OperationTechniquePractice : public BaseNode
{
public:
    int type() const override { return NodeType::OTP; }
    // Copies through the concrete class, because a copy made as a BaseNode would lose the two
    // references. The caller owns the result.
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<OperationTechniquePractice>(*this); }
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& culturalPracticeIdRef() const { return m_culturalPracticeIdRef; }
    void setCulturalPracticeIdRef(const QString& v);
    // Empties the field directly instead of calling the setter with an empty string, so
    // setReference is not involved.
    void clearCulturalPracticeIdRef() { m_culturalPracticeIdRef.clear(); }
    const QString& operationTechniqueIdRef() const { return m_operationTechniqueIdRef; }
    void setOperationTechniqueIdRef(const QString& v);
    void clearOperationTechniqueIdRef() { m_operationTechniqueIdRef.clear(); }

private:
    QString m_culturalPracticeIdRef;
    QString m_operationTechniqueIdRef;
};

// Holds a single technique reference where OTP holds a pair. It declares no children either, so
// that one attribute is all the data it adds to the base class.
class OperationTechniqueReference : public BaseNode
{
public:
    int type() const override { return NodeType::OTR; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<OperationTechniqueReference>(*this); }
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& operationTechniqueIdRef() const { return m_operationTechniqueIdRef; }
    void setOperationTechniqueIdRef(const QString& v);
    void clearOperationTechniqueIdRef() { m_operationTechniqueIdRef.clear(); }

private:
    QString m_operationTechniqueIdRef;
};
} // namespace IsoXml
