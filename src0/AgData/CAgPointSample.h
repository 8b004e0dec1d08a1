// A sample point: a point with a sample number and two more texts, record "$PTS__".
#pragma once

#include "AgData/CAgPoint.h"

#include <string>

class CAgPointSample : public CAgPoint
{
public:
    // The extra texts are shorter than this; the record holds at most I_MAX_WRITTEN of each text.
    static constexpr int I_MAX_TEXT = 128;
    static constexpr int I_MAX_WRITTEN = 80;

    CAgPointSample(int iZone, int iHemisphere);
    // The number and texts are taken only from another sample.
    CAgPointSample(const CAgPoint& o, unsigned uiID);

    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;
    int iLoad(char* pcLine) override;

    void vSetAttribute2(const char* pcText);
    void vSetAttribute3(const char* pcText);
    const char* pcGetAttribute2() const { return m_strAttribute2.c_str(); }
    const char* pcGetAttribute3() const { return m_strAttribute3.c_str(); }
    void vSetSampleNumber(unsigned ui) { m_uiSampleNumber = ui; }
    unsigned uiGetSampleNumber() const { return m_uiSampleNumber; }

private:
    static void vSetText(std::string& strOut, const char* pcText);

    std::string m_strAttribute2;
    std::string m_strAttribute3;
    unsigned m_uiSampleNumber = 0;
};
