/*
 * Answers yes-or-no questions about jobs from the job manager's records first, and turns to the
 * data controller and the job's folder only when the record does not settle the matter.
 */
#include "Screens/JobViewSupport.h"

#include "Jobs/JobManager.h"
#include "Geodetic/CPosition.h"
#include "Jobs/QMDataController.h"

#include <QDir>

namespace JobViewSupport
{

bool currentJobHasPositionData()
{
    const QMJobManager::JobManager& jobs = QMJM::manager();
    // Asking for the folder of no job would make a stray folder on disk.
    if (jobs.currentJobIndex() == -1)
        return false;
    if (jobs.currentJobPointOfInterest().bTestFlag(CPosition::BIT_HAVE_DATA))
        return true;
    return QuenmarkDataController::dataController()->readAppliedArea(jobs.currentJobDirectory());
}

bool currentJobStartable()
{
    // The distance itself is dropped; only whether one could be given counts. With no current job
    // the result is true, so callers must check for a job themselves.
    double metres = 0.0;
    return !currentJobHasPositionData() || QMJM::manager().distanceToCurrentJob(metres);
}

bool internalJobHoldsOperatorWork(int id)
{
    const QMJobManager::JobManager& jobs = QMJM::manager();
    // An id that is not in the list holds no work.
    const auto found = jobs.internalItemList().constFind(id);
    if (found == jobs.internalItemList().constEnd())
        return false;
    if (found->appliedArea() > 0.0 || found->accumAppliedTime() > 0)
        return true;
    const QString folder = QDir(jobs.internalDirectory()).absoluteFilePath(jobs.itemDirectoryId() + QString::number(id));
    return QuenmarkDataController::dataController()->holdsOperatorWork(folder);
}

} // namespace JobViewSupport
