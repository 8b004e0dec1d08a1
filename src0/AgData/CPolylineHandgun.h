// One hand-gun pass as a polyline: its start and end records carry the readings of the applied-amount
// and distance counters, so the amount and the path length of the pass are their differences.
// Format version 0 records only times (the gun's position was not known): such a pass hands out no
// positions at all.
#pragma once

#include "AgData/CPolyline.h"

#include <memory>

class CPolylineHandgun : public CPolyline
{
public:
    static constexpr int I_CLASS_HANDGUN = 24;
    static constexpr int I_MAX_VERSION = 4;
    static constexpr const char* START_POLYLINE_HGN = "$SHG__";
    static constexpr const char* END_POLYLINE_HGN = "$EHG__";

    CPolylineHandgun(int iZone, int iHemisphere, int iVersion);
    ~CPolylineHandgun() override = default;
    CPolylineHandgun(const CPolylineHandgun&) = delete;
    CPolylineHandgun& operator=(const CPolylineHandgun&) = delete;

    // The factory form a file-type registry keeps: the current version, 3.
    static std::unique_ptr<CPolylineHandgun> pclCreate(int iZone, int iHemisphere);

    unsigned uiGetPosCount() const override { return m_iVersion == 0 ? 0 : CPolyline::uiGetPosCount(); }
    unsigned uiGetElementCount() const override { return uiGetPosCount(); }
    // The other cursor forms go through these two.
    using CPolyline::uiGetNextPosToDraw;
    unsigned uiGetNextPosition(CPosition** ppclPos) override;
    unsigned uiGetNextPosToDraw(CPosition** ppclPos) override;
    unsigned uiGetNextPosition(CPosition* pclPos) override;
    // The next stored vertex whatever the version (the times of a version-0 pass).
    virtual unsigned uiGetNextPositionAnyVersion(CPosition* pclPos);

    void vWriteStart(CAgFile* pclFile) override;
    void vWriteEnd(CAgFile* pclFile) override;
    // 0; 5001 for ID 0, a version above 4 or a record that breaks the format.
    int iInitObject(char* pcRecord) override;
    // 0; 5002 for a record that breaks the format or does not fit the version (version 0 records
    // only times, every other version only positions).
    int iParseVertex(char* pcLine, SPolylineVertex* pstOut) override;
    // 0 for this object's end (its counters taken), 5003 another object's, 5004 malformed.
    virtual int iParseEnd(char* pcLine);
    int iCheckEnd(char* pcLine) override;

    // End minus start reading; 0 until an end record was read. In metres for a null unit; another
    // unit must be a length.
    double dGetPathDistance(const char* pacUnit) const;
    // As stored (litres or kilograms) for a null unit; converted to a volume or mass unit, and
    // returned unconverted for any other unit.
    double dGetAppliedAmount(const char* pacUnit) const;

    bool bHaveStart() const { return m_bHaveStart; }
    bool bHaveEnd() const { return m_bHaveEnd; }

private:
    double m_dStartAmount = -100000.0;
    double m_dStartDistance = -100000.0;
    double m_dEndAmount = -100000.0;
    double m_dEndDistance = -100000.0;
    bool m_bHaveEnd = false;
    bool m_bHaveStart = false;
};
