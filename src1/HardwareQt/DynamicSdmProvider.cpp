/*
 * Fits the dynamic section driver modules into the shared section module provider by supplying
 * their texts, message classifier and codec. Frames from the notifier pass to the base's
 * handleFrame together with their source address. The addresses seen so far later tell
 * populateVersionTags how many modules, and so how many sections, are connected.
 */
#include "HardwareQt/DynamicSdmProvider.h"

#include "Hardware/DynamicSdmProtocol.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <algorithm>

namespace VaxmorModules
{
namespace
{
const SectionModuleProvider::SFamily& family()
{
    // A function-local static is built on first use and lives until the program ends, so the
    // reference is valid when the base constructor receives it, before this class has members of
    // its own.
    static const SectionModuleProvider::SFamily f{"Probe for Dynamic SDMs",
                                                  "Dynamic SDM",
                                                  "Dynamic Section Driver Module",
                                                  "Dynamic SDM Demo",
                                                  "Dynamic Section Driver Module",
                                                  DynamicSdmProtocol::kKindStatus,
                                                  &DynamicSdmProtocol::messageKind};
    return f;
}

// Passed to the base as a function, so the base can create the codec on a transport of its
// choosing while ownership of the codec goes to the caller.
std::unique_ptr<BoomControlProtocol::SectionModuleCodec> makeCodec(BoomControlProtocol::Transport& t)
{
    return std::make_unique<DynamicSdmProtocol::DynamicSdm>(t);
}
} // namespace

DynamicSdmProvider::DynamicSdmProvider() : SectionModuleProvider(family(), &makeCodec)
{
    svCheckConnected(connect(LibPlatformHardware::canNotifier(),
                             &LibPlatformHardware::CCANNotifier::NewDynamicSdmCANMsg, this,
                             &DynamicSdmProvider::handleDynamicSdmCanMessage));
}

void DynamicSdmProvider::handleDynamicSdmCanMessage(uint32_t sourceAddress,
                                                    LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                                                    int dataLength)
{
    // The source is kept because up to ten modules, 182 to 191, share this one signal.
    handleFrame(sourceAddress, data.aucData, dataLength);
}

void DynamicSdmProvider::populateVersionTags()
{
    std::string primary, secondary;
    // Without versions or any source seen, the earlier section count and versions are left as they
    // were.
    if (!bVersions(primary, secondary) || sourcesSeen().empty())
        return;
    vWarnIfSeveral();
    // Modules count from 182 upwards without a gap.
    const auto& seen = sourcesSeen();
    int n = 0;
    // Stops at the first missing address: with 182, 183 and 185 seen, n is 2 and 185 is not
    // counted; without 182 it is 0. The limit of 10 keeps the search within 182 to 191.
    while (n < 10 && std::find(seen.begin(), seen.end(), VaxmorISO::ISOLikeDevices::DynamicSDM1to15 + n) != seen.end())
        ++n;
    m_iSections = kSectionsPerModule * n;
    // The section frames carry no more than this; announcing more would promise sections that
    // are never commanded or reported.
    if (m_iSections > DynamicSdmProtocol::kMaxSections)
    {
        Diagnostics::console() << Diagnostics::DBG << "Warning: " << m_iSections << " dynamic SDM sections, using "
                               << DynamicSdmProtocol::kMaxSections << std::endl;
        m_iSections = DynamicSdmProtocol::kMaxSections;
    }
    m_info.setVersions(primary, secondary);
}

DynamicSdmProvider* dynamicSdmProvider()
{
    return &Services::service<DynamicSdmProvider>("VaxmorModules::dynamicSdmProvider");
}
} // namespace VaxmorModules
