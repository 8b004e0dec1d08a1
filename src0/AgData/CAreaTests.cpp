/*
 * Turns positions into easting and northing and hands the question to the implementation's
 * iAppliedQuery or bTestInside. The caches are cleared here but not consulted.
 */
#include "AgData/CAppliedAreaTest.h"
#include "AgData/CBoundaryTest.h"
#include "Geodetic/CPosition.h"

namespace Guidance
{

bool CAppliedAreaTest::bIsPositionApplied(double dRadius, const CPosition& clPos)
{
    return bIsApplied(dRadius, xy(clPos.dGetEasting(), clPos.dGetNorthing()));
}

bool CAppliedAreaTest::bIsApplied(double dRadius, const xy& stPoint)
{
    return iAppliedQuery(dRadius, stPoint);
}

void CAppliedAreaTest::vClearCache()
{
    m_clCache.vClear();
}

bool CBoundaryTest::bIsInside(const CPosition& clPos)
{
    return bIsInside(xy(clPos.dGetEasting(), clPos.dGetNorthing()));
}

bool CBoundaryTest::bIsInside(const xy& stPoint)
{
    return bTestInside(stPoint);
}

bool CBoundaryTest::bIsOutside(const xy& stPoint)
{
    // Goes through the virtual bIsInside, so an override of that changes this answer too.
    return !bIsInside(stPoint);
}

void CBoundaryTest::vClearCache()
{
    m_clCache.vClear();
}

} // namespace Guidance
