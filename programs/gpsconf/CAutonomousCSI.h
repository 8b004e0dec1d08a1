// Receivers of the "$J" command family: one "$JASC" per message rate, "$JDIFF" for the
// differential source, "$JWAASPRN" for the SBAS satellites, "$JI" for the identity.
#pragma once

#include "CGPSConfigurer.h"

class CAutonomousCSI : public CGPSConfigurer
{
public:
    explicit CAutonomousCSI(CComPort* pclPort);

    std::string strGetVersion() override;
    void vOutputGGA(bool bOn) override;
    void vOutputGSA(bool bOn) override;
    void vOutputGSV(bool bOn) override;
    void vOutputVTG(bool bOn) override;
    void vOutputZDA(bool bOn) override;
    void vSetSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0) override;
    // 0 none, 1 SBAS, 2 beacon; other codes send nothing.
    virtual void vSetDiffSource(int iSource);

    // Answers "$JAPP" within 3 s.
    static bool bProbe(CComPort& port);
    // The rates these receivers know.
    static float fQuantiseNavRate(float fHz);
    static float fQuantiseSatRate(float fHz);

protected:
    float fUsableNavRate(float fHz) const override { return fQuantiseNavRate(fHz); }
    float fUsableSatRate(float fHz) const override { return fQuantiseSatRate(fHz); }

private:
    void vSendRate(const char* pcMessage, float fRate, bool bOn, bool bAllowFifth);

    CComPort* m_pclPort;
};
