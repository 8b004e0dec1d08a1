// A spatial index over the segments of applied records: a square grid of 100 x 100 cells per
// level that grows outwards as segments arrive, each finest cell listing the segments whose swath
// comes near it; with a query for the segments near a point and a test whether a point lies in an
// older applied swath.
#pragma once

#include "AgData/PolylineRecord.h"

#include <array>
#include <memory>
#include <variant>
#include <vector>

class CGeoObjectSet;

class CRecordMesh
{
public:
    static constexpr int I_MAX_RESULTS = 500;
    static constexpr int I_SIDE = 100;

    struct SSegNode
    {
        GeoData::PolylineRecord* pclRecord;
        // The segment runs from this element to the next one.
        GeoData::PolylineRecord_SListElement* pstElement;
        std::unique_ptr<SSegNode> pstNext;
    };

    explicit CRecordMesh(double dCellSize);
    CRecordMesh(const CRecordMesh&) = delete;
    CRecordMesh& operator=(const CRecordMesh&) = delete;
    ~CRecordMesh();

    // Width 0 or less: the record's width.
    void vAddSeg(GeoData::PolylineRecord* pclRecord, GeoData::PolylineRecord_SListElement* pstElement, double dWidth);
    // Records of at least the rate; 1 when cancelled.
    int iAddRecords(CGeoObjectSet* pclSet, double dExtraWidth, double dMinRate);
    void vAddRecords(CGeoObjectSet* pclSet, double dExtraWidth, double dMinRate);
    int iQueryNear(const xy& stPoint, double dRadius, bool bNewestFirst);
    int iQueryCells(long long llColFrom, long long llColTo, long long llRowFrom, long long llRowTo, bool bNewestFirst);
    // Over the last query's segments.
    bool bIsApplied(const xy& stPoint, int iNowMs, int iMinAgeMs);
    void vClear();

    int iGetResultCount() const { return m_iResultCount; }
    const SSegNode* pstGetResult(int i) const { return m_vpstResults[static_cast<std::size_t>(i)]; }
    int iGetDepth() const { return m_iDepth; }
    long long llGetCellsPerSide() const { return m_llCellsPerSide; }
    double dGetMinX() const { return m_dMinX; }
    double dGetMinY() const { return m_dMinY; }
    double dGetMaxX() const { return m_dMaxX; }
    double dGetMaxY() const { return m_dMaxY; }

private:
    struct SBox
    {
        double dMinX, dMinY, dMaxX, dMaxY;
    };
    // One level of the grid: finer levels above the finest, the newest-first segment lists there.
    struct SLevel;
    using LevelCells = std::array<std::unique_ptr<SLevel>, I_SIDE * I_SIDE>;
    using SegmentCells = std::array<std::unique_ptr<SSegNode>, I_SIDE * I_SIDE>;
    struct SLevel
    {
        std::variant<LevelCells, SegmentCells> cells;
    };
    static std::unique_ptr<SLevel> pclNewLevel(bool bFinest);
    void vGrow(int r, int c);
    // The list head of a finest cell; null when it does not exist and bCreate is not set.
    std::unique_ptr<SSegNode>* ppstCell(long long r, long long c, bool bCreate);
    // Cell block of a box lying inside the grid square.
    void vCellsOf(const SBox& stBox, long long* pllColFrom, long long* pllColTo, long long* pllRowFrom,
                  long long* pllRowTo) const;
    static void vFreeLevel(SLevel& stLevel);
    int iAddRecordsImpl(CGeoObjectSet* pclSet, double dExtraWidth, double dMinRate, bool bCancellable);

    // Borrowed from the lists: valid until the next change of the mesh.
    std::vector<SSegNode*> m_vpstResults;
    int m_iResultCount = 0;
    std::unique_ptr<SLevel> paiMesh;
    int m_iDepth = 0;
    long long m_llCellsPerSide = 0;
    double m_dMinX = 0.0;
    double m_dMinY = 0.0;
    double m_dMaxX = 0.0;
    double m_dMaxY = 0.0;
    double m_dCellSize;
};
