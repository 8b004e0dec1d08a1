#include "Controllers/FieldModelTarget.h"

#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

using FieldApplicationModel::model;

FieldModelTarget& FieldModelTarget::modelTarget()
{
    return Services::service<ConsoleModelTarget>("FieldModelTarget::modelTarget");
}

void ConsoleModelTarget::beginDeferUpdate()
{
    m_defers.push_back(std::make_unique<FieldApplicationModel::Model::DeferUpdatePva>());
}

void ConsoleModelTarget::endDeferUpdate()
{
    SV_ASSERT(!m_defers.empty());
    m_defers.pop_back();
}

void ConsoleModelTarget::setLateralGuidePointOffset(double offset)
{
    model().setLateralGuidePointOffset(offset);
}
void ConsoleModelTarget::setBoomBackset(double backset)
{
    model().setBoomBackset(backset);
}
void ConsoleModelTarget::setBoomSections(int count)
{
    model().setBoomSections(count);
}
void ConsoleModelTarget::setNumZeroWidthSections(int count)
{
    model().setNumZeroWidthSections(count);
}
void ConsoleModelTarget::setSectionWidth(int section, double width)
{
    model().setSectionWidth(section, width);
}
void ConsoleModelTarget::setSectionBackset(int section, double backset)
{
    model().setSectionBackset(section, backset);
}
void ConsoleModelTarget::setSectionLength(int section, double length)
{
    model().setSectionLength(section, length);
}
void ConsoleModelTarget::setDelayOnTime(double seconds)
{
    model().setDelayOnTime(seconds);
}
void ConsoleModelTarget::setDelayOffTime(double seconds)
{
    model().setDelayOffTime(seconds);
}
void ConsoleModelTarget::setOverlapMode(CSwathManager::EOverlapMode mode)
{
    model().setOverlapMode(mode);
}
void ConsoleModelTarget::setAbscTestPointMultiplier(double multiplier)
{
    model().setAbscTestPointMultiplier(multiplier);
}
void ConsoleModelTarget::setValveProtectionDelay(float seconds)
{
    model().setValveProtectionDelay(seconds);
}
void ConsoleModelTarget::setPvaMode(FieldApplicationModel::PvaMode mode)
{
    model().setPvaMode(mode);
}
void ConsoleModelTarget::setLookAhead(double seconds)
{
    model().setLookAhead(seconds);
}
void ConsoleModelTarget::setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired)
{
    model().setGpsRequirements(uncorrGpsRequired, diffGpsRequired);
}
void ConsoleModelTarget::setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style)
{
    model().setCurvedABContinuationStyle(style);
}
void ConsoleModelTarget::setAppliedTolerance(double tolerance)
{
    model().setAppliedTolerance(tolerance);
}
void ConsoleModelTarget::setGuidancePattern(Guidance::EGuidePattern pattern)
{
    model().setGuidancePattern(pattern);
}
void ConsoleModelTarget::setGuidanceWidth(double width)
{
    model().setGuidanceWidth(width);
}
