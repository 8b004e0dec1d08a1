// The object set of a job's applied-record file: applied records, interval polylines and marked
// points, with the product description of the job (one units record) and the job totals computed
// from its members.
#pragma once

#include "AgData/CGeoObjectSet.h"

class CControl;
class CPolylineInterval;

class CRecordObjectSet : public CGeoObjectSet
{
public:
    static constexpr int I_RES_UNITS_CANT_OPEN = 7000;
    static constexpr int I_RES_UNITS_BAD = 7001;
    static constexpr int I_RES_UNITS_MISSING = 7002;
    static constexpr int I_AMOUNT_KG = 1;
    static constexpr int I_AMOUNT_LITERS = 2;

    CRecordObjectSet(int iZone, int iHemisphere);
    ~CRecordObjectSet() override = default;

    void vGetExtents(CGeoData::SExtents* pstExtents, int iMode) const override { vGetExtents(pstExtents, iMode, 0); }
    // Records of a rate below 0.01 are left out; a record's metre extents grow by half its width.
    virtual void vGetExtents(CGeoData::SExtents* pstExtents, int iMode, int iUnused) const;
    void vBeforeWrite(CAgFile* /*pclFile*/) override {}
    // The base read, then the units record and, unless skipped, the job totals.
    int iGetFromFile(CAgFile* pclFile, int iFromHere, SFileErrorInfo* pstError) override;
    // The units record, when a channel configuration is set; 0.
    int iWriteSetRecords(CAgFile* pclFile) override;

    // 0, or 7000 (file cannot be opened), 7001 (malformed), 7002 (no units record).
    int iReadUnits(CAgFile* pclFile, char* pcBuffer);
    // Area in square metres; amount and distance through the pointers that are not null.
    double dGetTotals(double* pdAmount, double* pdDistance, int iRecordsOnly, bool* pbFromIntervals);
    double dGetAppliedDistance();
    int iGetAmountKind() const;

    void vSetChannelConfig(CControl* pclConfig) { m_pclChannelConfig = pclConfig; }
    void vSetCurrentInterval(CPolylineInterval* pclInterval) { m_pclCurrentInterval = pclInterval; }
    void vSetChannel(int iChannel) { m_iChannel = iChannel; }
    void vSetSkipTotals(bool bSkip) { m_bSkipTotals = bSkip; }
    bool bUnitsRead() const { return m_bUnitsRead; }
    int iGetChannel() const { return m_iChannel; }
    int iGetProductType() const { return m_iProductType; }
    int eGetUnits() const { return m_eUnits; }
    bool bMetric() const { return m_bMetric; }
    const char* pcGetProductName() const { return m_acProductName; }
    const char* pcGetShortName() const { return m_acShortName; }
    const char* pcGetUnitsText() const { return m_acUnitsText; }
    double dGetTotalArea() const { return m_dTotalArea; }
    double dGetTotalAmount() const { return m_dTotalAmount; }
    // The units text last taken from a units code without a display text.
    static const char* pcGetCurrentUnitsText();

private:
    // Type, units code and name for the units record from the channel configuration.
    void vGetConfiguredProduct(int* piType, int* piUnits, const char** ppcName) const;

    double m_dIntervalArea = 0.0;
    double m_dIntervalAmount = 0.0;
    double m_dIntervalDistance = 0.0;
    bool m_bIntervalTotalsValid = false;
    int m_iAmountKind = I_AMOUNT_KG;
    CControl* m_pclChannelConfig = nullptr;
    CPolylineInterval* m_pclCurrentInterval = nullptr;
    bool m_bUnitsRead = false;
    int m_iChannel = 1;
    int m_iProductType = 0;
    int m_eUnits = 18;
    char m_acProductName[128] = "Unknown";
    char m_acUnitsText[20] = {};
    char m_acShortName[18] = "Unknown";
    bool m_bMetric = false;
    bool m_bSkipTotals = false;
    double m_dTotalArea = 0.0;
    double m_dTotalAmount = 0.0;
};
