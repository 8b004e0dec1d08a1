// Whether a point lies inside the field: the field application model answers from its boundary.
#pragma once

#include "AgData/CQueryCache.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

class CPosition;

namespace Guidance
{

class CBoundaryTest
{
public:
    explicit CBoundaryTest(int iCacheCapacity = 100) : m_clCache(iCacheCapacity) {}
    virtual ~CBoundaryTest() = default;
    CBoundaryTest(const CBoundaryTest&) = delete;
    CBoundaryTest& operator=(const CBoundaryTest&) = delete;

    virtual bool bIsInside(const CPosition& clPos);
    virtual bool bIsInside(const xy& stPoint);
    virtual bool bIsOutside(const xy& stPoint);
    virtual void vClearCache();

    CQueryCache& clCache() { return m_clCache; }

    // The implementation's answer.
    virtual bool bTestInside(const xy& stPoint) = 0;

private:
    CQueryCache m_clCache;
};

} // namespace Guidance
