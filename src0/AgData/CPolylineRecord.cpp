#include "AgData/CPolylineRecord.h"

#include <algorithm>

unsigned CPolylineRecord::uiGetPosCount() const
{
    unsigned n = 0;
    for (auto it = begin(); it != const_end(); ++it)
        ++n;
    return n;
}

void CPolylineRecord::vGetExtents(SExtents* pstExtents, int iMode) const
{
    bool bFirst = true;
    for (auto it = begin(); it != const_end(); ++it)
    {
        const double n = iMode == 1 ? it->dGetLat() : it->dGetNorthing();
        const double e = iMode == 1 ? it->dGetLong() : it->dGetEasting();
        if (bFirst)
            *pstExtents = SExtents{n, n, e, e};
        pstExtents->dNorth = std::max(pstExtents->dNorth, n);
        pstExtents->dSouth = std::min(pstExtents->dSouth, n);
        pstExtents->dWest = std::min(pstExtents->dWest, e);
        pstExtents->dEast = std::max(pstExtents->dEast, e);
        bFirst = false;
    }
}
