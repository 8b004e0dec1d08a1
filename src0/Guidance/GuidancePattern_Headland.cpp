/*
 * Gathers boom positions into a polygon set, has the set build guide polygons from them, and then
 * answers distance and drawing requests from the result. vStart puts an empty set in place,
 * vAddPoint thins the incoming points, and vFinish builds once the set reports that it is ready;
 * pclLoad runs that same sequence over a stored boundary. The record of the last point taken is
 * shared through the service root and outlives a single necklace.
 */
#include "Guidance/GuidancePattern_Headland.h"

#include "AgData/CGeoDataSet.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuidePolygonSet.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Guidance
{

namespace
{
// The last headland point taken, one for every engine of the process: the service root owns it,
// so a fresh root starts it again at (0, 0) and 0 ms.
struct SNecklacePoint
{
    xy stPoint;
    int iMs = 0;
};

SNecklacePoint& lastNecklacePoint()
{
    return Services::service<SNecklacePoint>("Guidance last necklace point");
}
} // namespace

HeadlandPattern::HeadlandPattern(std::unique_ptr<CGuidePolygonSet> pclSet) : m_pclSet(std::move(pclSet)) {}

HeadlandPattern::~HeadlandPattern() = default;

void HeadlandPattern::vStart(double w)
{
    SV_ASSERT(!m_bCollecting);
    // Read before the next line destroys the old set.
    const int iFileType = m_pclSet != nullptr ? m_pclSet->iGetFileType() : 4;
    m_pclSet = std::make_unique<CGuidePolygonSet>(0, 0);
    m_pclSet->vSetFileType(iFileType);
    // The second value never falls below 10: a width of 6 passes 6 and 10, a width of 24 passes 24
    // twice.
    m_pclSet->vSetAutoClose(w, std::max(w, 10.0));
    m_bCollecting = true;
}

void HeadlandPattern::vAddPoint(const CPosition& clPosition, int iMinIntervalMs)
{
    if (m_pclSet == nullptr)
        return;
    SNecklacePoint& last = lastNecklacePoint();
    const int iMs = clPosition.iGetMsOfDay();
    // The absolute difference lets points through after midnight, when the time falls from
    // 86399900 to 100 and a plain difference would stay negative. An interval of 0 turns the test
    // off.
    if (iMinIntervalMs > 0 && std::abs(iMs - last.iMs) < iMinIntervalMs)
        return;
    const xy p = clPosition.stGetXY();
    // The sum of both offsets stands in for the distance: 2 across and 2 up count as 4 and pass,
    // though the straight distance is 2.83.
    if (std::fabs(p.x - last.stPoint.x) + std::fabs(p.y - last.stPoint.y) < 3.0)
        return;
    // Only a point taken moves the record, so steps of 1 m add up and the third one is accepted.
    last.iMs = iMs;
    last.stPoint = p;
    CPosition clCopy(clPosition);
    m_pclSet->vAddSprayedPoint(clCopy);
}

bool HeadlandPattern::bHaveGuidePolygons() const
{
    return m_pclSet != nullptr && m_pclSet->uiGetObjCount(CGeoData::I_CLASS_GUIDEPOLYGON) > 0;
}

bool HeadlandPattern::bReadyToBuild() const
{
    return !bHaveGuidePolygons() && m_pclSet != nullptr && m_pclSet->bReadyToBuild();
}

void HeadlandPattern::vFinish()
{
    SV_ASSERT(m_bCollecting);
    SV_ASSERT(m_pclSet != nullptr);
    SV_ASSERT(m_pclSet->bReadyToBuild());
    m_bCollecting = false;
    m_pclSet->vBuild();
}

void HeadlandPattern::vDrop()
{
    m_pclSet.reset();
    // vStart asserts that this flag is clear, so dropping is what allows a restart in the middle
    // of collecting.
    m_bCollecting = false;
}

double HeadlandPattern::dGetArea() const
{
    return m_pclSet != nullptr ? m_pclSet->dGetBufferedArea() : 0.0;
}

std::unique_ptr<CGuidePolygonSet> HeadlandPattern::pclLoad(CGeoObjectSet* pclSource, double dGuidanceWidth)
{
    // Moved out first, or vDrop would delete the set that the caller is to get back.
    std::unique_ptr<CGuidePolygonSet> pclOld = std::move(m_pclSet);
    vDrop();
    if (pclSource == nullptr || pclSource->begin(CGeoData::I_CLASS_BOUNDARY) == pclSource->end())
        return pclOld;
    vStart(dGuidanceWidth);
    const auto* pclPolygon = dynamic_cast<const CGeoDataSet*>(pclSource->begin(CGeoData::I_CLASS_BOUNDARY).pclGet());
    if (pclPolygon != nullptr)
        for (auto it = pclPolygon->begin(); it != pclPolygon->end(); ++it)
            vAddPoint(*it, 1000);
    if (m_pclSet->bReadyToBuild())
        vFinish();
    else
        vDrop();
    return pclOld;
}

std::unique_ptr<CGuidePolygonSet> HeadlandPattern::pclSwitch(std::unique_ptr<CGuidePolygonSet> pclSet)
{
    std::unique_ptr<CGuidePolygonSet> pclOld = std::move(m_pclSet);
    vDrop();
    m_pclSet = std::move(pclSet);
    return pclOld;
}

bool HeadlandPattern::bNearest(const CPosition& clPos, double dBearing, double& dDistance, int& iDirection)
{
    if (!bHaveGuidePolygons())
        return false;
    m_pclSet->vUpdateAll(clPos, dBearing);
    iDirection = OnLine;
    m_pclSet->bGetNearest(&dDistance, &iDirection);
    return true;
}

void HeadlandPattern::vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const
{
    if (!bHaveGuidePolygons())
        return;
    int iClass = CGeoData::I_CLASS_GUIDEPOLYGON;
    if (k != 0 && m_pclSet->begin(CGeoData::I_CLASS_BOUNDARY) != m_pclSet->end())
        iClass = CGeoData::I_CLASS_BOUNDARY;
    for (auto it = m_pclSet->begin(iClass); it != m_pclSet->end(); ++it)
    {
        const auto* pclPolygon = dynamic_cast<const CGeoDataSet*>(it.pclGet());
        // Two points are the least that make an edge, and the closing edge below needs pclPrev to
        // be set.
        if (pclPolygon == nullptr || pclPolygon->uiGetPosCount() < 2)
            continue;
        const CPosition* pclPrev = nullptr;
        for (auto p = pclPolygon->begin(); p != pclPolygon->end(); ++p)
        {
            if (pclPrev != nullptr)
                clWindow.vClipAndAppend(line(pclPrev->stGetXY(), (*p).stGetXY()), false, points);
            pclPrev = &*p;
        }
        // Closes the outline: four points give three edges in the loop and the fourth here.
        clWindow.vClipAndAppend(line(pclPrev->stGetXY(), pclPolygon->pclFirstPosition()->stGetXY()), false, points);
    }
}

} // namespace Guidance
