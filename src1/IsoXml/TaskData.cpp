#include "IsoXml/TaskData.h"

namespace IsoXml
{
namespace
{
const QString kMajor = QStringLiteral("VersionMajor");
const QString kMinor = QStringLiteral("VersionMinor");
const QString kMsManufacturer = QStringLiteral("ManagementSoftwareManufacturer");
const QString kMsVersion = QStringLiteral("ManagementSoftwareVersion");
const QString kTcManufacturer = QStringLiteral("TaskControllerManufacturer");
const QString kTcVersion = QStringLiteral("TaskControllerVersion");
const QString kOrigin = QStringLiteral("DataTransferOrigin");
} // namespace

void TaskData::declareChildren(ChildrenMap& children) const
{
    for (int t : {NodeType::CCG, NodeType::CCT, NodeType::CTP, NodeType::CPC, NodeType::CTR, NodeType::DVC,
                  NodeType::XFR, NodeType::FRM, NodeType::OTQ, NodeType::PFD, NodeType::PGP, NodeType::PDT,
                  NodeType::TSK, NodeType::VPN, NodeType::WKR})
    {
        declareChild(children, t, 2);
    }
}

void TaskData::setVersionMajor(int v)
{
    setIntInRange(m_versionMajor, v, QStringLiteral("major version"), 0, 9);
}

void TaskData::setVersionMinor(int v)
{
    setIntInRange(m_versionMinor, v, QStringLiteral("minor version"), 0, 9);
}

void TaskData::setManagementSoftwareManufacturer(const QString& v)
{
    setLimitedString(m_msManufacturer, v, QStringLiteral("management software manufacturer"), 32);
}

void TaskData::setManagementSoftwareVersion(const QString& v)
{
    setLimitedString(m_msVersion, v, QStringLiteral("management software version"), 32);
}

void TaskData::setTaskControllerManufacturer(const QString& v)
{
    setLimitedString(m_tcManufacturer, v, QStringLiteral("task controller manufacturer"), 32);
}

void TaskData::setTaskControllerVersion(const QString& v)
{
    setLimitedString(m_tcVersion, v, QStringLiteral("task controller version"), 32);
}

void TaskData::setDataTransferOrigin(int v)
{
    setEnumeration(m_dataTransferOrigin, v, QStringLiteral("data transfer origin"), 2);
}

void TaskData::readAttributes(const QXmlStreamAttributes& attrs)
{
    // Other attributes (namespace declarations, later additions) are ignored by design.
    int v = 0;
    if (readInt(v, attrs, kMajor, true))
    {
        setVersionMajor(v);
    }
    if (readInt(v, attrs, kMinor, true))
    {
        setVersionMinor(v);
    }
    setManagementSoftwareManufacturer(readString(attrs, kMsManufacturer, true));
    setManagementSoftwareVersion(readString(attrs, kMsVersion, true));
    setTaskControllerManufacturer(readString(attrs, kTcManufacturer, false));
    setTaskControllerVersion(readString(attrs, kTcVersion, false));
    if (readInt(v, attrs, kOrigin, true))
    {
        setDataTransferOrigin(v);
    }
}

void TaskData::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeInt(attrs, kMajor, m_versionMajor.value, m_versionMajor.present, false);
    writeInt(attrs, kMinor, m_versionMinor.value, m_versionMinor.present, false);
    writeString(attrs, kMsManufacturer, m_msManufacturer, true);
    writeString(attrs, kMsVersion, m_msVersion, true);
    writeString(attrs, kTcManufacturer, m_tcManufacturer, false);
    writeString(attrs, kTcVersion, m_tcVersion, false);
    writeInt(attrs, kOrigin, m_dataTransferOrigin, m_dataTransferOrigin != 0, true);
}
} // namespace IsoXml
