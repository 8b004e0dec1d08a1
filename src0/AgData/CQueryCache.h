// A bounded cache of yes/no answers about points, keyed exactly by position and zone. When full,
// the smallest key gives way, not the oldest: cheap, and callers only need a bound on the size.
#pragma once

#include <map>
#include <string>

namespace Guidance
{

class CQueryCache
{
public:
    struct SUTM
    {
        double dEasting = 0.0;
        double dNorthing = 0.0;
        int iZone = 0;
        int iHemisphere = 0;

        // Lexicographic over the four fields, no tolerance.
        bool operator<(const SUTM& o) const;
        // "E=%f,N=%f,%d,%d"
        std::string strText() const;
    };

    explicit CQueryCache(int iCapacity) : m_iCapacity(iCapacity) {}
    virtual ~CQueryCache() = default;

    // The key must not be cached yet.
    virtual void vAddToCache(const SUTM& stPosition, bool bValue);
    virtual bool bInCache(const SUTM& stPosition) const;
    // False for a key that is not cached.
    virtual bool bCachedResult(const SUTM& stPosition) const;
    virtual void vClear();

    int iCapacity() const { return m_iCapacity; }
    int iSize() const { return static_cast<int>(m_cache.size()); }

private:
    int m_iCapacity;
    std::map<SUTM, bool> m_cache;
};

} // namespace Guidance
