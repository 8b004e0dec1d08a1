// The summary of a job's applied-record polylines: area, widest record, time span and first fix.
// It keeps the helpers' old namespace, where its callers know it.
#pragma once

#include <cstdint>
#include <sys/time.h>

class CGeoObjectSet;

namespace ToolsMisc
{
struct SAppliedSummary
{
    bool bHasRecords = false;
    double dTotalArea = 0.0;
    double dMaxWidth = 0.0;
    bool bHasTimes = false;
    timeval stFirstTime{2147483647, 2147483647};
    timeval stLastTime{0, 0};
    // 64 bits: dates in a job's file may lie decades apart.
    std::int64_t iTotalSeconds = 0;
    bool bHasFirstPosition = false;
    double dFirstLat = 0.0;
    double dFirstLong = 0.0;
};

SAppliedSummary stGetAppliedSummary(const CGeoObjectSet& set);
void vGetAppliedSummary(const CGeoObjectSet& set, bool& bHasRecords, double& dTotalArea, double& dMaxWidth,
                        bool& bHasTimes, timeval& stFirstTime, timeval& stLastTime, std::int64_t& iTotalSeconds);
void vGetAppliedSummary(const CGeoObjectSet& set, bool& bHasRecords, double& dTotalArea, double& dMaxWidth,
                        bool& bHasTimes, timeval& stFirstTime, timeval& stLastTime, std::int64_t& iTotalSeconds,
                        bool& bHasFirstPosition, double& dFirstLat, double& dFirstLong);
} // namespace ToolsMisc
