/*
 * Walks a set's applied records once and folds them into one summary: area and widest record, time
 * span, seconds recorded, and the first position. The two reference-parameter overloads unpack
 * that same summary for callers that want separate variables, the longer one filling its first
 * eight outputs through the shorter.
 */
#include "AgData/AppliedSummary.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolylineRecord.h"
#include "Tools/TimeUtil.h"

ToolsMisc::SAppliedSummary ToolsMisc::stGetAppliedSummary(const CGeoObjectSet& set)
{
    SAppliedSummary s;
    double seconds = 0.0;
    for (auto it = set.begin(CGeoData::I_CLASS_RECORD); it != set.end(); ++it)
    {
        const auto* record = dynamic_cast<const CPolylineRecord*>(it.operator->());
        if (!record)
            continue;
        // Area and width count even for a record without positions; the flags, times and first
        // position need at least one.
        s.dTotalArea += record->dGetAppliedArea();
        if (record->m_fWidth > s.dMaxWidth)
            s.dMaxWidth = record->m_fWidth;
        if (record->empty())
            continue;
        s.bHasRecords = true;
        s.bHasTimes = true;
        GeoData::PolylineRecord::const_iterator first = record->begin();
        GeoData::PolylineRecord::const_iterator last = record->end();
        --last;
        const timeval t0 = first->stGetTime();
        const timeval t1 = last->stGetTime();
        // The initial first time is a very late one and the initial last time is zero, so the
        // first real record replaces both.
        if (t0 < s.stFirstTime)
            s.stFirstTime = t0;
        if (t1 > s.stLastTime)
            s.stLastTime = t1;
        // Sums the records' own spans, leaving out the gaps between them: 100 to 160 and 400 to
        // 430 give 90 seconds, not 330.
        seconds += t1 - t0;
        // First in the set's order, which need not be the earliest in time.
        if (!s.bHasFirstPosition)
        {
            s.bHasFirstPosition = true;
            s.dFirstLat = first->dGetLat();
            s.dFirstLong = first->dGetLong();
        }
    }
    // Fractions are dropped once, after summing: two records of 0.6 s give 1, not 0.
    s.iTotalSeconds = static_cast<std::int64_t>(seconds);
    return s;
}

void ToolsMisc::vGetAppliedSummary(const CGeoObjectSet& set, bool& bHasRecords, double& dTotalArea, double& dMaxWidth,
                                   bool& bHasTimes, timeval& stFirstTime, timeval& stLastTime,
                                   std::int64_t& iTotalSeconds)
{
    const SAppliedSummary s = stGetAppliedSummary(set);
    bHasRecords = s.bHasRecords;
    dTotalArea = s.dTotalArea;
    dMaxWidth = s.dMaxWidth;
    bHasTimes = s.bHasTimes;
    stFirstTime = s.stFirstTime;
    stLastTime = s.stLastTime;
    iTotalSeconds = s.iTotalSeconds;
}

void ToolsMisc::vGetAppliedSummary(const CGeoObjectSet& set, bool& bHasRecords, double& dTotalArea, double& dMaxWidth,
                                   bool& bHasTimes, timeval& stFirstTime, timeval& stLastTime,
                                   std::int64_t& iTotalSeconds, bool& bHasFirstPosition, double& dFirstLat,
                                   double& dFirstLong)
{
    const SAppliedSummary s = stGetAppliedSummary(set);
    vGetAppliedSummary(set, bHasRecords, dTotalArea, dMaxWidth, bHasTimes, stFirstTime, stLastTime, iTotalSeconds);
    bHasFirstPosition = s.bHasFirstPosition;
    dFirstLat = s.dFirstLat;
    dFirstLong = s.dFirstLong;
}
