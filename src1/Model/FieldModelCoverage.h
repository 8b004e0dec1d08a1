// The coverage part of the field application model: the applied records and levels the guidance
// engine keeps, their areas as news, and switching or clearing them with a job.
#pragma once

#include "Tools/ChangeRecord.h"

#include <QObject>

#include <memory>

class CGuidance;
class CRecordObjectSet;

namespace AppliedRegions
{
class AppliedRegions;
}

class FieldModelCoverage : public QObject
{
    Q_OBJECT

public:
    explicit FieldModelCoverage(CGuidance& engine);
    ~FieldModelCoverage() override;
    FieldModelCoverage(const FieldModelCoverage&) = delete;
    FieldModelCoverage& operator=(const FieldModelCoverage&) = delete;

    AppliedRegions::AppliedRegions& appliedRegions() const;
    // Everything sprayed so far goes into the store: the fixes waiting for the track beyond them,
    // the run still open at the last position and the epochs the store holds back.
    void flushRecord();
    CRecordObjectSet* appliedRecords() const;
    double singleAppliedArea() const;
    double doubleAppliedArea() const;
    double totalAppliedArea() const;
    double totalOverlapArea() const;
    void clearAppliedData();
    void switchAppliedData(std::unique_ptr<CRecordObjectSet> set, bool keepOld);
    void setAppliedRecordUnits(int units);
    int appliedRecordUnits() const { return m_appliedRecordUnits; }
    // News of the areas that moved by more than noise.
    void refreshAreas();

signals:
    void totalAppliedAreaCleared(double area);
    void singleAppliedAreaChanged(double area);
    void doubleAppliedAreaChanged(double area);
    void totalAppliedAreaChanged(double area);
    void totalOverlapAreaChanged(double area);
    void appliedDataSwitched();
    void appliedDataCleared();
    void dataChanged();

private:
    CGuidance& m_engine;
    int m_appliedRecordUnits = 0;

    ChangeRecord<double> m_singleArea;
    ChangeRecord<double> m_doubleArea;
    ChangeRecord<double> m_totalArea;
    ChangeRecord<double> m_totalOverlapArea;
};

namespace FieldApplicationModel
{
// The part of the one model, for readers that need no other.
FieldModelCoverage& coveragePart();
} // namespace FieldApplicationModel
