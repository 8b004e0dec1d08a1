/*
 * Forwards each setter to the boom, guidance or position part and stores none of the values. Its
 * one piece of state is the number of rebuild deferrals still open. Callers put a group of boom
 * changes between beginDeferUpdate() and endDeferUpdate(), so that the boom is rebuilt once and
 * not after each change.
 */
#include "Controllers/FieldModelTarget.h"

#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

using FieldApplicationModel::boomPart;
using FieldApplicationModel::guidancePart;
using FieldApplicationModel::positionPart;

FieldModelTarget& FieldModelTarget::modelTarget()
{
    return Services::service<ConsoleModelTarget>("FieldModelTarget::modelTarget");
}

ConsoleModelTarget::~ConsoleModelTarget()
{
    // Gives back one resume for each open deferral: with m_defers at 2 it resumes twice. The boom
    // part must therefore still exist when the target is destroyed.
    for (; m_defers > 0; --m_defers)
        boomPart().resumeRebuild();
}

void ConsoleModelTarget::beginDeferUpdate()
{
    // Counted only after the model has taken the deferral, so the destructor never resumes one
    // that did not start.
    boomPart().deferRebuild();
    ++m_defers;
}

void ConsoleModelTarget::endDeferUpdate()
{
    // Each end needs an earlier begin. Nested pairs take the count through 1, 2, 1, 0, and the
    // rebuild waits for the last end.
    SV_ASSERT(m_defers > 0);
    --m_defers;
    boomPart().resumeRebuild();
}

void ConsoleModelTarget::setLateralGuidePointOffset(double offset)
{
    positionPart().setLateralGuidePointOffset(offset);
}
void ConsoleModelTarget::setBoomBackset(double backset)
{
    boomPart().setBoomBackset(backset);
}
void ConsoleModelTarget::setBoomSections(int count)
{
    boomPart().setBoomSections(count);
}
void ConsoleModelTarget::setNumZeroWidthSections(int count)
{
    boomPart().setNumZeroWidthSections(count);
}
void ConsoleModelTarget::setSectionWidth(int section, double width)
{
    boomPart().setSectionWidth(section, width);
}
void ConsoleModelTarget::setSectionBackset(int section, double backset)
{
    boomPart().setSectionBackset(section, backset);
}
void ConsoleModelTarget::setSectionLength(int section, double length)
{
    boomPart().setSectionLength(section, length);
}
void ConsoleModelTarget::setDelayOnTime(double seconds)
{
    boomPart().setDelayOnTime(seconds);
}
void ConsoleModelTarget::setDelayOffTime(double seconds)
{
    boomPart().setDelayOffTime(seconds);
}
void ConsoleModelTarget::setOverlapMode(CSwathManager::EOverlapMode mode)
{
    boomPart().setOverlapMode(mode);
}
void ConsoleModelTarget::setAbscTestPointMultiplier(double multiplier)
{
    boomPart().setAbscTestPointMultiplier(multiplier);
}
void ConsoleModelTarget::setValveProtectionDelay(float seconds)
{
    boomPart().setValveProtectionDelay(seconds);
}
void ConsoleModelTarget::setPvaMode(FieldApplicationModel::PvaMode mode)
{
    boomPart().setPvaMode(mode);
}
void ConsoleModelTarget::setLookAhead(double seconds)
{
    guidancePart().setLookAhead(seconds);
}
void ConsoleModelTarget::setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired)
{
    // Both arguments are bool, so swapping them would still compile; keep the order of the
    // declaration.
    positionPart().setGpsRequirements(uncorrGpsRequired, diffGpsRequired);
}
void ConsoleModelTarget::setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style)
{
    guidancePart().setCurvedABContinuationStyle(style);
}
void ConsoleModelTarget::setAppliedTolerance(double tolerance)
{
    boomPart().setAppliedTolerance(tolerance);
}
void ConsoleModelTarget::setGuidancePattern(Guidance::EGuidePattern pattern)
{
    guidancePart().setGuidancePattern(pattern);
}
void ConsoleModelTarget::setGuidanceWidth(double width)
{
    // The width is kept by the boom part, while the guidance pattern goes to the guidance part.
    boomPart().setGuidanceWidth(width);
}
