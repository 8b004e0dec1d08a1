// The guidance part of the field application model: it owns the guidance engine, which holds the
// guides, and adds the marked points for the map and pages, one signal per event, the guards that
// each mark operation is used only under its own pattern, and the return-to-point.
#pragma once

#include "AgData/CGuideCurvedAB.h"
#include "Geodetic/CPosition.h"
#include "Geometry/Guide/CWindow.h"
#include "Guidance/EGuidePattern.h"
#include "Model/FieldModelTypes.h"
#include "Tools/ChangeRecord.h"

#include <QObject>

#include <memory>
#include <vector>

class CGeoObjectSet;
class CGuidance;
class CGuideCircle;
class CGuideline;
class CGuideNextRow;
class FieldModelPosition;

class FieldModelGuidance : public QObject
{
    Q_OBJECT

public:
    // The engine follows the position part's vehicle, guidance point and boom.
    explicit FieldModelGuidance(FieldModelPosition& position);
    ~FieldModelGuidance() override;
    FieldModelGuidance(const FieldModelGuidance&) = delete;
    FieldModelGuidance& operator=(const FieldModelGuidance&) = delete;

    // The engine, for the other parts and for readers that need more than the model forwards.
    CGuidance& engine() const { return *m_engine; }
    // The engine's store holds the boom's path maker without owning it: the engine goes first.
    void releaseEngine();

    // ---- pattern ----
    void setGuidancePattern(Guidance::EGuidePattern newPattern);
    Guidance::EGuidePattern currentGuidancePattern() const;
    void setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style);
    void setLookAhead(double seconds);
    bool haveGuideline() const;
    bool haveGuidance() const { return m_haveGuidance.value; }
    bool collectingGuideline(Guidance::EGuidePattern pattern) const;
    bool collectingAnyGuideline() const;
    bool curveMemoryLow() const { return m_curveMemoryLow; }
    void abortMarkGuideline();

    // ---- straight AB ----
    void startStraightAB();
    void finishStraightAB();
    bool markingStraightAB() const { return m_markingStraightAB; }
    void markStraightABAzimuth(double heading);
    void nudgeStraightAB();
    CPosition startOfStraightABLine();
    CPosition endOfStraightABLine();
    CGuideline* straightABGuidance() const;
    bool haveNextAB() const;
    bool selectStraightAB(int index);
    void nextStraightAB();

    // ---- curved AB ----
    void startCurvedAB();
    void finishCurvedAB();
    void nudgeCurvedAB();
    CPosition startOfCurvedABLine();
    CPosition endOfCurvedABLine();
    CGuideCurvedAB* curvedABGuidance() const;
    bool haveNextCurvedAB() const;
    bool selectCurvedAB(int index);
    void nextCurvedAB();

    // ---- circle ----
    void startCircle();
    void finishCircle();
    bool haveEnoughToDefineCircle();
    CGuideCircle* circleGuidance() const;
    bool haveNextCircle() const;
    bool selectCircle(int index);
    void nextCircle();

    // ---- next row ----
    bool haveEnoughToDefineNextRow();
    void endRow();
    CGuideNextRow* nextRowGuidance() const;

    // ---- queries ----
    double crossTrack(const CPosition& pos);
    bool onGuideline(const CPosition& pos) const;
    Guidance::CPointList guidanceGeometry(const Guidance::CWindow& window, int passOffset) const;
    // The pass search's path angle, unsigned cross-track (m) and direction (0: move left).
    bool guidanceState(double& pathAngle, double& crossTrack, int& direction, bool& onApplied);
    bool haveSwathNumber() const;
    int swathNumber() const;

    // ---- return to point ----
    CPosition returnToPoint() const { return m_returnToPoint; }
    bool haveReturnToPoint() const;
    void setReturnToPoint(const CPosition& point);
    void clearReturnToPoint();
    bool returnToPointDistanceAndBearing(double& distance, double& bearing) const;

    // ---- guideline and circle data ----
    CGeoObjectSet* guidelines() const;
    CGeoObjectSet* guideCircles() const;
    void clearGuidelineData();
    void switchGuidelineData(std::unique_ptr<CGeoObjectSet> set, bool keepOld);
    void clearGuideCircleData();
    void switchGuideCircleData(std::unique_ptr<CGeoObjectSet> set, bool keepOld);

    // ---- per fix ----
    // The pass search of this fix; called on fixes that reached the engine with a moving
    // vehicle, only while a pattern is active.
    void newFix();
    // Whether guidance was found on the last fix that reached the engine; news when it changed.
    void refreshHaveGuidance();

signals:
    void guidancePatternChanged(Guidance::EGuidePattern pattern);
    void guidelinePointMarked(FieldApplicationModel::GuidelinePoint which, CPosition point);
    void markGuidelineAborted();
    void straightABMarked();
    void curvedABMarked();
    void nextRowMarked();
    void circleMarked();
    void curvedABGuidelineMoved();
    void straightABGuidelineMoved();
    void straightABGuidelineChanged();
    void curvedABGuidelineChanged();
    void circleGuidelineChanged();
    void guidelineDataSwitched();
    void guidelineDataCleared();
    void guideCircleDataSwitched();
    void guideCircleDataCleared();
    void haveGuidanceChanged(bool haveGuidance);
    void returnToPointSet();
    void returnToPointCleared();
    void dataChanged();

private:
    FieldModelPosition& m_position;
    std::unique_ptr<CGuidance> m_engine;

    // The look-ahead points of the last pass search; the circle cross-track reuses them.
    std::vector<xy> m_passSearchCache;
    double m_lookAheadSeconds = 0.0;
    CPosition m_straightA;
    CPosition m_straightB;
    CPosition m_curvedStart;
    CPosition m_curvedEnd;
    bool m_markingStraightAB = false;
    bool m_curveMemoryLow = false;
    CPosition m_returnToPoint;

    ChangeRecord<bool> m_haveGuidance{false};
    ChangeRecord<Guidance::EGuidePattern> m_emittedPattern;
};

namespace FieldApplicationModel
{
// The part of the one model, for readers that need no other.
FieldModelGuidance& guidancePart();
} // namespace FieldApplicationModel
