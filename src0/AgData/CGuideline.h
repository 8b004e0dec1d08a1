// The straight AB guide: the line through the marked points A and B, repeated one guidance width
// apart. Stored as one $GL___ record.
#pragma once

#include "AgData/CGuidelineBase.h"

#include <cstdint>
#include <memory>

class CGuideline : public CGuidelineBase
{
public:
    CGuideline(int iZone, int iHemisphere);
    // No name: the copy is a new guide.
    CGuideline(const CGuideline& o);
    // The copy a set makes of a member: named after its new ID.
    CGuideline(const CGuideline& o, unsigned int uiNewID);
    ~CGuideline() override = default;

    // For the file registry.
    static std::unique_ptr<CGeoData> pclCreate(int iZone, int iHemisphere);

    void vInitializeLineSet();
    xy stGetLineRefPoint(long lLine, CompGeom::Primitives::EWhichPoint eWhich) const;
    // iWhich 1: A, otherwise B.
    void vGetLineRefPoint(long lLine, double* pdX, double* pdY, int iWhich) const;
    // iWhich 1: A, 2: B; the heading is the line's compass heading.
    int iGetLinePoint(long lLine, double* pdX, double* pdY, double* pdHeading, int iWhich) const;
    void vDoCalculations(long lLine, const xy& p, double dHeading);

    void vAddElement(const CPosition& clPos) override { vAddElement(&clPos); }
    void vAddElement(const CPosition* pclPos) override;
    void vAddElement(const CPosition* pclPos, bool bUpdateExtents) override;
    void vRewindPosPtr() override;
    void vRewindDrawPtr() override;
    unsigned uiGetNextPosition(CPosition** ppclPos) override;
    unsigned uiGetNextPosition(CPosition* pclPos) override;
    unsigned uiGetNextPosToDraw(CPosition** ppclPos) override;
    unsigned uiGetNextPosToDraw(double& dEasting, double& dNorthing) override;
    unsigned uiGetNextPosToDraw(double adPair[2]) override { return uiGetNextPosToDraw(adPair[0], adPair[1]); }
    void vWriteStart(CAgFile* /*pclFile*/) override {}
    void vWriteElement(CAgFile* /*pclFile*/, CPosition* /*pclPos*/) override {}

    void vTrackPosition(const CPosition& clPos, double dHeading) override;
    void vUpdatePosition(const CPosition& clPos, double dHeading, bool bAllowSwitch) override;
    bool bUpdateAndSwitch(const CPosition& clPos, double dHeading) override;
    double dDistanceToPoint(const CPosition& clPos) const override;

    virtual CPosition clGetPointA() const;
    virtual CPosition clGetPointB() const;
    virtual CPosition* pclGetPointA();
    virtual CPosition* pclGetPointB();
    virtual const CPosition* pclGetPointA() const;
    virtual const CPosition* pclGetPointB() const;

    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;

    bool bIsVertical() const { return m_bVertical != 0; }
    double dGetSlope() const { return m_dSlope; }

protected:
    std::int32_t m_bVertical = 0;
    double m_dSlope = 1.0;
    double m_dSlopeSquared = 1.0;
    std::int32_t m_iDrawCursor = 0;
    std::int32_t m_iPosCursor = 0;

private:
    unsigned uiNextOfTwo(std::int32_t& iCursor, CPosition** ppclPos);
};
