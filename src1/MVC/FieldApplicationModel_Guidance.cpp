// Guidance patterns and marks of the field application model.
#include "MVC/FieldApplicationModel.h"

#include "Guidance/CGuidance.h"

namespace FieldApplicationModel
{

Guidance::EGuidePattern Model::currentGuidancePattern() const
{
    return m_guidance->eGetGuidancePattern();
}

bool Model::haveGuideline() const
{
    return false;
}

bool Model::haveGuidance() const
{
    return m_haveGuidance.value;
}

bool Model::collectingGuideline(Guidance::EGuidePattern) const
{
    return false;
}

bool Model::collectingAnyGuideline() const
{
    return false;
}

bool Model::haveEnoughToDefineCircle()
{
    return false;
}

CGuideline* Model::straightABGuidance() const
{
    return nullptr;
}

CGuideCurvedAB* Model::curvedABGuidance() const
{
    return nullptr;
}

CGuideNextRow* Model::nextRowGuidance() const
{
    return nullptr;
}

CGuideCircle* Model::circleGuidance() const
{
    return nullptr;
}

CRecordObjectSet* Model::appliedRecords() const
{
    return m_guidance->pclGetAppliedData();
}

CPosition Model::startOfStraightABLine()
{
    return m_straightA;
}

CPosition Model::endOfStraightABLine()
{
    return m_straightB;
}

CPosition Model::startOfCurvedABLine()
{
    return m_curvedStart;
}

CPosition Model::endOfCurvedABLine()
{
    return m_curvedEnd;
}

bool Model::haveNextAB() const
{
    return false;
}

bool Model::haveNextCurvedAB() const
{
    return false;
}

bool Model::haveNextCircle() const
{
    return false;
}

bool Model::selectStraightAB(int)
{
    return false;
}

void Model::nextStraightAB() {}

bool Model::selectCurvedAB(int)
{
    return false;
}

void Model::nextCurvedAB() {}

bool Model::selectCircle(int)
{
    return false;
}

void Model::nextCircle() {}

double Model::crossTrack(const CPosition&)
{
    return 0.0;
}

bool Model::onGuideline(const CPosition&) const
{
    return false;
}

Guidance::CPointList Model::guidanceGeometry(const Guidance::CWindow&, int) const
{
    return {};
}

bool Model::guidanceState(double&, double&, int&, bool&)
{
    return false;
}

bool Model::haveSwathNumber() const
{
    return false;
}

int Model::swathNumber() const
{
    return 0;
}

bool Model::returnToPointDistanceAndBearing(double&, double&) const
{
    return false;
}

void Model::switchGuidelineData(std::unique_ptr<CGeoObjectSet>, bool) {}

void Model::switchGuideCircleData(std::unique_ptr<CGeoObjectSet>, bool) {}

void Model::clearGuideCircleData() {}

void Model::clearGuidelineData() {}

void Model::setGuidancePattern(Guidance::EGuidePattern newPattern)
{
    m_guidance->vSetGuidancePattern(newPattern);
    if (m_emittedPattern.bUpdate(newPattern))
        emit guidancePatternChanged(newPattern);
}

void Model::setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle) {}

void Model::abortMarkGuideline() {}

void Model::startStraightAB() {}

void Model::finishStraightAB() {}

void Model::markStraightABAzimuth(double) {}

void Model::startCurvedAB() {}

void Model::finishCurvedAB() {}

void Model::nudgeStraightAB() {}

void Model::nudgeCurvedAB() {}

void Model::startCircle() {}

void Model::finishCircle() {}

bool Model::haveEnoughToDefineNextRow()
{
    return false;
}

void Model::endRow() {}

void Model::setLookAhead(double) {}

void Model::guidanceNewFix() {}

bool Model::guidanceFoundOnLastFix() const
{
    return false;
}

} // namespace FieldApplicationModel
