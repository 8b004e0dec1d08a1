// One interval of application as a polyline: the position and the application state (amount,
// distance, area) at its start and at its end, so that the interval's amounts are the differences.
#pragma once

#include "AgData/CPolyline.h"

class CPolylineInterval : public CPolyline
{
public:
    static constexpr int I_TYPE_SESSION = 1;
    static constexpr int I_TYPE_NO_GPS = 2;
    static constexpr int I_TYPE_HANDGUN = 3;

    struct SApplicationState
    {
        double dAmount = -100000.0; // litres or kilograms
        double dDistance = -100000.0;
        double dArea = -100000.0;
    };

    CPolylineInterval(int iZone, int iHemisphere);
    ~CPolylineInterval() override = default;

    // Without usable positions none are handed out.
    unsigned uiGetPosCount() const override { return m_bNoGps ? 0 : CPolyline::uiGetPosCount(); }
    unsigned uiGetElementCount() const override { return uiGetPosCount(); }
    unsigned uiGetNextPosition(CPosition** ppclPos) override;
    unsigned uiGetNextPosition(CPosition* pclPos) override;
    unsigned uiGetNextPosToDraw(CPosition** ppclPos) override;
    unsigned uiGetNextPosToDraw(double& dEasting, double& dNorthing) override;
    unsigned uiGetNextPosToDraw(double adPair[2]) override;

    void vWriteStart(CAgFile* pclFile) override;
    int iInitObject(char* pcRecord) override;
    int iParseVertex(char* pcLine, SPolylineVertex* pstOut) override;
    int iCheckEnd(char* pcLine) override;
    void vWriteHeader(CAgFile* /*pclFile*/) override {}
    void vWriteEnd(CAgFile* pclFile) override;

    void vSetType(int iType);
    int iGetType() const { return m_iType; }
    void vSetApplicationState(const SApplicationState* pstState, CPosition* pclPosition);
    void vSetAmount(double dAmount, CPosition* pclPosition);
    // End minus start, in the unit given; 0 while the end is not set.
    double dGetArea(const char* pacUnit) const;
    double dGetDistance(const char* pacUnit) const;
    double dGetAmount(const char* pacUnit) const;
    bool bNoGps() const { return m_bNoGps; }
    bool bStartSet() const { return m_bStartSet; }
    bool bEndSet() const { return m_bEndSet; }
    const SApplicationState& stGetStart() const { return m_stStart; }
    const SApplicationState& stGetEnd() const { return m_stEnd; }

protected:
    SApplicationState m_stStart;
    SApplicationState m_stEnd;
    bool m_bNoGps = false;
    int m_iType = 0;
    bool m_bEndSet = false;
    bool m_bStartSet = false;
    bool m_bStateSet = false;
};
