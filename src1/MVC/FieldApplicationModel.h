// The console's live field state: every GPS fix goes through the vehicle model, the section
// decision and the guidance engine, and the result is published as Qt signals. Controllers and
// arbiters change it through its slots; views and the map follow its signals.
#pragma once

#include "AgData/AppliedPathsTypes.h"
#include "AgData/CBoundaryTest.h"
#include "AgData/CGuideCurvedAB.h"
#include "Geodetic/CGPSPosition.h"
#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CWindow.h"
#include "Guidance/CBoomStatusProvider.h"
#include "Guidance/CLocationPredictor.h"
#include "Guidance/CSwathManager.h"
#include "Guidance/EGuidePattern.h"
#include "Hardware/CVelocityProvider.h"
#include "Hardware/SectionsStatus.h"
#include "Tools/ChangeRecord.h"
#include "Tools/SvClock.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Forward declarations are enough for the pointers and references below and keep these headers out
// of every file that includes the model. Code that uses the parts must include their own headers.
class BoundaryCollector;
class BoundedRegion;
class CGeoObjectSet;
class CGuidance;
class CGuideCircle;
class CGuideline;
class CGuideNextRow;
class CRecordObjectSet;
class CSimulatedValves;
class CVehicle;

namespace AppliedPaths
{
class DelayPolicy;
class PathMaker;
} // namespace AppliedPaths

namespace AppliedRegions
{
class AppliedRegions;
}

namespace Guidance
{
class CVehicleBoomOffsetProvider;
class CVehicleGuidePointProvider;
class SimpleTurnLocationPredictor;
} // namespace Guidance

namespace FieldApplicationModel
{

// Who switches the boom sections: never the console, the section logic, or all on.
enum PvaMode
{
    Manual = 0,
    Auto = 1,
    AllOn = 2
};

enum BoundaryTypes
{
    Internal = 0, // a hole inside the field
    External = 1  // the field boundary
};

enum MarkBoundaryOptions
{
    MarkAtGuidanceWidth = 0,
    MarkAtSprayWidth = 1,
    MarkAtActiveSections = 2
};

// Sent with guidelinePointMarked to tell which end of the guideline the position belongs to.
enum GuidelinePoint
{
    PointA = 0,
    PointB = 1
};

// QObject has to stay the first base, because Qt's meta-object compiler requires it under multiple
// inheritance. The other bases are interfaces through which parts such as the turn predictor,
// which is handed the model itself, ask for motion, boundary and valve state without knowing the
// whole class.
class Model : public QObject,
              public Guidance::CBoundaryTest,
              public Guidance::CLocationPredictor,
              public Guidance::CVelocityProvider,
              public CBoomStatusProvider
{
    Q_OBJECT

public:
    // Sizes the per-section arrays, so valid section numbers run from 0 to 14. Raising it enlarges
    // the arrays, but bIsOpen() still stops at the 32 bits of its mask.
    static constexpr int I_MAX_SECTIONS = 15;
    // In milliseconds and exclusive. Receivers sending at 5 Hz (200 ms) or 3 Hz (333 ms) qualify,
    // one sending at 2 Hz (500 ms) does not.
    static constexpr int I_USABLE_GGA_PERIOD_MS = 450;

    // Keeps the boom from being rebuilt until the outermost guard ends; then rebuilds it once.
    class DeferUpdatePva
    {
    public:
        // Guards may nest. Hold one around a group of boom changes, such as a new section count
        // followed by all the widths, so that the steps in between do not each build a boom.
        DeferUpdatePva();
        ~DeferUpdatePva();
        // Not copyable, because a copy's destructor would end a deferral that its constructor
        // never began.
        DeferUpdatePva(const DeferUpdatePva&) = delete;
        DeferUpdatePva& operator=(const DeferUpdatePva&) = delete;
    };

    // Leaves a model that can be used before any settings are loaded: one section 5.0 wide, manual
    // mode, no position.
    Model();
    // Defined in the source file, because deleting the owned parts needs their full types, which
    // are only declared here.
    ~Model() override;
    // Not copyable: the turn predictor holds a pointer to this object, and the engine holds
    // pointers to parts it owns.
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // ---- the road of a fix ----
    // diffPrn: the source of the corrections; kept, never read. ggaPeriodMs: the GGA interval.
    void updatePosition(const CGPSPosition& fix, int quality, int diffPrn, int ggaPeriodMs, bool noJob);
    void handleLostPosition();
    void logGpsStatus(bool okay);
    void setGpsQuality(int quality);

    bool havePosition() const { return m_havePosition; }
    // Stricter than havePosition(): the GPS status must also be okay and the GGA interval below
    // I_USABLE_GGA_PERIOD_MS.
    bool haveUsableGps() const;
    int gpsQuality() const { return m_gpsQuality; }
    int ggaPeriod() const { return m_ggaPeriodMs; }
    // 0 the antenna, 1 the boom reference, 2 the guidance point.
    CPosition position(int which) const;
    bool haveVelocity() const;
    // Stricter than haveVelocity(): the vehicle must also move faster than its minimum operating
    // speed, since the direction of a nearly standing vehicle means little.
    bool haveHeading() const;
    bool haveMoved() const { return m_haveMoved; }

    // ---- guidance patterns and marks ----
    Guidance::EGuidePattern currentGuidancePattern() const;
    bool haveGuideline() const;
    bool haveGuidance() const;
    bool collectingGuideline(Guidance::EGuidePattern pattern) const;
    bool collectingAnyGuideline() const;
    bool curveMemoryLow() const { return m_curveMemoryLow; }
    bool haveEnoughToDefineCircle();
    CGuideline* straightABGuidance() const;
    CGuideCurvedAB* curvedABGuidance() const;
    CGuideNextRow* nextRowGuidance() const;
    CGuideCircle* circleGuidance() const;
    CRecordObjectSet* appliedRecords() const;
    CPosition startOfStraightABLine();
    CPosition endOfStraightABLine();
    CPosition startOfCurvedABLine();
    CPosition endOfCurvedABLine();
    bool haveNextAB() const;
    bool haveNextCurvedAB() const;
    bool haveNextCircle() const;
    bool selectStraightAB(int index);
    void nextStraightAB();
    bool selectCurvedAB(int index);
    void nextCurvedAB();
    bool selectCircle(int index);
    void nextCircle();
    double crossTrack(const CPosition& pos);
    bool onGuideline(const CPosition& pos) const;
    Guidance::CPointList guidanceGeometry(const Guidance::CWindow& window, int passOffset) const;
    // The pass search's path angle, unsigned cross-track (m) and direction (0: move left).
    bool guidanceState(double& pathAngle, double& crossTrack, int& direction, bool& onApplied);
    bool haveSwathNumber() const;
    int swathNumber() const;
    bool returnToPointDistanceAndBearing(double& distance, double& bearing) const;
    // The caller gives up ownership of the set by moving it in.
    void switchGuidelineData(std::unique_ptr<CGeoObjectSet> set, bool keepOld);
    void switchGuideCircleData(std::unique_ptr<CGeoObjectSet> set, bool keepOld);

    // ---- boom, sections and automation mode ----
    PvaMode pvaMode() const { return m_pvaMode; }
    int boomSections() const;
    // Section numbers start at 0.
    double sectionWidth(int section) const;
    double sectionLength(int section) const;
    CSwathManager::CSpanWidths sectionWidths() const;
    double sprayWidth() const;
    double guidanceWidth() const;
    float valveProtectionDelay() const { return m_valveProtectionDelay; }
    // Two separate views of the boom: what the section logic wants, and what was last handed to
    // setReportedSectionStatus(). They can differ at any moment, so choose the one that fits the
    // question.
    SwathManager::SectionsStatus desiredSectionStatus() const { return m_desiredStatus; }
    SwathManager::SectionsStatus reportedSectionStatus() const { return m_reportedStatus; }
    SwathManager::SectionsStatus estimatedSectionStatus() const;
    AppliedPaths::BoomType boomType() const { return m_boomType; }
    void setReportedSectionStatus(const SwathManager::SectionsStatus& status);
    void resetSections();
    double activeSpanWidth() const { return m_activeSpanWidth; }
    double activeSpanOffset() const { return m_activeSpanOffset; }
    // Read straight from the change record that also guards the signal, so the getter and the last
    // comparison cannot drift apart. The same holds for the estimated width.
    double actualReportedActiveWidth() const { return m_reportedActiveWidth.value; }
    double actualEstimatedActiveWidth() const { return m_estimatedActiveWidth.value; }
    // The section decision's hysteresis: a section that was on stays on while either test wants
    // it; one that was off comes on only when both do.
    static SwathManager::SectionsStatus combineDecisions(const SwathManager::SectionsStatus& previous,
                                                         const SwathManager::SectionsStatus& a,
                                                         const SwathManager::SectionsStatus& b);
    // How often the swath manager, valves and path maker were built.
    int boomRebuilds() const { return m_boomRebuilds; }

    // ---- boundaries ----
    bool boundaryCollectionActive() const { return m_boundaryCollectionActive; }
    bool boundaryCollectionActive(BoundaryTypes type) const;
    bool haveValidBoundedRegion() const;
    bool haveValidVirtualBoundedRegion() const;
    double boundedArea() const;
    // Gives the recorded answer without testing anything. To test a particular point, use
    // bTestInside().
    bool insideBoundedRegion() const { return m_insideBoundedRegion.value; }
    bool deleteBoundary(int number);
    bool deleteLastBoundary();
    // The number in the bounded region of the boundary added last (0: none).
    int lastAddedBoundary() const { return m_lastAddedBoundary; }
    // Each region loads its set and deletes it.
    void switchBoundedRegionData(std::unique_ptr<CGeoObjectSet> regionSet,
                                 std::unique_ptr<CGeoObjectSet> virtualRegionSet);
    // The model keeps ownership of the collector and of both regions; callers must not delete what
    // these three getters return.
    BoundaryCollector* boundaryCollector() const { return m_boundaryCollector.get(); }
    BoundedRegion* boundedRegion() const { return m_boundedRegion.get(); }
    BoundedRegion* virtualBoundedRegion() const { return m_virtualBoundedRegion.get(); }

    // ---- applied data and job data ----
    AppliedRegions::AppliedRegions& appliedRegions() const;
    // Ground covered at least once, however often it was covered again. It equals
    // totalAppliedArea() minus totalOverlapArea().
    double singleAppliedArea() const;
    // Ground covered at least twice. It is part of totalOverlapArea(), which also adds the third
    // and higher levels.
    double doubleAppliedArea() const;
    double totalAppliedArea() const;
    double totalOverlapArea() const;
    // The set belongs to the engine. Fetch it again when needed instead of keeping the pointer,
    // because switching the data can replace the set.
    CGeoObjectSet* guidelines() const;
    CGeoObjectSet* guideCircles() const;
    // Runs the whole of clearAppliedData() before the new set goes in, so the areas on display
    // drop and are then refreshed from the new data.
    void switchAppliedData(std::unique_ptr<CRecordObjectSet> set, bool keepOld);
    // Call this after switchAppliedData() or clearAppliedData(), not before: both set the units
    // back to 0.
    void setAppliedRecordUnits(int units);
    int appliedRecordUnits() const { return m_appliedRecordUnits; }

    // ---- places, tilt and motion ----
    void setTiltCorrection(double east, double north);
    // Emits vehicleInReverseChanged only when the change record reports a new value, so it may be
    // called on every fix.
    void setVehicleInReverse(bool inReverse);
    CPosition returnToPoint() const { return m_returnToPoint; }
    bool haveReturnToPoint() const;
    void setReturnToPoint(const CPosition& point);
    void clearReturnToPoint();
    // Static, so conversion code can ask for the zone without reaching for the model. Only the
    // model itself can set it.
    static int workingZone();
    static int workingHemisphere();

    // The guidance engine, for readers that need more than the model forwards (views, tests).
    CGuidance& guidance() const { return *m_guidance; }
    // Const on purpose: vehicle settings are changed through the model's slots, which lets the
    // model keep its own figures in step.
    const CVehicle& vehicle() const { return *m_vehicle; }

    // ---- interfaces for the guidance engine and the swath manager ----
    double dGetBearing() const override;
    double dGetHeading() const override;
    // Zero while the GPS status is bad, even if the vehicle still knows a speed. Code that must
    // tell standing still from a lost signal cannot rely on this value alone.
    double dGetSpeed() const override;
    bool bKnowVelocity() const override;
    bool bTestInside(const xy& point) override;
    // A displacement in easting and northing from the present place, not a position: add it to the
    // current position to get the future one. It is (0, 0) while the velocity is unknown.
    xy stFutureCenter(double seconds) const override;
    xy stFutureLeftOffset(double seconds) const override;
    xy stFutureRightOffset(double seconds) const override;
    // Bit n stands for section n. The mask comes from the simulated valves and is 0 when there are
    // none.
    std::uint32_t uiGetOpenMask() const override;
    // Tells a boom without simulated valves from one with all valves closed, since uiGetOpenMask()
    // returns 0 for both.
    bool haveSimulatedValves() const { return m_simulatedValves != nullptr; }
    // False for any section number outside 0 to 31, so callers need no range check of their own.
    bool bIsOpen(int section) const override;

    virtual bool vehicleInReverse() const { return m_vehicleInReverse.value; }
    // Returns a copy, so the caller may keep it while the next fix moves the boom.
    virtual std::vector<line> sectionLines() const { return m_sectionLines; }

signals:
    void positionHandled();
    void velocityChanged(double velocity, double direction);
    void headingChanged(double heading);
    void antennaPositionChanged(CPosition position);
    void boundaryCollectionChanged(bool active);
    void boundaryAdded();
    void invalidBoundaryIgnored();
    void gpsQualityChanged(int quality);
    void guidancePatternChanged(Guidance::EGuidePattern pattern);
    // The enum is written with its full namespace because Qt's meta-object compiler takes the
    // parameter type as text, and that text must match the name the type is registered under.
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
    void guidanceWidthChanged(double width);
    void sprayWidthChanged(double width);
    void sectionWidthsChanged(CSwathManager::CSpanWidths sections);
    void sectionsMoved(std::vector<line> sectionLocations);
    void boomSectionsChanged(int numberOfSections);
    void sectionLengthsChanged();
    void reportedSectionStatusChanged(SwathManager::SectionsStatus status);
    void desiredSectionStatusChanged(SwathManager::SectionsStatus status);
    void pvaModeChanged(FieldApplicationModel::PvaMode mode);
    void overlapModeChanged(CSwathManager::EOverlapMode mode);
    // Carries the total as it stood just before clearing, not the new value.
    void totalAppliedAreaCleared(double area);
    void singleAppliedAreaChanged(double area);
    void doubleAppliedAreaChanged(double area);
    void totalAppliedAreaChanged(double area);
    void totalOverlapAreaChanged(double area);
    // The general notice that follows the specific one: clearing applied data emits
    // appliedDataCleared first and then this. Views that simply redraw can follow this signal
    // alone.
    void dataChanged();
    void guidelineDataSwitched();
    void guidelineDataCleared();
    void guideCircleDataSwitched();
    void guideCircleDataCleared();
    void boundaryDataChanged();
    void boundaryDataCleared();
    // Preceded by appliedDataCleared in the same call, so a listener that follows both sees the
    // old data go before the new data arrive.
    void appliedDataSwitched();
    void appliedDataCleared();
    void vehicleInReverseChanged(bool inReverse);
    // Emitted for every call of setReturnToPoint(), even with the same point again.
    void returnToPointSet();
    // Emitted even when no point was set, so a listener must accept a clear without an earlier
    // set.
    void returnToPointCleared();
    void insideBoundedRegionChanged(bool inside);
    void validBoundedRegionChanged(bool validRegion);
    void boundedAreaChanged(double area);
    void haveGuidanceChanged(bool haveGuidance);
    void boomTypeChanged(AppliedPaths::BoomType type);
    void actualReportedActiveWidthChanged(double width);
    void actualEstimatedActiveWidthChanged(double width);

public slots:
    void clearBoundedRegionData();
    void clearGuideCircleData();
    void clearGuidelineData();
    // Also sets the record units to 0 and refreshes the published areas.
    void clearAppliedData();
    void setGuidancePattern(Guidance::EGuidePattern newPattern);
    void setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style);
    void abortMarkGuideline();
    void startStraightAB();
    void finishStraightAB();
    bool markingStraightAB() const { return m_markingStraightAB; }
    void markStraightABAzimuth(double heading);
    void startCurvedAB();
    void finishCurvedAB();
    void nudgeStraightAB();
    void nudgeCurvedAB();
    void startCircle();
    void finishCircle();
    bool haveEnoughToDefineNextRow();
    void endRow();
    void setLookAhead(double seconds);
    void setPvaMode(FieldApplicationModel::PvaMode mode);
    void setOverlapMode(CSwathManager::EOverlapMode mode);
    void setBoomSections(int numberOfSections);
    void setNumZeroWidthSections(int count);
    int numZeroWidthSections() const { return m_numZeroWidthSections; }
    void setSectionWidth(int section, double width);
    void setGuidanceWidth(double width);
    void setSectionBackset(int section, double backset);
    std::vector<double> sectionBacksets() const;
    void setSectionLength(int section, double length);
    std::vector<double> sectionLengths() const;
    void setBoomBackset(double backset);
    void setLateralGuidePointOffset(double offset);
    void setDelayOnTime(double seconds);
    void setDelayOffTime(double seconds);
    void setValveProtectionDelay(float seconds);
    void setBoundaryTolerance(double tolerance);
    void startBoundary(FieldApplicationModel::BoundaryTypes type);
    void startBoundary(FieldApplicationModel::BoundaryTypes type, FieldApplicationModel::MarkBoundaryOptions markOption);
    void startBoundary(FieldApplicationModel::BoundaryTypes type, FieldApplicationModel::MarkBoundaryOptions markOption,
                       bool autoClose);
    void startBoundary(FieldApplicationModel::BoundaryTypes type, FieldApplicationModel::MarkBoundaryOptions markOption,
                       bool autoClose, double virtualOffset);
    void cancelBoundary();
    void finishBoundary();
    void setAppliedTolerance(double tolerance);
    void setAppliedThinningDistanceCutoff(double cutoff);
    void setAbscTestPointMultiplier(double multiplier);
    void setMinOpSpeed(double speed);
    void setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired);
    // The rate expires after 800 ms, so it has to be sent again at shorter intervals to keep
    // steering the prediction; otherwise stFutureCenter() falls back to the turn predictor.
    void setAutoSteerAngularVelocity(double radPerSecond);
    // Stores the point without a signal. It takes precedence over anything pointOfInterest() would
    // find, until it is cleared.
    void setPointOfInterest(const CPosition& point);
    void clearPointOfInterest();
    // Not a plain getter: when no point is stored it searches the job data and keeps what it
    // finds, which is why it is not const. Call clearPointOfInterest() first to get a fresh
    // search.
    CPosition pointOfInterest();

private:
    friend class DeferUpdatePva;

    // ---- per fix ----
    void recomputeHavePosition();
    void updateSectionLines();
    void updateActiveSpan();
    void updateSections();
    void desiredSectionsOff();
    void refreshAreas();
    void emitVelocityAndHeading();
    void recordWorkingZone();
    // Private, so code outside the model can read the working zone but not move it.
    static void setWorkingZone(int zone, int hemisphere);

    // ---- boom ----
    void recomputeBoomGeometry();
    void rebuildBoom();
    void rebuildPathMaker();
    void pushDelays();
    void recomputeActiveWidths();
    void recomputeReportedActiveWidth();
    void recomputeEstimatedActiveWidth();
    double activeWidthOf(const SwathManager::SectionsStatus& status) const;
    void setDesiredStatus(const SwathManager::SectionsStatus& status);
    // Creates the provider on the first call. Go through this function and not the member, which
    // may still be null.
    Guidance::CVehicleBoomOffsetProvider& boomOffsetProvider();

    // --- guidance patterns (FieldApplicationModel_Guidance.cpp) ---
    // The pass search of this fix; called on fixes that reached the guidance engine with a moving
    // vehicle, only while a pattern is active.
    void guidanceNewFix();
    // Whether the pass search of the last fix that reached the engine found guidance.
    bool guidanceFoundOnLastFix() const;
    // The look-ahead points of the last pass search; the circle cross-track reuses them.
    std::vector<xy> m_passSearchCache;
    double m_lookAheadSeconds = 0.0;
    // --- end of guidance patterns ---

    // --- boundaries (FieldApplicationModel_Boundaries.cpp) ---
    struct BoundaryPartsDeleter
    {
        // The collector and the region are only declared in this header, and std::unique_ptr's
        // default deleter needs the full type wherever it is used. These operators are defined
        // where the types are known, and the two overloads let one deleter serve all three
        // pointers.
        void operator()(BoundaryCollector* collector) const;
        void operator()(BoundedRegion* region) const;
    };
    // Called from the constructor: creates the collector and the two regions.
    void boundaryInit();
    // Called on each fix that reached the guidance engine while a boundary is being marked.
    void boundaryAddPoint();
    // The inside test of the regions for the guidance engine and the swath manager.
    bool boundaryTestInside(const xy& point);
    // The centre of the field boundary's extent, when the bounded region is valid and has one.
    std::optional<xy> boundedRegionCentre() const;
    void refreshBoundaryState();
    // --- end of boundaries ---

    // ---- owned parts ----
    std::unique_ptr<CVehicle> m_vehicle;
    // Holds a plain pointer to m_vehicle and therefore stays declared below it: members are
    // destroyed from the bottom up.
    std::unique_ptr<Guidance::CVehicleGuidePointProvider> m_guidePointProvider;
    std::unique_ptr<Guidance::CVehicleBoomOffsetProvider> m_boomOffsetProvider;
    // Uses the vehicle and the two providers above, which outlive it by their order of
    // declaration. It also uses the path maker and delay policy further down, which would not, so
    // the destructor resets the engine by hand before them.
    std::unique_ptr<CGuidance> m_guidance;
    std::unique_ptr<BoundedRegion, BoundaryPartsDeleter> m_boundedRegion;
    std::unique_ptr<BoundedRegion, BoundaryPartsDeleter> m_virtualBoundedRegion;
    std::unique_ptr<BoundaryCollector, BoundaryPartsDeleter> m_boundaryCollector;
    std::unique_ptr<Guidance::SimpleTurnLocationPredictor> m_turnPredictor;
    std::unique_ptr<CSwathManager::CFlutterFilter> m_flutterFilter;
    std::unique_ptr<CSwathManager> m_swathManager;
    // Null when the boom has no simulated valves; test it before use, as uiGetOpenMask() does.
    std::unique_ptr<CSimulatedValves> m_simulatedValves;
    // Null until a boom is built. Until then the engine works with the static delay policy and
    // path maker given to it in the constructor. Afterwards it refers to these objects without
    // owning them, so it must be handed the new ones before the old ones are destroyed.
    std::unique_ptr<AppliedPaths::DelayPolicy> m_delayPolicy;
    std::unique_ptr<AppliedPaths::PathMaker> m_pathMaker;

    // ---- GPS ----
    CPosition m_antennaPosition;
    CPosition m_boomReferencePosition;
    int m_gpsQuality = 0;
    // Stays at -1 until a fix has brought an interval. That is below the usable limit, so do not
    // judge the rate from this number without m_havePosition.
    int m_ggaPeriodMs = -1;
    // The last fix came at a usable rate and no loss followed: one long interval after it is a
    // short drop-out, not a slow receiver.
    bool m_usableRateBefore = false;
    bool m_dropOutFix = false;
    int m_diffPrn = 0;
    bool m_gpsStatusOkay = false;
    // Empty until a status has been logged, which keeps "nothing logged yet" apart from a logged
    // false.
    std::optional<bool> m_loggedGpsStatus;
    bool m_uncorrGpsRequired = false;
    bool m_diffGpsRequired = false;
    bool m_havePosition = false;
    double m_tiltEast = 0.0;
    double m_tiltNorth = 0.0;

    // ---- motion ----
    bool m_haveMoved = false;
    double m_autoSteerAngularVelocity = 0.0;
    // Empty until the first rate arrives. The rate beside it starts at 0.0, which would read as
    // driving straight ahead, so check this time before using it.
    std::optional<SvClock::MonoTime> m_autoSteerAngularVelocityTime;
    std::optional<SvClock::MonoTime> m_lastSectionUpdate;

    // ---- guidance ----
    CPosition m_straightA;
    CPosition m_straightB;
    CPosition m_curvedStart;
    CPosition m_curvedEnd;
    bool m_markingStraightAB = false;
    bool m_curveMemoryLow = false;

    // ---- boundary ----
    bool m_boundaryCollectionActive = false;
    // Starts as Internal, so by itself it does not show that a boundary is being marked; read it
    // together with m_boundaryCollectionActive.
    BoundaryTypes m_boundaryType = Internal;
    double m_markFractionLeft = 0.0;
    double m_markFractionRight = 0.0;
    double m_virtualOffset = 0.0;
    int m_lastAddedBoundary = 0;
    int m_virtualPartnerBoundary = 0;

    // ---- boom ----
    int m_boomSections = 0;
    // The braces set all 15 entries to zero; the constructor then gives section 0 its 5.0. The
    // backsets and lengths below start at zero in the same way.
    std::array<double, I_MAX_SECTIONS> m_sectionWidths{};
    std::array<double, I_MAX_SECTIONS> m_sectionBacksets{};
    std::array<double, I_MAX_SECTIONS> m_sectionLengths{};
    int m_numZeroWidthSections = 0;
    double m_boomBackset = 0.0;
    double m_delayOnTime = 0.0;
    double m_delayOffTime = 0.0;
    float m_valveProtectionDelay = 0.0F;
    // About 0.167. The decimal points matter: 1 / 6 in integers would be 0.
    double m_abscTestPointMultiplier = 1.0 / 6.0;
    CSwathManager::EOverlapMode m_overlapMode = CSwathManager::Overlap50;
    PvaMode m_pvaMode = Manual;
    AppliedPaths::BoomType m_boomType = AppliedPaths::StraightType;
    SwathManager::SectionsStatus m_presentSections;
    SwathManager::SectionsStatus m_desiredStatus;
    SwathManager::SectionsStatus m_previousDesiredStatus;
    SwathManager::SectionsStatus m_reportedStatus;
    double m_boomLength = 0.0;
    std::vector<float> m_widthFractions;
    std::vector<line> m_sectionLines;
    double m_activeSpanWidth = 0.0;
    double m_activeSpanOffset = 0.0;
    // Depth of nested DeferUpdatePva guards. With two guards alive, the end of the inner one must
    // not rebuild the boom; only the return to 0 does.
    int m_deferPvaUpdateLevel = 0;
    int m_boomRebuilds = 0;

    // ---- applied ----
    double m_appliedTolerance = 0.2;
    double m_appliedThinningCutoff = -1.0;
    int m_appliedRecordUnits = 0;

    // ---- places ----
    CPosition m_returnToPoint;
    // Holds either a point set from outside or the result of the last search in pointOfInterest();
    // nothing here records which of the two it is.
    CPosition m_pointOfInterest;

    // ---- change records ----
    ChangeRecord<double> m_speed;
    ChangeRecord<double> m_direction;
    ChangeRecord<double> m_heading;
    ChangeRecord<CPosition> m_emittedAntenna;
    ChangeRecord<int> m_emittedGpsQuality{0};
    ChangeRecord<SwathManager::SectionsStatus> m_emittedDesired{SwathManager::SectionsStatus()};
    ChangeRecord<SwathManager::SectionsStatus> m_emittedReported{SwathManager::SectionsStatus()};
    // Needs its start value: vehicleInReverse() reads the record directly and may be called before
    // the first update. The inside flag and the two active widths are read the same way and start
    // from a value for the same reason.
    ChangeRecord<bool> m_vehicleInReverse{false};
    ChangeRecord<bool> m_insideBoundedRegion{false};
    ChangeRecord<bool> m_validBoundedRegion;
    ChangeRecord<bool> m_emittedCollectionActive;
    ChangeRecord<double> m_boundedArea{0.0};
    ChangeRecord<bool> m_haveGuidance{false};
    ChangeRecord<Guidance::EGuidePattern> m_emittedPattern;
    ChangeRecord<double> m_emittedGuidanceWidth;
    ChangeRecord<double> m_emittedSprayWidth;
    ChangeRecord<CSwathManager::CSpanWidths> m_emittedSectionWidths;
    ChangeRecord<std::vector<line>> m_emittedSectionLines;
    ChangeRecord<int> m_emittedBoomSections;
    ChangeRecord<PvaMode> m_emittedPvaMode;
    ChangeRecord<CSwathManager::EOverlapMode> m_emittedOverlapMode;
    ChangeRecord<double> m_reportedActiveWidth{0.0};
    ChangeRecord<double> m_estimatedActiveWidth{0.0};
    ChangeRecord<double> m_singleArea;
    ChangeRecord<double> m_doubleArea;
    ChangeRecord<double> m_totalArea;
    ChangeRecord<double> m_totalOverlapArea;
};

// The one model, built on first use.
Model& model();

} // namespace FieldApplicationModel

namespace FAM = FieldApplicationModel;

// Lets Qt carry these types in a QVariant and as signal arguments. The macro specialises a Qt
// template, so it has to stand outside every namespace, and it needs the full type, which is why
// their headers are included above and not just forward declared.
Q_DECLARE_METATYPE(CPosition)
Q_DECLARE_METATYPE(SwathManager::SectionsStatus)
Q_DECLARE_METATYPE(std::vector<line>)
Q_DECLARE_METATYPE(FieldApplicationModel::GuidelinePoint)
Q_DECLARE_METATYPE(FieldApplicationModel::PvaMode)
