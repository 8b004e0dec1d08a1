// What the configurator asks of every receiver family: message set and rates, satellite systems,
// SBAS corrections and the firmware version; plus finding out which family is on the port.
#pragma once

#include "Hardware/CComPort.h"

#include <array>
#include <memory>
#include <string>

// One flag per SBAS PRN 120..158; PRN p at index p - 120.
inline constexpr int I_FIRST_SBAS_PRN = 120;
inline constexpr int I_LAST_SBAS_PRN = 158;
using PrnFlags = std::array<unsigned char, I_LAST_SBAS_PRN - I_FIRST_SBAS_PRN + 1>;

void vSetAllPrnFlags(PrnFlags& abFlags, bool bOn);
// PRNs outside 120..158 are ignored (set) or read as clear (get).
void vSetPrnFlag(PrnFlags& abFlags, int iPrn, bool bOn);
bool bGetPrnFlag(const PrnFlags& abFlags, int iPrn);
// Set flags among 120..158.
int iCountPrnFlags(const PrnFlags& abFlags);

class CGPSConfigurer
{
public:
    // Any int is a kind: values outside the table count as Novatel.
    enum EReceiverKind : int
    {
        Novatel = 0,
        CSI = 1,
        V1 = 2,
        OEMStar = 3,
        OEMStarG = 4,
        Other = 5,
        Unknown = 6,
        Uninitialized = 7
    };

    // The port the probes talk on and the kind found there (Uninitialized until probed).
    struct SDetection
    {
        explicit SDetection(CComPort* pclPort) : pclPort(pclPort) {}
        CComPort* pclPort;
        EReceiverKind eKind = Uninitialized;
    };

    CGPSConfigurer() = default;
    virtual ~CGPSConfigurer() = default;
    CGPSConfigurer(const CGPSConfigurer&) = delete;
    CGPSConfigurer& operator=(const CGPSConfigurer&) = delete;

    virtual void vSetGpsGlonass(bool bGpsGlonass);
    virtual std::string strGetVersion();
    virtual void vOutputGGA(bool bOn) = 0;
    virtual void vOutputGSA(bool bOn) = 0;
    virtual void vOutputGSV(bool bOn) = 0;
    virtual void vOutputVTG(bool bOn) = 0;
    virtual void vOutputZDA(bool bOn) = 0;
    // Each keeps the rate (as far as the receiver can give it) and sends the message again in its
    // current on/off state.
    virtual void vSetGGAFrequency(float fHz);
    virtual void vSetGSAFrequency(float fHz);
    virtual void vSetGSVFrequency(float fHz);
    virtual void vSetVTGFrequency(float fHz);
    virtual void vSetZDAFrequency(float fHz);
    virtual void vSetSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0) = 0;

    // The cached kind unless there is none or bForce; else probes the port and caches the result.
    static EReceiverKind eDetect(SDetection& stDetection, bool bForce);
    // A configurer for the cached kind (probing once when there is none).
    static std::unique_ptr<CGPSConfigurer> pclCreate(SDetection& stDetection);
    static const char* pcKindName(int iKind);
    static const char* pcDetectedKindName(SDetection& stDetection);

    float fGGAFrequency() const { return m_fGGAFrequency; }
    float fVTGFrequency() const { return m_fVTGFrequency; }
    float fZDAFrequency() const { return m_fZDAFrequency; }
    float fGSVFrequency() const { return m_fGSVFrequency; }
    float fGSAFrequency() const { return m_fGSAFrequency; }

protected:
    // The rate the receiver can give for a navigation message (GGA, VTG, ZDA) or a satellite
    // message (GSA, GSV) when asked for fHz; any rate unless a family says otherwise.
    virtual float fUsableNavRate(float fHz) const { return fHz; }
    virtual float fUsableSatRate(float fHz) const { return fHz; }

    float m_fGGAFrequency = 5.0F;
    float m_fVTGFrequency = 5.0F;
    float m_fZDAFrequency = 0.2F;
    float m_fGSVFrequency = 1.0F;
    float m_fGSAFrequency = 1.0F;
    bool m_bOutputGGA = false;
    bool m_bOutputVTG = false;
    bool m_bOutputZDA = false;
    bool m_bOutputGSV = false;
    bool m_bOutputGSA = false;
};

// Used when nothing was recognised: sends nothing.
class CAutonomousGeneric : public CGPSConfigurer
{
public:
    void vOutputGGA(bool) override {}
    void vSetGGAFrequency(float) override {}
    void vOutputGSA(bool) override {}
    void vSetGSAFrequency(float) override {}
    void vOutputGSV(bool) override {}
    void vSetGSVFrequency(float) override {}
    void vOutputVTG(bool) override {}
    void vSetVTGFrequency(float) override {}
    void vOutputZDA(bool) override {}
    void vSetZDAFrequency(float) override {}
    void vSetSbas(const PrnFlags&, bool, bool) override {}
};
