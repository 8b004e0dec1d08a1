// The question section control asks most often: has this point been applied already? Whoever
// holds the applied area answers it (the guidance engine, the applied polylines).
#pragma once

#include "AgData/CQueryCache.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

class CPosition;

namespace Guidance
{

class CAppliedAreaTest
{
public:
    explicit CAppliedAreaTest(int iCacheCapacity) : m_clCache(iCacheCapacity) {}
    virtual ~CAppliedAreaTest() = default;
    CAppliedAreaTest(const CAppliedAreaTest&) = delete;
    CAppliedAreaTest& operator=(const CAppliedAreaTest&) = delete;

    // dRadius widens the search of implementations that have a tolerance; callers pass 0.
    virtual bool bIsPositionApplied(double dRadius, const CPosition& clPos);
    virtual bool bIsApplied(double dRadius, const xy& stPoint);
    virtual void vClearCache();

    CQueryCache& clCache() { return m_clCache; }

    // The implementation's answer.
    virtual bool iAppliedQuery(double dRadius, const xy& stPoint) = 0;

private:
    CQueryCache m_clCache;
};

} // namespace Guidance
