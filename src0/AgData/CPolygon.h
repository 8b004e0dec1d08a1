// A closed position list: field boundaries, virtual boundaries, headlands and the outlines of rate
// regions and guide polygons. Adds the polygon records, closing, area, orientation, perimeter and
// point-in-polygon tests.
#pragma once

#include "AgData/CGeoDataSet.h"

#include <string>

class CPolygon : public CGeoDataSet
{
public:
    static constexpr int I_SIDE_UNKNOWN = 0;
    static constexpr int I_SIDE_EXTERIOR = 1;
    static constexpr int I_SIDE_INTERIOR = 2;
    static constexpr int I_CLOCKWISE = 0;
    static constexpr int I_COUNTER_CLOCKWISE = 1;
    static constexpr int I_NO_ORIENTATION = 2;
    // An attribute is shorter than this.
    static constexpr int I_MAX_ATTRIBUTE = 128;

    struct SPolygonVertex
    {
        CPosition clPosition;
        unsigned uiID = 0;
    };
    struct SVector
    {
        double dX = 0.0;
        double dY = 0.0;
    };

    CPolygon(int iZone, int iHemisphere);
    CPolygon(const CPolygon& o);
    CPolygon(const CPolygon& o, unsigned uiID);
    ~CPolygon() override = default;

    using CGeoDataSet::vAddElement;

    int iWriteToFile(CAgFile* pclFile) override;
    // Start record, vertices and end record; 0 also for a polygon cut short by the end of the file
    // (left partial), 5001 for a refused start record, 5002/5004 with the polygon closed.
    int iGetFromFile(CAgFile* pclFile) override;
    void vGetAttribute(char* pcText, int iSize) const override;
    // Empty clears it. A text that cannot go between quotes in a record is refused.
    void vSetAttribute(const char* pcText) override;
    void vWriteStart(CAgFile* pclFile) override;
    void vWriteElement(CAgFile* pclFile, CPosition* pclPos) override;
    // Repeats the first position, closes, computes area and orientation.
    void vClose() override;
    virtual int iInitObject(char* pcRecord);
    virtual int iInside(const CPosition* pclPos);
    // Winding number around the point is not 0.
    virtual int iInsideWN(const CPosition* pclPos) const;
    // Odd number of crossings.
    virtual int iInsideLineCrossing(const CPosition* pclPos) const;
    // Number of edges crossing the horizontal ray left of the point.
    int iInsideLeftHorizontalCross(const CPosition* pclPos) const;

    int iGetSide() const { return m_iSide; }
    void vSetSide(int iSide) { m_iSide = iSide; }
    int iGetOrientation() const { return m_iOrientation; }
    void vSetClass(int iClass) { m_iClass = iClass; }
    double dGetPerimeter() const;
    double dGetArea();
    double dGetAreaWithBuffer(double dWidth);
    bool bHasVertexNear(const CPosition* pclPos, double dDistance) const;
    static void vGetDirection(SVector* pstOut, const CPosition& a, const CPosition& b, bool bNormalise,
                              double* pdLength);
    static void vGetNormal(SVector* pstOut, double dX, double dY, bool bRight);
    static double dGetDistance(const CPosition& a, const CPosition& b);
    bool bSameVertexSet(const CPolygon* pclOther) const;
    static int iCcw(const CPosition& p0, const CPosition& p1, const CPosition& p2);
    static bool bSegmentsIntersect(const CPosition& a1, const CPosition& a2, const CPosition& b1, const CPosition& b2);
    const SListElement* pstGetLowestVertex() const { return m_pstLowest; }
    const SListElement* pstGetBeforeLowest() const { return m_pstBeforeLowest; }
    // The first failed record write since the object was made, 0 when none.
    int iGetWriteError() const { return m_iWriteError; }

protected:
    int iGetNextVertex(CAgFile* pclFile, SPolygonVertex* pstOut);
    static int iParseVertex(const char* pcRecord, SPolygonVertex* pstOut);
    void vWriteEnd(CAgFile* pclFile);
    void vComputeArea();
    void vFindLowestVertex();
    void vNoteWrite(int iResult);
    // Counting edges of the winding and crossing tests: their signed sum, and their number.
    void vCountEdges(const CPosition* pclPos, int* piWinding, int* piCrossings) const;

    int m_iSide = I_SIDE_UNKNOWN;
    int m_iOrientation = I_NO_ORIENTATION;
    char m_acStartKeyword[8];
    char m_acEndKeyword[8];
    bool m_bHasAttribute = false;
    std::string m_strAttribute;
    double m_dArea = 0.0;
    const SListElement* m_pstLowest = nullptr;
    const SListElement* m_pstBeforeLowest = nullptr;
    int m_iWriteError = 0;
};
