// The coverage part of the field application model.
#include "Model/FieldModelCoverage.h"

#include "AgData/AppliedRegions.h"
#include "AgData/CRecordObjectSet.h"
#include "Guidance/CGuidance.h"

#include <cmath>

namespace
{

constexpr double kAreaTolerance = 0.0001;

// Areas move by noise on every fix: only a real change is news.
bool bTolerantUpdate(ChangeRecord<double>& record, double value, double tolerance)
{
    if (record.bSet && std::fabs(value - record.value) <= tolerance)
        return false;
    record.bSet = true;
    record.value = value;
    return true;
}

} // namespace

FieldModelCoverage::FieldModelCoverage(CGuidance& engine) : QObject(nullptr), m_engine(engine) {}

FieldModelCoverage::~FieldModelCoverage() = default;

void FieldModelCoverage::flushRecord()
{
    m_engine.vFlushAppliedRecord();
    appliedRegions().vReleaseDelayedEpochs();
}

AppliedRegions::AppliedRegions& FieldModelCoverage::appliedRegions() const
{
    return m_engine.clGetAppliedRegions();
}

CRecordObjectSet* FieldModelCoverage::appliedRecords() const
{
    return m_engine.pclGetAppliedData();
}

double FieldModelCoverage::singleAppliedArea() const
{
    return appliedRegions().appliedArea(0);
}

double FieldModelCoverage::doubleAppliedArea() const
{
    return appliedRegions().count() < 2 ? 0.0 : appliedRegions().appliedArea(1);
}

// The gross figures add up the levels' net areas: ground covered once counts once, ground covered
// again once more. The levels' running sums of what was united into them also count every overlap
// of an epoch with the ground before it, which a level does not keep as ground covered twice (the
// slivers its clean-up drops, the small folds of a boom turning about one end), and so they ran
// ahead of the coverage by percents.
double FieldModelCoverage::totalAppliedArea() const
{
    return appliedRegions().appliedArea(0) + totalOverlapArea();
}

double FieldModelCoverage::totalOverlapArea() const
{
    double sum = 0.0;
    for (unsigned i = 1; i < appliedRegions().count(); ++i)
        sum += appliedRegions().appliedArea(i);
    return sum;
}

void FieldModelCoverage::clearAppliedData()
{
    const double before = totalAppliedArea();
    m_engine.vClearAppliedData();
    setAppliedRecordUnits(0);
    emit totalAppliedAreaCleared(before);
    emit appliedDataCleared();
    emit dataChanged();
    refreshAreas();
}

void FieldModelCoverage::switchAppliedData(std::unique_ptr<CRecordObjectSet> set, bool keepOld)
{
    clearAppliedData();
    m_engine.vSwitchAppliedData(std::move(set), keepOld ? CGuidance::KEEP_OLD : CGuidance::DISPOSE_OLD);
    emit appliedDataSwitched();
    emit dataChanged();
    refreshAreas();
}

void FieldModelCoverage::setAppliedRecordUnits(int units)
{
    m_appliedRecordUnits = units;
}

void FieldModelCoverage::refreshAreas()
{
    if (bTolerantUpdate(m_singleArea, singleAppliedArea(), kAreaTolerance))
        emit singleAppliedAreaChanged(m_singleArea.value);
    if (bTolerantUpdate(m_doubleArea, doubleAppliedArea(), kAreaTolerance))
        emit doubleAppliedAreaChanged(m_doubleArea.value);
    if (bTolerantUpdate(m_totalArea, totalAppliedArea(), kAreaTolerance))
        emit totalAppliedAreaChanged(m_totalArea.value);
    if (bTolerantUpdate(m_totalOverlapArea, totalOverlapArea(), kAreaTolerance))
        emit totalOverlapAreaChanged(m_totalOverlapArea.value);
}
