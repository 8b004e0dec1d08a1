/*
 * Reads, checks and writes the attributes of the root element and declares which elements may
 * stand directly below it. As in the other nodes, a single table drives both reading and writing
 * through the public setters and getters. It differs in that its attributes are found by full
 * names instead of single letters.
 */
#include "IsoXml/TaskData.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
namespace
{
// These strings are built during program start-up, while the table that uses them is built on
// first use. Reading or writing a TaskData must therefore wait until start-up is over.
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
    // Only the top level is listed. Elements such as TIM and TZN are missing because they belong
    // inside a task, and Task declares them.
    for (int t : {NodeType::CCG, NodeType::CCT, NodeType::CTP, NodeType::CPC, NodeType::CTR, NodeType::DVC,
                  NodeType::XFR, NodeType::FRM, NodeType::OTQ, NodeType::PFD, NodeType::PGP, NodeType::PDT,
                  NodeType::TSK, NodeType::VPN, NodeType::WKR})
    {
        declareChild(children, t, 2);
    }
}

void TaskData::setVersionMajor(int v)
{
    // Accepts one decimal digit: 9 is in range, 10 is not. The minor version follows the same
    // rule.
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

namespace
{
// Other attributes (namespace declarations, later additions) are ignored by design: no letter check.
const AttributeTable<TaskData>& taskDataAttributes()
{
    using T = AttributeTable<TaskData>;
    // The 0 stands where other nodes give their last attribute letter. The version getters are
    // passed plain, because version 0 is a real value and absence is held by the optional; the
    // origin is a bare int, so nonZero turns its 0 into "no value". Both versions are marked
    // ReadRequired, unlike the manufacturer, software version and origin, which are Required.
    static const T table(
        0, {
               T::integer(kMajor, Presence::ReadRequired, &TaskData::setVersionMajor, &TaskData::versionMajor),
               T::integer(kMinor, Presence::ReadRequired, &TaskData::setVersionMinor, &TaskData::versionMinor),
               T::text(kMsManufacturer, Presence::Required, &TaskData::setManagementSoftwareManufacturer,
                       &TaskData::managementSoftwareManufacturer),
               T::text(kMsVersion, Presence::Required, &TaskData::setManagementSoftwareVersion,
                       &TaskData::managementSoftwareVersion),
               T::text(kTcManufacturer, Presence::Optional, &TaskData::setTaskControllerManufacturer,
                       &TaskData::taskControllerManufacturer),
               T::text(kTcVersion, Presence::Optional, &TaskData::setTaskControllerVersion,
                       &TaskData::taskControllerVersion),
               T::integer(kOrigin, Presence::Required, &TaskData::setDataTransferOrigin,
                          nonZero(&TaskData::dataTransferOrigin)),
           });
    return table;
}
} // namespace

void TaskData::readAttributes(const QXmlStreamAttributes& attrs)
{
    taskDataAttributes().read(*this, attrs);
}

void TaskData::writeAttributes(QXmlStreamAttributes& attrs) const
{
    taskDataAttributes().write(*this, attrs);
}
} // namespace IsoXml
