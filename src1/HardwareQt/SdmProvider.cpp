/*
 * Fits the shared section provider to one family of modules by supplying its texts, its codec and
 * its CAN signal. Each frame the notifier delivers goes unchanged to handleFrame() of the base
 * class, which decodes it and notes its source during a probe. Those noted sources later decide
 * the name and the number of sections.
 */
#include "HardwareQt/SdmProvider.h"

#include "Hardware/TessavrineProtocol.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace VaxmorModules
{
namespace
{
const SectionModuleProvider::SFamily& family()
{
    // Built on the first call, so it is ready whenever the constructor passes it on; the base
    // class keeps its own copy.
    static const SectionModuleProvider::SFamily f{"Probe for SDMs and Tessavrines",
                                                  "TV/SDM",
                                                  "Tessa Vrine/Section Driver Module",
                                                  "SDM Demo",
                                                  "Section Driver Module",
                                                  TessavrineProtocol::kKindStatus,
                                                  &TessavrineProtocol::messageKind};
    return f;
}

std::unique_ptr<BoomControlProtocol::SectionModuleCodec> makeCodec(BoomControlProtocol::Transport& t)
{
    return std::make_unique<TessavrineProtocol::Tessavrine>(t);
}
} // namespace

SdmProvider::SdmProvider() : SectionModuleProvider(family(), &makeCodec)
{
    svCheckConnected(connect(LibPlatformHardware::canNotifier(),
                             &LibPlatformHardware::CCANNotifier::NewTessavrineCANMsg, this,
                             &SdmProvider::handleSdmCanMessage));
}

void SdmProvider::handleSdmCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                                      int dataLength)
{
    handleFrame(sourceAddress, data.aucData, dataLength);
}

void SdmProvider::populateVersionTags()
{
    std::string primary, secondary;
    // Without a version answer or a noted source there is nothing to judge by, and the section
    // count and names stay as they were.
    if (!bVersions(primary, secondary) || sourcesSeen().empty())
        return;
    // Several sources only cause a log line. If Tessavrine1to15 was heard first and Tessavrine1to6
    // second, the result is still 15 sections.
    vWarnIfSeveral();
    // The first module to answer decides.
    switch (sourcesSeen().front())
    {
    case VaxmorISO::ISOLikeDevices::Tessavrine1to6:
        m_iSections = 6;
        m_info.setNameAndDescription("TV", "Tessa Vrine");
        break;
    case VaxmorISO::ISOLikeDevices::Tessavrine1to15:
        m_iSections = 15;
        m_info.setNameAndDescription("SDM", "Section Driver Module");
        break;
    default:
        // An unknown source still gets a name and its versions, but 0 sections.
        m_iSections = 0;
        Diagnostics::console() << Diagnostics::DBG << "Warning: Unsupported SDM or Tessavrine found!!!" << std::endl;
        m_info.setNameAndDescription("TV", "Tessa Vrine");
        break;
    }
    m_info.setVersions(primary, secondary);
}

SdmProvider* sdmProvider()
{
    return &Services::service<SdmProvider>("VaxmorModules::sdmProvider");
}
} // namespace VaxmorModules
