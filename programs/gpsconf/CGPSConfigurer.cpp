/*
 * Finds out which receiver is on a port and makes the matching configurer for it. eDetect runs the
 * static probes of the receiver classes one after another and keeps the result in the SDetection,
 * which pclCreate and pcDetectedKindName then share. The rate setters store a usable rate and
 * resend the message through the virtual vOutput methods. The flag helpers give the receiver
 * classes a common view of the chosen SBAS satellites.
 */
#include "CGPSConfigurer.h"

#include "CAutonomousCSI.h"
#include "CAutonomousNovatel.h"
#include "CAutonomousV1.h"
#include "COEMStar.h"

void vSetAllPrnFlags(PrnFlags& abFlags, bool bOn)
{
    abFlags.fill(bOn ? 1 : 0);
}

// A PRN outside the range is ignored here and reads as not chosen in bGetPrnFlag, so callers can
// pass any number.
void vSetPrnFlag(PrnFlags& abFlags, int iPrn, bool bOn)
{
    if (iPrn >= I_FIRST_SBAS_PRN && iPrn <= I_LAST_SBAS_PRN)
        abFlags[static_cast<size_t>(iPrn - I_FIRST_SBAS_PRN)] = bOn ? 1 : 0;
}

bool bGetPrnFlag(const PrnFlags& abFlags, int iPrn)
{
    return iPrn >= I_FIRST_SBAS_PRN && iPrn <= I_LAST_SBAS_PRN &&
           abFlags[static_cast<size_t>(iPrn - I_FIRST_SBAS_PRN)] != 0;
}

int iCountPrnFlags(const PrnFlags& abFlags)
{
    int n = 0;
    for (unsigned char b : abFlags)
        n += b != 0 ? 1 : 0;
    return n;
}

void CGPSConfigurer::vSetGpsGlonass(bool) {}

std::string CGPSConfigurer::strGetVersion()
{
    return std::string();
}

// The rate is stored first because vOutputGGA reads it. Passing the current flag resends the
// message as it was, so a new rate does not turn on one that is off. A CSI receiver asked for 10
// Hz stores 5.
void CGPSConfigurer::vSetGGAFrequency(float fHz)
{
    m_fGGAFrequency = fUsableNavRate(fHz);
    vOutputGGA(m_bOutputGGA);
}

void CGPSConfigurer::vSetGSAFrequency(float fHz)
{
    m_fGSAFrequency = fUsableSatRate(fHz);
    vOutputGSA(m_bOutputGSA);
}

void CGPSConfigurer::vSetGSVFrequency(float fHz)
{
    m_fGSVFrequency = fUsableSatRate(fHz);
    vOutputGSV(m_bOutputGSV);
}

void CGPSConfigurer::vSetVTGFrequency(float fHz)
{
    m_fVTGFrequency = fUsableNavRate(fHz);
    vOutputVTG(m_bOutputVTG);
}

void CGPSConfigurer::vSetZDAFrequency(float fHz)
{
    m_fZDAFrequency = fUsableNavRate(fHz);
    vOutputZDA(m_bOutputZDA);
}

// Probes only once unless forced: Unknown is stored like any other kind, so a receiver connected
// later is found only with bForce.
CGPSConfigurer::EReceiverKind CGPSConfigurer::eDetect(SDetection& stDetection, bool bForce)
{
    if (stDetection.eKind != Uninitialized && !bForce)
        return stDetection.eKind;
    CComPort& port = *stDetection.pclPort;
    EReceiverKind eKind = Unknown;
    // The order matters: a receiver that would answer several probes takes the first kind.
    if (COEMStar::bProbe(port, false))
        eKind = COEMStar::bProbe(port, true) ? OEMStarG : OEMStar;
    if (eKind == Unknown && CAutonomousV1::bProbe(port))
        eKind = V1;
    if (eKind == Unknown && CAutonomousCSI::bProbe(port))
        eKind = CSI;
    if (eKind == Unknown && CAutonomousNovatel::bProbe(port))
        eKind = Novatel;
    stDetection.eKind = eKind;
    return eKind;
}

// May probe the port first if no kind is known yet. For V1 the constructor also sends commands.
// The generic configurer is made without the port.
std::unique_ptr<CGPSConfigurer> CGPSConfigurer::pclCreate(SDetection& stDetection)
{
    CComPort* pclPort = stDetection.pclPort;
    switch (eDetect(stDetection, false))
    {
    case CSI:
        return std::make_unique<CAutonomousCSI>(pclPort);
    case V1:
        return std::make_unique<CAutonomousV1>(pclPort);
    case OEMStar:
    case OEMStarG:
        return std::make_unique<COEMStar>(pclPort);
    case Other:
    case Unknown:
    case Uninitialized:
        return std::make_unique<CAutonomousGeneric>();
    default:
        return std::make_unique<CAutonomousNovatel>(pclPort);
    }
}

const char* CGPSConfigurer::pcKindName(int iKind)
{
    switch (iKind)
    {
    case CSI:
        return "CSI";
    case V1:
        return "V1";
    case OEMStar:
        return "OEM-Star";
    case OEMStarG:
        return "OEM-StarG";
    case Other:
        return "Other";
    case Unknown:
        return "Unknown";
    case Uninitialized:
        return "Uninitialized";
    default:
        return "Novatel";
    }
}

// Not a plain lookup: the first call on an undetected port runs the probes and waits for their
// answers.
const char* CGPSConfigurer::pcDetectedKindName(SDetection& stDetection)
{
    return pcKindName(eDetect(stDetection, false));
}
