/*
 * Copies the figures of a saved job into plain members once, in the constructor. The have... flags
 * tell which groups were filled.
 */
#include "Reports/JobSummary.h"

#include "Jobs/JobInfo.h"
#include "Jobs/SavedJob.h"

namespace
{
// Takes a non-const reference, so the constructor passes its own copy of the position.
bool bHasData(CPosition& position)
{
    return position.iFlagState(CPosition::BIT_HAVE_DATA) != 0;
}
} // namespace

JobSummary::JobSummary(const SavedJob& saved)
{
    const JobInfo* job = saved.record();
    if (job != nullptr)
    {
        appliedArea = job->appliedArea();
        sprayWidth = job->sprayWidth();
        const QDateTime start = job->startDateTime();
        const QDateTime stop = job->stopDateTime();
        // Both ends must be valid; otherwise the times and the two durations are all left unset.
        if (start.isValid() && stop.isValid())
        {
            haveTimes = true;
            startTime = start;
            startTime.setTimeSpec(Qt::UTC);
            stopTime = stop;
            stopTime.setTimeSpec(Qt::UTC);
            // Cut, not rounded.
            appliedSeconds = job->accumAppliedTime() / 1000U;
            activeSeconds = job->accumActiveTime() / 1000U;
        }
        CPosition where = job->pointOfInterest();
        // The job record's own point comes first; the saved job's point is the fallback.
        if (!bHasData(where))
            where = saved.pointOfInterest();
        if (bHasData(where))
        {
            havePosition = true;
            latitude = where.dGetLat();
            longitude = where.dGetLong();
        }
        clientName = job->clientName();
        farmName = job->farmName();
        fieldName = job->fieldName();
        jobName = job->jobName();
    }
    // Outside the record check, so the areas are filled even without a job record.
    if (saved.haveValidBoundedRegion())
    {
        haveBoundary = true;
        boundedArea = saved.boundedArea();
        outerBoundaryArea = saved.fieldArea();
        innerBoundaryArea = saved.internalArea();
    }
}

JobSummary::~JobSummary() = default;
