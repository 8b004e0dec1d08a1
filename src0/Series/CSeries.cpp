/*
 * Keeps the last iDataSize samples in a circular buffer and answers statistics about them. Adding
 * writes at iNext and wraps; the mean and the mode read the iCount slots in use, while minimum and
 * maximum are kept apart as samples arrive. The queries leave their outputs untouched when there
 * is no sample.
 */
#include "Series/CSeries.h"

#include "Tools/SvAssert.h"

#include <cstddef>
#include <cstdint>
#include <utility>

CSeries::CSeries(int iDataSize) : iDataSize(iDataSize)
{
    SV_ASSERT(iDataSize > 1);
    aiData.assign(static_cast<size_t>(iDataSize), 0);
    vClear();
}

void CSeries::vClear()
{
    // Old values may stay in aiData, since no query looks past iCount.
    iCount = 0;
    iNext = 0;
}

void CSeries::vAdd(int iValue)
{
    // Minimum and maximum span every sample since the clear, also those the ring has overwritten.
    if (iCount == 0)
    {
        iMinimum = iValue;
        iMaximum = iValue;
    }
    else
    {
        if (iValue < iMinimum)
            iMinimum = iValue;
        if (iValue > iMaximum)
            iMaximum = iValue;
    }
    aiData[static_cast<size_t>(iNext)] = iValue;
    // With size 4 the fifth sample lands in slot 0, over the oldest.
    iNext = (iNext + 1) % iDataSize;
    if (iCount < iDataSize)
        ++iCount;
}

int CSeries::iGetMinMax(int& iMin, int& iMax) const
{
    if (iCount == 0)
        return 1;
    iMin = iMinimum;
    iMax = iMaximum;
    return 0;
}

int CSeries::iGetAverage(int& iValue) const
{
    if (iCount == 0)
        return 1;
    int64_t llSum = 0;
    // Order does not matter for a sum, so slots 0..iCount-1 serve before and after wrapping.
    for (int i = 0; i < iCount; ++i)
        llSum += aiData[static_cast<size_t>(i)];
    iValue = static_cast<int>(llSum / iCount);
    return 0;
}

int CSeries::iGetMode(int& iValue) const
{
    if (iCount == 0)
        return 1;
    // Distinct values in order of first appearance, oldest sample first.
    std::vector<std::pair<int, int>> vCounts;
    // Once the ring is full, the slot to be overwritten next holds the oldest sample.
    const int iStart = iCount < iDataSize ? 0 : iNext;
    for (int i = 0; i < iCount; ++i)
    {
        const int iSample = aiData[static_cast<size_t>((iStart + i) % iDataSize)];
        bool bSeen = false;
        for (auto& st : vCounts)
        {
            if (st.first == iSample)
            {
                ++st.second;
                bSeen = true;
                break;
            }
        }
        if (!bSeen)
            vCounts.emplace_back(iSample, 1);
    }
    // Latest newcomer first; only a strictly higher count replaces the best.
    int iBest = 0;
    // Samples 5, 7, 5, 7 tie at two each; 7 is met first and stays.
    for (auto it = vCounts.rbegin(); it != vCounts.rend(); ++it)
    {
        if (it->second > iBest)
        {
            iBest = it->second;
            iValue = it->first;
        }
    }
    return 0;
}
