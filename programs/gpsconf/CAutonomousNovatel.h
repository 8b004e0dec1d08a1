// Receivers of the "$PMCAG" family: the message set and rates in one checksummed sentence,
// corrections and the SBAS satellite mask in small binary messages.
#pragma once

#include "CGPSConfigurer.h"

#include <cstdint>
#include <vector>

class CAutonomousNovatel : public CGPSConfigurer
{
public:
    explicit CAutonomousNovatel(CComPort* pclPort);

    void vOutputGGA(bool bOn) override;
    void vOutputGSA(bool bOn) override;
    void vOutputGSV(bool bOn) override;
    void vOutputVTG(bool bOn) override;
    void vOutputZDA(bool bOn) override;
    void vSetSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0) override;
    virtual void vSetCorrections(bool bCorrections, bool bAllowType0);

    // Start byte, identifier, its complement, length, payload, 16-bit byte sum little-endian.
    static std::vector<uint8_t> vecBuildMessage(uint8_t ucId, const uint8_t* pucPayload, size_t uiLength);
    static std::vector<uint8_t> vecBuildMessage(uint8_t ucId, const char* pcPayload);
    // Three digits: "999" from 2 Hz up, "001" from 1 Hz, below 1 Hz the period in whole seconds.
    static std::string strRateCode(float fHz);
    // The whole "$PMCAG,005" sentence with its checksum and line end.
    std::string strOutputRatesSentence() const;
    // Answers "$PMCAG,004,908" with "$PMCAG,908".
    static bool bProbe(CComPort& port);

private:
    void vSendOutputRates();
    void vSendText(const std::string& strText);
    void vSendMessage(const std::vector<uint8_t>& vecMessage);
    void vSendPmcag000();
    void vSendMessage110();

    CComPort* m_pclPort;
};
