/*
 * Remembers boolean answers in an ordered map and drops one entry when a new key would exceed the
 * capacity. Callers ask bInCache first and add only after a miss.
 */
#include "AgData/CQueryCache.h"

#include "Tools/CTString.h"
#include "Tools/SvAssert.h"

#include <tuple>

namespace Guidance
{

bool CQueryCache::SUTM::operator<(const SUTM& o) const
{
    return std::tie(dEasting, dNorthing, iZone, iHemisphere) <
           std::tie(o.dEasting, o.dNorthing, o.iZone, o.iHemisphere);
}

std::string CQueryCache::SUTM::strText() const
{
    return CTString::format("E=%f,N=%f,%d,%d", dEasting, dNorthing, iZone, iHemisphere).c_str();
}

void CQueryCache::vAddToCache(const SUTM& stPosition, bool bValue)
{
    const int iBefore = iSize();
    SV_ASSERT(!bInCache(stPosition));
    // begin() is the entry with the smallest easting. A capacity of 0 still holds one entry.
    if (iBefore >= m_iCapacity && !m_cache.empty())
        m_cache.erase(m_cache.begin());
    m_cache.emplace(stPosition, bValue);
}

bool CQueryCache::bInCache(const SUTM& stPosition) const
{
    return m_cache.find(stPosition) != m_cache.end();
}

// False is ambiguous here; bInCache tells a stored no from a miss.
bool CQueryCache::bCachedResult(const SUTM& stPosition) const
{
    const auto it = m_cache.find(stPosition);
    return it != m_cache.end() && it->second;
}

void CQueryCache::vClear()
{
    m_cache.clear();
}

} // namespace Guidance
