/*
 * Keeps a rate zone made of exterior polygons, holes and a chain of channel targets, and answers
 * whether a position is in it and which rates then apply. Polygons are sorted into two sets by
 * their side as they are added, and both sets are created only when first needed, so either may be
 * null. The position test remembers per channel mask whether it was inside, and counts entries and
 * exits from that. Map statistics build on region 1 as the base, so it must be gathered before the
 * others. In the file a region is a start record with the targets, its polygons, and an end record
 * with the same ID.
 */
#include "AgData/CRegion.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace
{
// Rates below this count as zero when the treated area is worked out.
constexpr float kRegionRated = 0.0001F;

// Until *pbAny is true, adMinMax holds nothing usable, so the first range is copied, not compared.
// Ranges 200 to 210 and 195 to 205 merge to 195 to 210. A set that is null or reports no range
// changes nothing.
void vMergeRange(CGeoObjectSet* pclSet, double adMinMax[2], bool* pbAny)
{
    double ad[2];
    if (!pclSet || pclSet->iGetAltitudeRange(ad) != 0)
        return;
    adMinMax[0] = *pbAny ? std::min(adMinMax[0], ad[0]) : ad[0];
    adMinMax[1] = *pbAny ? std::max(adMinMax[1], ad[1]) : ad[1];
    *pbAny = true;
}

// Every member must be a polygon, as the cast is unchecked. The set's object cursor is used and
// left rewound.
double dSumOfAreas(CGeoObjectSet* pclSet)
{
    if (!pclSet)
        return 0.0;
    double d = 0.0;
    pclSet->vRewindObjectPtr();
    while (CGeoData* pclObject = pclSet->pclGetNextObject(0))
        d += static_cast<CPolygon*>(pclObject)->dGetArea();
    pclSet->vRewindObjectPtr();
    return d;
}
} // namespace

CRegion::CRegion(int iZone, int iHemisphere) : CGeoData(iZone, iHemisphere)
{
    m_iClass = I_CLASS_REGION;
}

// The copy gets ID 0, which iReadStart refuses, so it needs vSetID before it is written to a file
// that will be read again.
CRegion::CRegion(const CGeoData* pclSource) : CRegion(pclSource, 0) {}

// Deep copy: targets and polygons are duplicated, and the polygons keep their own IDs while the
// region takes uiNewID. The inside mask comes along, so the copy starts with the same idea of who
// is inside. The source must be a region.
CRegion::CRegion(const CGeoData* pclSource, unsigned uiNewID) : CGeoData(0, 0)
{
    m_iClass = I_CLASS_REGION;
    const auto* o = dynamic_cast<const CRegion*>(pclSource);
    SV_ASSERT(o != nullptr);
    m_stExtents = o->m_stExtents;
    m_uiChannelMask = o->m_uiChannelMask;
    m_uiInsideMask = o->m_uiInsideMask;
    m_bExtentsValid = o->m_bExtentsValid;
    // Points to the link to fill next, so the chain keeps its order; vAddTarget would reverse it.
    std::unique_ptr<STarget>* ppstTail = &m_pstTargets;
    for (const STarget* t = o->m_pstTargets.get(); t; t = t->pstNext.get())
    {
        *ppstTail = std::make_unique<STarget>(STarget{t->siChannel, t->fRate, nullptr});
        ppstTail = &(*ppstTail)->pstNext;
    }
    if (o->pclExtPolygons)
    {
        pclExtPolygons = std::make_unique<CGeoObjectSet>(0, 0);
        for (auto it = o->pclExtPolygons->begin(); it != o->pclExtPolygons->end(); ++it)
        {
            if (it->eClass() != I_CLASS_POLYGON_ARM)
                SV_FAIL("0");
            pclExtPolygons->vAppendElement(std::make_unique<CPolygonARM>(&*it, it->uiGetID()));
        }
    }
    if (o->pclIntPolygons)
    {
        pclIntPolygons = std::make_unique<CGeoObjectSet>(0, 0);
        for (auto it = o->pclIntPolygons->begin();
             it != o->pclIntPolygons->end() && it->eClass() == I_CLASS_POLYGON_ARM; ++it)
            pclIntPolygons->vAppendElement(std::make_unique<CPolygonARM>(&*it, it->uiGetID()));
    }
    uiID = uiNewID;
}

CRegion::~CRegion()
{
    vFreeTargets();
}

// The move empties the head's link before the old head is deleted, so each node is freed without a
// tail.
void CRegion::vFreeTargets()
{
    // One at a time: a long chain must not free itself recursively.
    while (m_pstTargets)
        m_pstTargets = std::move(m_pstTargets->pstNext);
}

void CRegion::vGetExtents(SExtents* pstExtents, int iMode) const
{
    // Holes are asked only when there is no exterior set.
    SV_ASSERT(pclExtPolygons || pclIntPolygons);
    (pclExtPolygons ? pclExtPolygons : pclIntPolygons)->vGetExtents(pstExtents, iMode);
}

// When neither set has a range, adMinMax is left untouched and the result is I_RES_NOT_SUPPORTED.
int CRegion::iGetAltitudeRange(double adMinMax[2])
{
    bool bAny = false;
    vMergeRange(pclExtPolygons.get(), adMinMax, &bAny);
    vMergeRange(pclIntPolygons.get(), adMinMax, &bAny);
    return bAny ? 0 : I_RES_NOT_SUPPORTED;
}

unsigned CRegion::uiGetPosCount() const
{
    return (pclExtPolygons ? pclExtPolygons->uiGetTotalPosCount() : 0U) +
           (pclIntPolygons ? pclIntPolygons->uiGetTotalPosCount() : 0U);
}

bool CRegion::bSortsAfter(const CGeoData* pclOther) const
{
    if (pclOther->eClass() != I_CLASS_REGION)
        return false;
    // Compares the exterior area gathered by vAddPolygon, with holes not subtracted. Equal areas
    // give false both ways, as a strict ordering needs.
    return m_fArea > static_cast<const CRegion*>(pclOther)->m_fArea;
}

// Puts the target at the head of the chain. If a channel is added twice, both stay, and vLoadRates
// writes the older one last, so that rate wins.
void CRegion::vAddTarget(STarget stTarget)
{
    m_pstTargets = std::make_unique<STarget>(STarget{stTarget.siChannel, stTarget.fRate, std::move(m_pstTargets)});
    // Channel 3 sets bit 2, value 4. The range test matters because a shift by a negative count or
    // by 32 or more is undefined.
    if (stTarget.siChannel >= 1 && stTarget.siChannel <= 32)
        m_uiChannelMask |= 1U << (stTarget.siChannel - 1);
}

void CRegion::vAddPolygon(std::unique_ptr<CPolygonARM> pclPolygon)
{
    std::unique_ptr<CGeoObjectSet>& pclSet =
        pclPolygon->iGetSide() == CPolygon::I_SIDE_INTERIOR ? pclIntPolygons : pclExtPolygons;
    if (!pclSet)
        pclSet = std::make_unique<CGeoObjectSet>(0, 0);
    // Measured before the polygon is moved into the set, after which the pointer is null.
    const double dArea = &pclSet == &pclExtPolygons ? pclPolygon->dGetArea() : 0.0;
    pclSet->vAppendElement(std::move(pclPolygon));
    if (&pclSet == &pclExtPolygons)
        m_fArea += static_cast<float>(dArea);
}

// Recomputed from the polygons at each call, holes subtracted: 10000 outside and 1500 in holes
// give 8500. Both object cursors end up rewound.
double CRegion::dGetArea()
{
    return dSumOfAreas(pclExtPolygons.get()) - dSumOfAreas(pclIntPolygons.get());
}

unsigned CRegion::uiGetPolygonCount() const
{
    return (pclExtPolygons ? pclExtPolygons->uiGetObjCount() : 0U) +
           (pclIntPolygons ? pclIntPolygons->uiGetObjCount() : 0U);
}

// Writes the rate of each targeted channel and leaves the other slots of pfRates alone. With
// statistics, region 1 is charged in full and later regions only with their difference from it,
// which fits regions lying within region 1 without overlap. Region 1 at rate 100 over 10000 gives
// 1000000; region 2 at 150 over 2000 adds 50 times 2000, making 1100000, the same as 8000 at 100
// plus 2000 at 150.
void CRegion::vLoadRates(float* pfRates, SRegionStats* pstStats, int iRegion)
{
    const double dArea = pstStats ? dGetArea() : 0.0;
    for (const STarget* t = m_pstTargets.get(); t; t = t->pstNext.get())
    {
        SV_ASSERT(t->siChannel);
        // The rate array and the statistics hold ten channels.
        SV_ASSERT(t->siChannel > 0 && t->siChannel <= I_MAX_CHANNELS);
        const int i = t->siChannel - 1;
        const float r = t->fRate;
        pfRates[i] = r;
        if (!pstStats)
            continue;
        // Region numbers start at 1; 0 is only for calls without statistics.
        SV_ASSERT(iRegion);
        if (r > kRegionRated)
        {
            ++pstStats->auiRated[i];
            pstStats->afMinNonZeroRate[i] = std::min(pstStats->afMinNonZeroRate[i], r);
        }
        pstStats->afMaxRate[i] = std::max(pstStats->afMaxRate[i], r);
        pstStats->afMinRate[i] = std::min(pstStats->afMinRate[i], r);
        if (iRegion == 1)
        {
            pstStats->afBaseRate[i] = r;
            pstStats->adAmount[i] += static_cast<double>(r) * dArea;
            if (!(r < kRegionRated))
                pstStats->adArea[i] += dArea;
            continue;
        }
        const float b = pstStats->afBaseRate[i];
        pstStats->adAmount[i] += static_cast<double>(r - b) * dArea;
        // The area changes only when treatment starts or stops against the base: a rated region on
        // an unrated base adds its area, an unrated one on a rated base takes it away.
        if (b < kRegionRated && !(r < kRegionRated))
            pstStats->adArea[i] += dArea;
        else if (!(b < kRegionRated) && r < kRegionRated)
            pstStats->adArea[i] -= dArea;
    }
}

// Adds to what pstStats already holds, so one structure is passed through all regions, region 1
// first. The rates themselves are not handed back.
void CRegion::vGetStats(SRegionStats* pstStats, int iRegion)
{
    float afRates[I_MAX_CHANNELS] = {};
    vLoadRates(afRates, pstStats, iRegion);
    pstStats->uiPolygons += uiGetPolygonCount();
    pstStats->uiPositions += uiGetPosCount();
}

// A position is inside when an exterior holds it and no hole does. pfRates is written only when
// inside. With mask 4 and an inside mask of 1, entering makes the inside mask 5, returns 4 and
// adds one change; leaving restores 1, returns 0 and adds another.
unsigned CRegion::iGetRegionRates(CPosition* pclPosition, unsigned long ulChannelMask,
                                  CPolygonARM::SPointDouble stPoint, float* pfRates, int* piChanges, int* piDecision)
{
    SV_ASSERT(pclExtPolygons || pclIntPolygons);
    const unsigned uiMask = static_cast<unsigned>(ulChannelMask);
    const bool bWasInside = (uiMask & m_uiInsideMask) != 0;
    if (pclExtPolygons)
    {
        // The box is worked out once, at the first call, and then reused.
        if (!m_bExtentsValid)
        {
            pclExtPolygons->vGetExtents(&m_stExtents, 0);
            m_bExtentsValid = true;
        }
        const double x = pclPosition->dGetEasting(), y = pclPosition->dGetNorthing();
        // The quick rejection is only for a position not inside before. One that was inside must
        // go on to the end, where its bits are cleared and the exit is counted.
        if (!bWasInside &&
            (x < m_stExtents.dWest || x > m_stExtents.dEast || y < m_stExtents.dSouth || y > m_stExtents.dNorth))
            return uiMask & m_uiInsideMask;
    }
    bool bInHole = false;
    // Holes go first, and one hit settles the matter. They get no piDecision, so that value can
    // come only from an exterior.
    if (pclIntPolygons)
        for (auto it = pclIntPolygons->begin(); it != pclIntPolygons->end() && !bInHole; ++it)
            bInHole =
                static_cast<CPolygonARM*>(it.pclGet())->iDecideInOut(pclPosition, ulChannelMask, stPoint, nullptr) ==
                CPolygonARM::I_INSIDE;
    SV_ASSERT(pclExtPolygons);
    bool bInside = false;
    if (!bInHole)
        for (auto it = pclExtPolygons->begin(); it != pclExtPolygons->end() && !bInside; ++it)
            bInside =
                static_cast<CPolygonARM*>(it.pclGet())->iDecideInOut(pclPosition, ulChannelMask, stPoint, piDecision) ==
                CPolygonARM::I_INSIDE;
    if (bInside)
    {
        vLoadRates(pfRates, nullptr, 0);
        if (!bWasInside)
            ++*piChanges;
        m_uiInsideMask |= uiMask;
    }
    else
    {
        if (bWasInside)
            ++*piChanges;
        m_uiInsideMask &= ~uiMask;
    }
    return uiMask & m_uiInsideMask;
}

// The file must already be open for writing. The first error is kept as the result, but the
// remaining parts and the end record are still attempted.
int CRegion::iWriteToFile(CAgFile* pclFile)
{
    if (uiGetPosCount() == 0)
        return I_RES_NO_DATA;
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclFile->CAgFile::iOpen(CAgFile::Write));
    char acPart[64];
    std::snprintf(acPart, sizeof acPart, "%s,%d", CKeyword::START_REGION, static_cast<int>(uiID));
    std::string strLine = acPart;
    for (const STarget* t = m_pstTargets.get(); t; t = t->pstNext.get())
    {
        // Two decimals are kept, so a rate of 0.004 is read back as 0. Targets go out newest
        // first, and reading them reverses the chain.
        std::snprintf(acPart, sizeof acPart, ",%d,%4.2f", t->siChannel, static_cast<double>(t->fRate));
        strLine += acPart;
    }
    int iResult = pclFile->iPutString(strLine.c_str(), 1);
    for (CGeoObjectSet* pclSet : {pclExtPolygons.get(), pclIntPolygons.get()})
        if (pclSet && pclSet->uiGetTotalElementCount() > 0)
        {
            const int r = pclSet->iWriteToFile(pclFile, false);
            if (iResult == 0)
                iResult = r;
        }
    std::snprintf(acPart, sizeof acPart, "%s,%d", CKeyword::END_REGION, static_cast<int>(uiID));
    const int r = pclFile->iPutString(acPart, 1);
    return iResult != 0 ? iResult : r;
}

// The caller has already matched the six keyword characters skipped here. A rest of
// ",7,1,120.00,3,0.50" gives ID 7, channel 1 at 120 and channel 3 at 0.5, so a channel mask of 5.
// An ID without targets is valid. On failure, the ID and targets read so far remain.
int CRegion::iReadStart(const char* pcLine)
{
    using namespace RecordFields;
    const char* p = pcLine + 6;
    if (!bSkipComma(p))
        return I_RES_BAD_REGION;
    uiID = uiReadId(p);
    if (uiID == 0)
        return I_RES_BAD_REGION;
    while (*p)
    {
        ++p;
        // Channels are 1 to 10; anything else would index past the rate arrays.
        bool bNegative = *p == '-';
        if (bNegative)
            ++p;
        const unsigned uiChannel = uiReadId(p);
        if (bNegative || uiChannel == 0 || !bSkipComma(p) || uiChannel > static_cast<unsigned>(I_MAX_CHANNELS))
            return I_RES_BAD_REGION;
        double dRate = 0.0;
        if (!bReadDouble(p, &dRate))
            return I_RES_BAD_REGION;
        vAddTarget(STarget{static_cast<short>(uiChannel), static_cast<float>(dRate), nullptr});
    }
    return 0;
}

int CRegion::iGetFromFile(CAgFile* pclFile)
{
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclFile->CAgFile::iOpen(CAgFile::Read));
    char acLine[CAgFile::I_LINE_BUFFER];
    bool bStarted = false;
    for (;;)
    {
        if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
            return I_RES_BAD_REGION;
        // The loop ends with the end record still in acLine, where its ID is checked below.
        if (std::strncmp(acLine, CKeyword::END_REGION, 6) == 0)
            break;
        // A second start record means this region's end record is missing.
        if (std::strncmp(acLine, CKeyword::START_REGION, 6) != 0 || bStarted || iReadStart(acLine) != 0)
            return I_RES_BAD_REGION;
        bStarted = true;
        char acKeyword[8];
        for (;;)
        {
            // The keyword is only peeked at, because the polygon reads its own start record.
            // Another keyword returns to the outer loop, which by then accepts nothing but the end
            // record.
            if (pclFile->iPeekRecordKeyword(acKeyword) != 0)
                return I_RES_BAD_REGION;
            if (std::strcmp(acKeyword, CKeyword::START_POLYGON) != 0)
                break;
            auto pclPolygon = std::make_unique<CPolygonARM>(0, 0);
            if (pclPolygon->iGetFromFile(pclFile) != 0 || pclPolygon->eGetState() != I_DATA_CLOSED)
                return I_RES_BAD_REGION;
            vAddPolygon(std::move(pclPolygon));
        }
    }
    const char* p = acLine + 6;
    // An end record with no start before it is refused, as is one whose ID differs from the start
    // record's.
    if (!bStarted || !RecordFields::bSkipComma(p) || RecordFields::uiReadId(p) != uiID)
        return I_RES_BAD_REGION;
    return 0;
}
