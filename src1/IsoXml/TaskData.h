// ISO: the root element of a task-data document; its attributes have full names.
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
// Holds the document's version numbers, the names and versions of the software on both sides, and
// the origin of the transfer. Absence is kept in three ways: an empty optional for the versions,
// an empty string for the texts and 0 for the origin.
class TaskData : public BaseNode
{
public:
    int type() const override { return NodeType::ISO; }
    // A plain copy is enough here, as the root has no id; Task uses cloneWithId instead.
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<TaskData>(*this); }
    void declareChildren(ChildrenMap& children) const override;
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const Opt<int>& versionMajor() const { return m_versionMajor; }
    void setVersionMajor(int v);
    void resetVersionMajor() { m_versionMajor.reset(); }
    const Opt<int>& versionMinor() const { return m_versionMinor; }
    void setVersionMinor(int v);
    void resetVersionMinor() { m_versionMinor.reset(); }
    const QString& managementSoftwareManufacturer() const { return m_msManufacturer; }
    void setManagementSoftwareManufacturer(const QString& v);
    void clearManagementSoftwareManufacturer() { m_msManufacturer.clear(); }
    const QString& managementSoftwareVersion() const { return m_msVersion; }
    void setManagementSoftwareVersion(const QString& v);
    void clearManagementSoftwareVersion() { m_msVersion.clear(); }
    const QString& taskControllerManufacturer() const { return m_tcManufacturer; }
    void setTaskControllerManufacturer(const QString& v);
    void clearTaskControllerManufacturer() { m_tcManufacturer.clear(); }
    const QString& taskControllerVersion() const { return m_tcVersion; }
    void setTaskControllerVersion(const QString& v);
    void clearTaskControllerVersion() { m_tcVersion.clear(); }
    int dataTransferOrigin() const { return m_dataTransferOrigin; }
    void setDataTransferOrigin(int v);
    void resetDataTransferOrigin() { m_dataTransferOrigin = 0; }

private:
    // Optional because 0 is a valid version and so can't also mean "not set".
    Opt<int> m_versionMajor;
    Opt<int> m_versionMinor;
    QString m_msManufacturer;
    QString m_msVersion;
    QString m_tcManufacturer;
    QString m_tcVersion;
    // A new object starts with origin 1, whereas resetDataTransferOrigin leaves 0, the unset
    // state. A fresh object and a reset one therefore differ.
    int m_dataTransferOrigin = 1;
};
} // namespace IsoXml
