// The base of every geo data object of a job: data state, recording method, class id and record
// version, the operations every kind answers, and the result codes of the object readers and
// writers.
#pragma once

#include "Geodetic/CPosition.h"

#include <cstddef>

class CAgFile;

namespace GeoData
{
// Shared by the geo data objects and the applied-record container.
class GeoData
{
public:
    static constexpr int I_DATA_NONE = 0;
    static constexpr int I_DATA_PARTIAL = 1;
    static constexpr int I_DATA_CLOSED = 2;

    GeoData() = default;
    GeoData(const GeoData&) = default;
    GeoData& operator=(const GeoData&) = default;
    virtual ~GeoData() = default;

    virtual std::size_t size() const = 0;
    virtual bool empty() const { return size() == 0; }
    bool operator==(const GeoData& o) const;

protected:
    int m_iDataState = I_DATA_NONE;
    // 0 marked point by point, 1 streamed while driving, 2 a note (points only).
    int m_iMethod = 1;
    int m_iClass = 0;
    // 3 for the current records; 2 for an object read from a "U" start record.
    int m_iVersion = 3;
};
} // namespace GeoData

class CGeoData : public virtual GeoData::GeoData
{
public:
    // Class ids: they identify a kind in memory and order the kinds in files.
    static constexpr int I_CLASS_POINT = 3;
    static constexpr int I_CLASS_POINT_NOTE = 4;
    static constexpr int I_CLASS_POINT_SAMPLE = 5;
    static constexpr int I_CLASS_POLYGON_BASE = 13;
    static constexpr int I_CLASS_POLYGON = 14;
    static constexpr int I_CLASS_BOUNDARY = 15;
    static constexpr int I_CLASS_POLYGON_ARM = 16;
    static constexpr int I_CLASS_GUIDEPOLYGON = 18;
    static constexpr int I_CLASS_POLYGON_MAXIMUM = 19;
    static constexpr int I_CLASS_POLYLINE = 21;
    static constexpr int I_CLASS_RECORD = 22;
    static constexpr int I_CLASS_INTERVAL = 23;
    static constexpr int I_CLASS_GUIDELINE = 41;
    static constexpr int I_CLASS_GUIDECIRCLE = 44;
    static constexpr int I_CLASS_REGION = 47;
    static constexpr int I_CLASS_GUIDETURN = 53;
    static constexpr int I_CLASS_GUIDE_ADAPTIVECURVE = 56;
    static constexpr int I_CLASS_MAXIMUM = 58;

    static constexpr int I_METHOD_MARK = 0;
    static constexpr int I_METHOD_STREAM = 1;
    static constexpr int I_METHOD_NOTE = 2;

    // Results of the object readers and writers.
    static constexpr int I_RES_NO_DATA = 5000;
    static constexpr int I_RES_BAD_START = 5001;
    static constexpr int I_RES_BAD_ELEMENT = 5002;
    static constexpr int I_RES_OTHER_END = 5003;
    static constexpr int I_RES_BAD_SEQUENCE = 5004;
    static constexpr int I_RES_END_FOUND = 5005;
    static constexpr int I_RES_NO_END = 5006;
    static constexpr int I_RES_NOT_SUPPORTED = 5008;

    // North, south, west, east: metres (mode 0) or degrees (mode 1).
    struct SExtents
    {
        double dNorth = 0.0;
        double dSouth = 0.0;
        double dWest = 0.0;
        double dEast = 0.0;
    };

    // Every position lives in the process's working zone: the zone and hemisphere are not kept.
    CGeoData(int iZone, int iHemisphere);
    CGeoData(const CGeoData& o);
    CGeoData& operator=(const CGeoData&) = delete;
    ~CGeoData() override = default;

    virtual void vGetExtents(SExtents* pstExtents, int iMode) const = 0;
    // 5008 unless a kind knows its altitudes.
    virtual int iGetAltitudeRange(double adMinMax[2]);
    virtual unsigned uiGetPosCount() const = 0;
    virtual unsigned uiGetElementCount() const { return uiGetPosCount(); }
    virtual unsigned uiGetID() const { return 0; }
    virtual int iWriteToFile(CAgFile* pclFile) = 0;
    virtual int iGetFromFile(CAgFile* pclFile) = 0;
    // Sorting by class id, larger ids first.
    virtual bool bSortsAfter(const CGeoData* pclOther) const { return m_iClass > pclOther->m_iClass; }
    virtual void vGetAttribute(char* /*pcText*/, int /*iSize*/) const {}
    virtual void vSetAttribute(const char* /*pcText*/) {}
    virtual bool bMoveBy(const CPosition* /*pclFrom*/, const CPosition* /*pclTo*/) { return false; }

    int eGetState() const { return m_iDataState; }
    int eClass() const { return m_iClass; }
    int iGetMethod() const { return m_iMethod; }
    void vSetMethod(int iMethod) { m_iMethod = iMethod; }
    int iGetVersion() const { return m_iVersion; }
    void vSetVersion(int iVersion) { m_iVersion = iVersion; }

    static int iGetDefaultZone();
    static int iGetDefaultHemisphere();
    // Long computations over geo data ask this; nothing cancels them yet.
    static bool bCancelRequested() { return false; }

    bool operator==(const CGeoData& o) const { return GeoData::operator==(o); }
};
