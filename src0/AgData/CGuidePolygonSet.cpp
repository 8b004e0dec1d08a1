/*
 * Collects sprayed positions into a headland boundary, turns the closed boundary into a guide
 * polygon and picks the guide nearest to the vehicle. vSetAutoClose has to come first, because
 * recording asserts a close distance and building uses the width. vAddSprayedPoint then feeds the
 * boundary until it closes, which makes bReadyToBuild true and lets vBuild work. vUpdateAll must
 * give the polygons the vehicle before bGetNearest compares their distances. Guides, start mark
 * and finished headland share one object list, so the loops filter by class.
 */
#include "AgData/CGuidePolygonSet.h"

#include "AgData/CAgPoint.h"
#include "AgData/CGuidePolygon.h"
#include "AgData/CPolygonBoundary.h"
#include "Geometry/Guide/CrossTrackDirection.h"
#include "Tools/SvAssert.h"

#include <memory>
#include <utility>

namespace
{
constexpr double kNoGuide = 1e6;
constexpr const char* kHeadlandStart = "HEADLAND START";
} // namespace

CGuidePolygonSet::CGuidePolygonSet(int iZone, int iHemisphere) : CGeoObjectSet(iZone, iHemisphere) {}

CGuidePolygonSet::~CGuidePolygonSet() = default;

void CGuidePolygonSet::vSetAutoClose(double dGuideWidth, double dAutoCloseDistance)
{
    m_dGuideWidth = dGuideWidth;
    m_dAutoCloseDist = dAutoCloseDistance;
}

bool CGuidePolygonSet::bReadyToBuild() const
{
    // The boundary stays closed after a build, so this turns true again and another vBuild call
    // adds a further guide from the same headland.
    return m_pclSourceBoundary && m_pclSourceBoundary->eGetState() == CGeoData::I_DATA_CLOSED && !m_bBuilding;
}

void CGuidePolygonSet::vAddSprayedPoint(CPosition& clPosition)
{
    if (bReadyToBuild() || m_bBuilding)
        return;
    if (!m_pclSourceBoundary)
    {
        // With a guide width of 20, a new headland starts only within 5 of the last guide built.
        // The negated comparison also turns away a distance that is not a number.
        if (uiGetObjCount(CGeoData::I_CLASS_GUIDEPOLYGON) > 0 &&
            !(dGetDistanceToGuide(clPosition, m_uiLastGuideID) <= 0.25 * m_dGuideWidth))
            return;
        SV_ASSERT(m_dAutoCloseDist > 0.000001);
        m_pclPendingBoundary = std::make_unique<CPolygonBoundary>(iGetDefaultZone(), iGetDefaultHemisphere());
        m_pclSourceBoundary = m_pclPendingBoundary.get();
        m_pclSourceBoundary->vSetAutoClose(1, 1.5 * m_dAutoCloseDist, m_dAutoCloseDist);
        m_pclSourceBoundary->vSetID(1);
        auto pclMark = std::make_unique<CAgPoint>(iGetDefaultZone(), iGetDefaultHemisphere());
        pclMark->vSetPosition(clPosition);
        // The mark takes the ID after the last guide built, so 1 in a fresh set.
        pclMark->vSetID(m_uiLastGuideID + 1);
        pclMark->vSetAttribute(kHeadlandStart);
        vAppendElement(std::move(pclMark));
    }
    m_pclSourceBoundary->vAddElement(&clPosition);
}

void CGuidePolygonSet::vBuild()
{
    if (!bReadyToBuild())
        return;
    // Listeners are notified during the build; the flag keeps a call back into vBuild or
    // vAddSprayedPoint from doing anything.
    m_bBuilding = true;
    auto pclGuide = std::make_unique<CGuidePolygon>(m_pclSourceBoundary, m_dGuideWidth);
    // A failed build discards the guide, but the recorded boundary still moves into the set below.
    if (pclGuide->bBuild())
    {
        const unsigned uiID = uiGetNextGuideID();
        pclGuide->vSetID(uiID);
        m_uiLastGuideID = uiID;
        vAppendElement(std::move(pclGuide));
        vNotifyListeners(0);
    }
    // The headland joins the set once.
    if (m_pclPendingBoundary)
        vAppendElement(std::move(m_pclPendingBoundary));
    m_bBuilding = false;
}

void CGuidePolygonSet::vUpdateAll(const CPosition& clPosition, double dHeading)
{
    for (SObjNode* n = pstFirstObj; n; n = n->pstNext)
        if (n->pclObject->eClass() == CGeoData::I_CLASS_GUIDEPOLYGON)
            static_cast<CGuidePolygon*>(n->pclObject)->vSetVehicle(clPosition, dHeading);
}

unsigned CGuidePolygonSet::bGetNearest(double* pdDistance, int* piDirection)
{
    *pdDistance = kNoGuide;
    *piDirection = Guidance::OnLine;
    CGuidePolygon* pclResult = nullptr;
    int iActive = 0;
    CGuidePolygon* pclLastActive = nullptr;
    for (SObjNode* n = pstFirstObj; n; n = n->pstNext)
    {
        if (n->pclObject->eClass() != CGeoData::I_CLASS_GUIDEPOLYGON)
            continue;
        auto* g = static_cast<CGuidePolygon*>(n->pclObject);
        if (g->m_bActive)
        {
            ++iActive;
            pclLastActive = g;
        }
        // A polygon without a vehicle position or not closed yet gives no distance: skipped.
        double d = -1.0;
        // An open polygon returns true without writing, so a direction still at -1 reveals it.
        int iDir = -1;
        if (!g->bGetCrossTrack(&d, &iDir) || iDir < 0)
            continue;
        if (!pclResult || d < *pdDistance)
        {
            pclResult = g;
            *pdDistance = d;
            *piDirection = iDir;
        }
    }
    if (!pclResult)
        return 0;
    // When the nearest guide is already the sole active one, flags stay as they are and listeners
    // hear nothing. Otherwise the flags are rewritten so that exactly one guide is active.
    if (iActive == 1 && pclLastActive == pclResult)
        return pclResult->uiGetID();
    for (SObjNode* n = pstFirstObj; n; n = n->pstNext)
        if (n->pclObject->eClass() == CGeoData::I_CLASS_GUIDEPOLYGON)
            static_cast<CGuidePolygon*>(n->pclObject)->m_bActive = n->pclObject == pclResult;
    vNotifyListeners(1);
    return pclResult->uiGetID();
}

double CGuidePolygonSet::dGetDistanceToGuide(const CPosition& clPosition, unsigned uiID) const
{
    double d = kNoGuide;
    for (const SObjNode* n = pstFirstObj; n; n = n->pstNext)
    {
        // The loop runs on after a match, so with duplicate IDs the last one in the list decides.
        if (n->pclObject->eClass() != CGeoData::I_CLASS_GUIDEPOLYGON || n->pclObject->uiGetID() != uiID)
            continue;
        xy q;
        d = static_cast<const CGuidePolygon*>(n->pclObject)->dGetNearestPoint(clPosition, q);
    }
    return d;
}

unsigned CGuidePolygonSet::uiGetNextGuideID() const
{
    // IDs 1 and 4 give 5: gaps are not refilled. An empty set gives 1, which keeps 0 free for
    // bGetNearest to mean no guide.
    unsigned uiMax = 0;
    for (const SObjNode* n = pstFirstObj; n; n = n->pstNext)
        if (n->pclObject->eClass() == CGeoData::I_CLASS_GUIDEPOLYGON && n->pclObject->uiGetID() > uiMax)
            uiMax = n->pclObject->uiGetID();
    return uiMax + 1;
}

double CGuidePolygonSet::dGetBufferedArea()
{
    for (SObjNode* n = pstFirstObj; n; n = n->pstNext)
        if (n->pclObject->eClass() == CGeoData::I_CLASS_GUIDEPOLYGON)
            return static_cast<CGuidePolygon*>(n->pclObject)->dGetAreaWithBuffer(1.5 * m_dGuideWidth);
    return 0.0;
}

bool CGuidePolygonSet::bInsideHeadland(const xy& stPoint)
{
    if (!m_pclSourceBoundary || m_pclSourceBoundary->eGetState() != CGeoData::I_DATA_CLOSED)
        return true;
    CPosition::SUTMPos stUtm;
    stUtm.dEasting = stPoint.x;
    stUtm.dNorthing = stPoint.y;
    CPosition clPos;
    clPos.vSetUTMPos(stUtm);
    return m_pclSourceBoundary->iInside(&clPos) != 0;
}
