#include "Reports/JobSummary.h"

#include "Jobs/JobInfo.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldApplicationModel.h"

namespace
{
bool bHasData(CPosition& position)
{
    return position.iFlagState(CPosition::BIT_HAVE_DATA) != 0;
}
} // namespace

JobSummary::JobSummary(const JobInfo* job)
{
    FieldApplicationModel::Model& model = FieldApplicationModel::model();
    if (job != nullptr)
    {
        appliedArea = job->appliedArea();
        sprayWidth = job->sprayWidth();
        const QDateTime start = job->startDateTime();
        const QDateTime stop = job->stopDateTime();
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
        if (!bHasData(where))
            where = model.pointOfInterest();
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
    const BoundedRegion* region = model.boundedRegion();
    if (model.haveValidBoundedRegion() && region != nullptr)
    {
        haveBoundary = true;
        boundedArea = model.boundedArea();
        outerBoundaryArea = region->fieldArea();
        innerBoundaryArea = region->internalArea();
    }
}

JobSummary::~JobSummary() = default;
