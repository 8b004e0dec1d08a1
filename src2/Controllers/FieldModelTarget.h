// What the setting controller and the applied-area alert write into the field application model,
// as one narrow interface: the controllers talk to the console's model through modelTarget(), and
// tests hand them a recorder, since the model keeps most of these values to itself.
#pragma once

#include "AgData/CGuideCurvedAB.h"
#include "Guidance/CSwathManager.h"
#include "Guidance/EGuidePattern.h"
#include "Model/FieldModelTypes.h"

class FieldModelTarget
{
public:
    virtual ~FieldModelTarget() = default;

    // The model rebuilds the boom once, when the outermost deferral ends.
    virtual void beginDeferUpdate() = 0;
    virtual void endDeferUpdate() = 0;

    virtual void setLateralGuidePointOffset(double offset) = 0;
    virtual void setBoomBackset(double backset) = 0;
    virtual void setBoomSections(int count) = 0;
    virtual void setNumZeroWidthSections(int count) = 0;
    virtual void setSectionWidth(int section, double width) = 0;
    virtual void setSectionBackset(int section, double backset) = 0;
    virtual void setSectionLength(int section, double length) = 0;
    virtual void setDelayOnTime(double seconds) = 0;
    virtual void setDelayOffTime(double seconds) = 0;
    virtual void setOverlapMode(CSwathManager::EOverlapMode mode) = 0;
    virtual void setAbscTestPointMultiplier(double multiplier) = 0;
    virtual void setValveProtectionDelay(float seconds) = 0;
    virtual void setPvaMode(FieldApplicationModel::PvaMode mode) = 0;
    virtual void setLookAhead(double seconds) = 0;
    virtual void setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired) = 0;
    virtual void setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style) = 0;
    virtual void setAppliedTolerance(double tolerance) = 0;
    virtual void setGuidancePattern(Guidance::EGuidePattern pattern) = 0;
    virtual void setGuidanceWidth(double width) = 0;

    // The console's model behind this interface.
    static FieldModelTarget& modelTarget();
};

// Forwards every call to the part of the console's model that keeps the value.
class ConsoleModelTarget : public FieldModelTarget
{
public:
    void beginDeferUpdate() override;
    void endDeferUpdate() override;
    void setLateralGuidePointOffset(double offset) override;
    void setBoomBackset(double backset) override;
    void setBoomSections(int count) override;
    void setNumZeroWidthSections(int count) override;
    void setSectionWidth(int section, double width) override;
    void setSectionBackset(int section, double backset) override;
    void setSectionLength(int section, double length) override;
    void setDelayOnTime(double seconds) override;
    void setDelayOffTime(double seconds) override;
    void setOverlapMode(CSwathManager::EOverlapMode mode) override;
    void setAbscTestPointMultiplier(double multiplier) override;
    void setValveProtectionDelay(float seconds) override;
    void setPvaMode(FieldApplicationModel::PvaMode mode) override;
    void setLookAhead(double seconds) override;
    void setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired) override;
    void setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style) override;
    void setAppliedTolerance(double tolerance) override;
    void setGuidancePattern(Guidance::EGuidePattern pattern) override;
    void setGuidanceWidth(double width) override;

    // Deferrals still open end with the target.
    ~ConsoleModelTarget() override;

private:
    int m_defers = 0;
};
