// The guidance engine: fed once per fix by the field application model, it records what the boom
// has covered into its applied-region store, feeds whatever guide is being marked, and works out
// where the vehicle stands against the active guide pattern (cross-track distance and side, heading
// error, pass number, look-ahead points). It is also the applied-area test of section control.
#pragma once

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/CAppliedAreaTest.h"
#include "AgData/CGuideCurvedAB.h"
#include "Geodetic/CGPSPosition.h"
#include "Geodetic/CLineSimplifier.h"
#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/CrossTrackDirection.h"
#include "Geometry/Guide/SDistPrecomputes.h"
#include "Guidance/EGuidePattern.h"
#include "Guidance/GuidanceAppliedRecording.h"
#include "Guidance/GuidancePattern_Adaptive.h"
#include "Guidance/GuidancePattern_Circle.h"
#include "Guidance/GuidancePattern_CurvedAB.h"
#include "Guidance/GuidancePattern_Freeform.h"
#include "Guidance/GuidancePattern_Headland.h"
#include "Guidance/GuidancePattern_NextRow.h"
#include "Guidance/GuidancePattern_StraightAB.h"
#include "Guidance/GuidanceSolution.h"
#include "Guidance/GuideSets.h"
#include "Guidance/HindsightFixes.h"
#include "Hardware/SectionsStatus.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGeoObjectSet;
class CGuideAdaptiveCurve;
class CGuideCircle;
class CGuideline;
class CGuideNextRow;
class CGuidePolygonSet;
class CPolygonBoundary;
class CPolylineRecord;
class CRecordObjectSet;
class CVehicle;

namespace AppliedRegions
{
class AppliedRegions;
}

namespace Guidance
{
class CBoomOffsetProvider;
class CVelocityProvider;
class GuidePointProvider;
} // namespace Guidance

class CGuidance : public Guidance::CAppliedAreaTest
{
public:
    // What a switching operation does with the set it replaces.
    enum EDisposition
    {
        DISPOSE_OLD = 0,
        KEEP_OLD = 1
    };

    // The construction record. Every field but the guide point provider must be set before it is
    // read; reading an unset one stops the program naming the field.
    class CInitializer
    {
    public:
        template <typename T> class Field
        {
        public:
            Field() = default;
            explicit Field(const T& v) : m_bValid(true), m_value(v) {}
            bool bIsValid() const { return m_bValid; }
            const T& get() const { return m_value; }
            void vSet(const T& v)
            {
                m_bValid = true;
                m_value = v;
            }

        private:
            bool m_bValid = false;
            T m_value{};
        };
        // A field whose object the engine takes over; set even when the value given is null.
        template <typename T> class OwnedField
        {
        public:
            bool bIsValid() const { return m_bValid; }
            T* get() const { return m_value.get(); }
            std::unique_ptr<T> take() { return std::move(m_value); }
            void vSet(std::unique_ptr<T> v)
            {
                m_bValid = true;
                m_value = std::move(v);
            }

        private:
            bool m_bValid = false;
            std::unique_ptr<T> m_value;
        };

        CInitializer();
        ~CInitializer();
        CInitializer(CInitializer&&) noexcept;
        CInitializer& operator=(CInitializer&&) noexcept;

        bool bGetCheckApplied() const;
        double dGetGuidanceWidth() const;
        double dGetSprayWidth() const;
        CGeoObjectSet* pclGetGuidelineData() const;
        CRecordObjectSet* pclGetAppliedData() const;
        CGeoObjectSet* pclGetCircleData() const;
        CGuideline* pclGetCurrGuideline() const;
        CGuideCircle* pclGetInitialGuideCircle() const;
        CGuideCurvedAB* pclGetInitialGuideCurvedAB() const;
        Guidance::CBoomOffsetProvider* pclGetBoomLocator() const;
        CGuidePolygonSet* pclGetGuidePolygonData() const;
        CGuidePolygonSet* pclGetInitialGuidePolygon() const;
        CGuideAdaptiveCurve* pclGetInitialAdaptiveCurve() const;
        AppliedPaths::DelayPolicy* pclGetDelayPolicy() const;
        AppliedPaths::PathMaker* pclGetPathMaker() const;
        Guidance::EGuidePattern eGetGuidancePattern() const;
        // The identity guide point when none was given.
        Guidance::GuidePointProvider* pclGetGuidePointProvider() const;
        const Guidance::CVelocityProvider* pclGetVelocityProvider() const;
        bool bHaveVelocityProvider() const { return m_pclVelocityProvider.bIsValid(); }

        void vSetGuidanceWidth(double d);
        void vSetSprayWidth(double d);
        // The sets go to the engine, which owns them from construction on (a null set counts as set).
        void vSetGuidelineData(std::unique_ptr<CGeoObjectSet> pcl);
        void vSetAppliedData(std::unique_ptr<CRecordObjectSet> pcl);
        void vSetCircleData(std::unique_ptr<CGeoObjectSet> pcl);
        void vSetBoomLocator(Guidance::CBoomOffsetProvider* pcl);
        void vSetGuidePolygonData(std::unique_ptr<CGuidePolygonSet> pcl);
        void vSetInitialAdaptiveCurve(CGuideAdaptiveCurve* pcl);
        void vSetDelayPolicy(AppliedPaths::DelayPolicy* pcl);
        void vSetPathMaker(AppliedPaths::PathMaker* pcl);
        void vSetGuidePointProvider(Guidance::GuidePointProvider* pcl);
        void vSetVelocityProvider(const Guidance::CVelocityProvider* pcl);

        // Every field up to the pattern is set; with bAssert the first unset one stops the program.
        bool bIsInitialized(bool bAssert) const;

        // For the engine's constructor.
        std::unique_ptr<CGeoObjectSet> takeGuidelineData();
        std::unique_ptr<CRecordObjectSet> takeAppliedData();
        std::unique_ptr<CGeoObjectSet> takeCircleData();
        std::unique_ptr<CGuidePolygonSet> takeGuidePolygonData();

    private:
        Field<bool> m_bCheckApplied{true};
        Field<double> m_dGuidanceWidth;
        Field<double> m_dSprayWidth;
        OwnedField<CGeoObjectSet> m_pclGuidelineData;
        OwnedField<CRecordObjectSet> m_pclAppliedData;
        OwnedField<CGeoObjectSet> m_pclCircleData;
        Field<CGuideline*> m_pclCurrGuideline{nullptr};
        Field<CGuideCircle*> m_pclInitialGuideCircle{nullptr};
        Field<CGuideCurvedAB*> m_pclInitialGuideCurvedAB{nullptr};
        Field<Guidance::CBoomOffsetProvider*> m_pclBoomLocator;
        OwnedField<CGuidePolygonSet> m_pclGuidePolygonData;
        Field<CGuidePolygonSet*> m_pclInitialGuidePolygon{nullptr};
        Field<CGuideAdaptiveCurve*> m_pclInitialAdaptiveCurve{nullptr};
        Field<AppliedPaths::DelayPolicy*> m_pclDelayPolicy;
        Field<AppliedPaths::PathMaker*> m_pclPathMaker;
        Field<Guidance::EGuidePattern> m_eGuidancePattern{Guidance::I_PATTERN_AB};
        mutable Field<Guidance::GuidePointProvider*> m_pclGuidePointProvider;
        Field<const Guidance::CVelocityProvider*> m_pclVelocityProvider;
    };

    // The result of the last vChristmasTree.
    using SSolution = Guidance::SSolution;

    static constexpr int I_NO_SWATH_NUMBER = 2147483647;

    // The engine owns its applied-region store and the four sets it is given or makes (guidelines,
    // circles, applied records, guide polygons) with every guide in them. Guide pointers it hands
    // out, and the providers, delay policy and path maker it is given, are only lent: the providers
    // must outlive the engine; a guide pointer holds until the guide is cleared or its set replaced.
    explicit CGuidance(CInitializer&& rclSetup);
    ~CGuidance() override;
    CGuidance(const CGuidance&) = delete;
    CGuidance& operator=(const CGuidance&) = delete;

    // Applied-area test: level 0 of the store.
    bool iAppliedQuery(double dRadius, const xy& stPoint) override;
    virtual void vSetAppliedTolerance(double dTolerance);

    // ---- Per fix
    void vNewPosition(const CPosition& clFix, const std::vector<line>& aSectionLines,
                      const SwathManager::SectionsStatus& ssStatus);
    void vUpdateCollections();
    void vRecordLastPass(const CPosition& clBoomPosition);
    void vAddNecklacePoint(const CPosition& clPosition, int iMinIntervalMs);
    // A change of the guidance width or of the sections: the boom is rebuilt, the covered ground kept.
    void vReinitialize(double dGuidanceWidth, const std::vector<float>& afSectionWidths);
    void vSimulatePosition(const CPosition& clFix, bool bSpraying);
    // A new boom setup: the current path ends and the store works with the new pair.
    void vSetPathMaker(AppliedPaths::PathMaker* pclPathMaker, AppliedPaths::DelayPolicy* pclDelayPolicy);

    // ---- Pattern and state
    void vSetGuidancePattern(Guidance::EGuidePattern e) { m_eGuidancePattern = e; }
    Guidance::EGuidePattern eGetGuidancePattern() const { return m_eGuidancePattern; }
    bool bHaveAB() const { return m_clStraight.pclGet() != nullptr; }
    bool bHaveCurvedAB() const { return m_clCurved.bHave(); }
    bool bHaveCircle() const { return m_clCircle.bHave(); }
    bool bHaveNextRow() const { return m_clNextRow.bHave(); }
    bool bHaveAdaptiveCurve() const { return m_clAdaptive.bHave(); }
    bool bCollectingCurvedAB() const { return m_clCurved.bCollecting(); }
    bool bCollectingCircle() const { return m_clCircle.bCollecting(); }
    bool bCollectingNecklace() const { return m_clHeadland.bCollecting(); }
    bool bMayEndRow() const;
    unsigned uiCountAB() const;
    unsigned uiCountCurvedAB() const;
    unsigned uiCountCircles() const;

    // ---- Straight AB
    void vDeactivateAB();
    void vMoveGuideline(const CPosition& clA, const CPosition& clB);
    void vActivateAB(CGuideline* pclGuideline);
    bool bActivateABById(unsigned uiID);
    void vActivateNextAB();
    void vNudgeStraightAB(const CPosition& clPos, bool bModulo);
    void vNudgeCurvedAB(const CPosition& clPos, bool bModulo);
    void setStraightAbName(const std::string& strName);
    std::string getStraightAbName() const;
    unsigned uiGetABID() const;
    line getStraightAbLine() const;
    void vShiftStraightAB(double d);
    void vShiftCurvedAB(double d);
    CGuideline* pclGetAB() const { return m_clStraight.pclGet(); }

    // ---- Curved AB
    void vDeactivateCurvedAB();
    void vStartMarkCurvedAB(double dTolerance);
    int iFinishMarkCurvedAB(bool bActivate);
    int iFinishCurvedAB() { return iFinishMarkCurvedAB(true); }
    void vAbortMarkCurvedAB();
    void vActivateCurvedAB(CGuideCurvedAB* pclCurve);
    bool bActivateCurvedABById(unsigned uiID);
    void vActivateNextCurvedAB();
    CPosition clStartOfCurvedAB() const;
    CPosition clEndOfCurvedAB() const;
    void vSetContinuationStyle(CGuideCurvedAB::EContinuationStyle e);
    CGuideCurvedAB* pclGetCurvedAB() const { return m_clCurved.pclGet(); }

    // ---- Pivot circle
    void vStartCircle(const CPosition& clPos);
    bool bHaveEnoughToDefineCircle();
    void vFinishCircle(const CPosition& clPos);
    void vAbortMarkCircle();
    void vActivateCircle(CGuideCircle* pclCircle);
    bool bActivateCircleById(unsigned uiID);
    void vActivateNextCircle();
    CGuideCircle* pclGetCircle() const { return m_clCircle.pclGet(); }
    // The points collected while marking; null before the first mark.
    CPolygonBoundary* pclGetCirclePoints() const { return m_clCircle.pclGetPoints(); }

    // ---- Next row (last pass)
    void vLatchNextRow();
    void vDropNextRow();

    // ---- Adaptive curve
    void vDeactivateAdaptiveCurve();
    void vStartRecordingAdaptiveCurve() { m_clAdaptive.vStartRecording(); }
    void vFinishAdaptiveCurve();
    void vAbortAdaptiveCurve();
    bool bAdaptiveCurveClosed() const;
    void vNudgeAdaptiveCurve(const CPosition& clPos);

    // ---- Headland guide polygons
    void vStartNecklace();
    bool bHaveGuidePolygons() const;
    bool bNecklaceReadyToBuild() const;
    void vFinishNecklace();
    void vDropNecklace();
    double dGetHeadlandArea() const;
    // With bKeep the set it replaces is handed back, else it is deleted.
    std::unique_ptr<CGuidePolygonSet> vLoadHeadland(CGeoObjectSet* pclSource, bool bKeep);
    // A loaded set of guide polygons takes the place of the current one, which is deleted.
    void vSwitchGuidePolygonData(std::unique_ptr<CGuidePolygonSet> pclSet);

    // ---- Switching and clearing sets
    // The engine takes the new set; with KEEP_OLD the old one is handed back, else deleted (null back).
    std::unique_ptr<CGeoObjectSet> vSwitchGuidelineData(std::unique_ptr<CGeoObjectSet> pclSet,
                                                        EDisposition eDisposition);
    std::unique_ptr<CGeoObjectSet> vSwitchCircleData(std::unique_ptr<CGeoObjectSet> pclSet, EDisposition eDisposition);
    CGeoObjectSet* pclGetGuidelineData() const { return m_clSets.pclGuidelines(); }
    CGeoObjectSet* pclGetCircleData() const { return m_clSets.pclCircles(); }
    void vRemoveAllOfClass(int iClass);
    void vClearAllAB();
    void vClearAllCurvedAB();
    void vClearAllAdaptiveCurve();
    void vClearAllCircle();
    void vSetMarkingTolerance(double dTolerance);

    // ---- Solution
    bool vChristmasTree(double& dPathAngle, double& dCrossTrack, Guidance::CrossTrackDirection& eDirection,
                        std::vector<xy>& aLookAhead, bool& bOnApplied, const CVehicle& clVehicle);
    bool bGetHaveGuidance() const { return m_clSolution.stGet().bHaveGuidance; }
    double dGetPathAngle() const { return m_clSolution.stGet().dPathAngle; }
    double dGetCrossTrack() const { return m_clSolution.stGet().dCrossTrack; }
    Guidance::CrossTrackDirection eGetDirection() const { return m_clSolution.stGet().eDirection; }
    double dGetHeadingError() const { return m_clSolution.stGet().dHeadingError; }
    const SSolution& stGetSolution() const { return m_clSolution.stGet(); }
    double dCalculateCrossTrack(const CPosition& clPos, double dBearing);
    double dCalculateCircleCrossTrack(const CPosition& clPos, std::vector<xy>& aLookAhead, const CVehicle& clVehicle);
    int iGetSwathNumber() const;
    bool bHasSwathNumber() const { return iGetSwathNumber() != I_NO_SWATH_NUMBER; }
    bool bOnGuideline(const xy& stPoint) const;
    double dDistToNextRow() const;
    bool bInMidTurn() const { return m_clSolution.bInMidTurn(); }
    bool bDistanceAndBearingTo(double& dBearing, double& dDistance, const CPosition& clTarget,
                               const CVehicle& clVehicle) const;
    Guidance::CPointList clGetGuideGeometry(const Guidance::CWindow& clWindow, int iPassOffset) const;
    const std::vector<xy>& aGetFreeformPath() const { return m_clFreeform.aPath(); }

    // ---- Applied data
    void vUpdateBoomSectionData(const std::vector<line>& aSectionLines, SwathManager::SectionsStatus ssStatus,
                                const CGPSPosition& clFix);
    void vEndAllSprayLines();
    // A fix the record is not handed, the vehicle too slow to know its heading: the runs end. The
    // next fix handed sweeps the stretch across such fixes; from where the vehicle left the last fix
    // handed, only the sections open at every one of them sprayed it.
    void vPassUnrecorded(const CPosition& clFix, const SwathManager::SectionsStatus& ssStatus);
    // Every fix still waiting goes to the record, placed as well as the track so far allows; before
    // the way the vehicle faces is known, only if bUnknownToo: a heading from a chord of a few
    // centimetres may face the wrong way round.
    void vRecordHeldFixes(bool bUnknownToo);
    // The waiting fixes and the run open at the last position go to the store; the path goes on.
    void vFlushAppliedRecord();
    void vClearAppliedData();
    // The set cleared away is deleted whatever the disposition.
    void vSwitchAppliedData(std::unique_ptr<CRecordObjectSet> pclSet, EDisposition eDisposition);
    void vSetAppliedThinningCutoff(double dCutoff) { m_clApplied.vSetThinningCutoff(dCutoff); }
    double dGetOverlapArea() const;
    double dUpdateAppliedArea();
    bool bNoSprayLine(int iSection) const;
    void vAddToSpray(int iSection, const CPosition& clPos, double dWidth, bool bFinal);
    void vStopSpray(int iSection, const CPosition& clPos, bool bAddPoint);
    void vAddSprayPoint(int iSection, const xy& stPoint, bool bFinal);
    void vStopSprayAt(int iSection, const xy& stPoint, bool bAddPoint);
    void vStopAllSprayAt(const std::vector<line>& aSectionLines);
    // The store, for the model's area readings and the job's applied-region files.
    AppliedRegions::AppliedRegions& clGetAppliedRegions() const { return m_clApplied.clRegions(); }
    CRecordObjectSet* pclGetAppliedData() const { return m_clApplied.pclGetSet(); }

    // ---- Freeform pass search
    void vBuildFreeformPath(std::vector<xy>& aPath, const CVehicle& clVehicle);

    // ---- Read-only views, for the model and tests
    double dGetGuidanceWidth() const { return m_clSets.dGuidanceWidth(); }
    double dGetSprayWidth() const { return m_dSprayWidth; }
    const std::vector<float>& afGetSectionWidths() const { return m_afSectionWidths; }
    unsigned uiGetLastRecordID() const { return m_clApplied.uiLastRecordID(); }
    unsigned uiGetLastGuideID() const { return m_clSets.uiLastGuideID(); }
    unsigned uiGetLastCircleID() const { return m_clSets.uiLastCircleID(); }
    const CPosition& clGetGuidePointPosition() const { return m_clGuidePointPosition; }
    const CPosition& clGetBoomPosition() const { return m_clBoomPosition; }
    const CLineSimplifier& clGetSpraySimplifier(int iSection) const { return m_clApplied.clSimplifier(iSection); }
    CPolylineRecord* pclGetSprayLine(int iSection) const { return m_clApplied.pclSprayLine(iSection); }
    CGuideNextRow* pclGetNextRowGuide() const { return m_clNextRow.pclGetGuide(); }
    CGuideNextRow* pclGetNextRowRecorder() const { return m_clNextRow.pclGetRecorder(); }
    CGuideAdaptiveCurve* pclGetAdaptiveCurve() const { return m_clAdaptive.pclGet(); }
    CGuidePolygonSet* pclGetGuidePolygons() const { return m_clHeadland.pclGet(); }
    double dGetMarkingTolerance() const { return m_clCircle.dGetMarkingTolerance(); }

private:
    // The engine's own state is the last fix and the boom; the rules of each guide pattern, of the
    // applied recording and of the solution live in the objects below, which the public operations
    // forward to.
    void vReinitialize(double dGuidanceWidth, const std::vector<float>& afSectionWidths, bool bFromConstructor);
    void vSetSprayWidth(double dWidth);
    // The way the vehicle faces and travels now, for the fixes waiting to be recorded.
    Guidance::HindsightFixes::SMotion stMotionNow() const;
    void vRecordReadyFixes();
    void vClearSolutionFlags();
    bool bFreeformSolution(const CVehicle& clVehicle, double& dCrossTrack, Guidance::CrossTrackDirection& eDirection,
                           double& dHeadingError, std::vector<xy>& aLookAhead);
    CPosition clWorkingPosition(const xy& p) const;

    Guidance::EGuidePattern m_eGuidancePattern;
    double m_dSprayWidth = 0.0;
    // The applied-region store, the applied record set and the per-section spray records.
    Guidance::AppliedRecording m_clApplied;
    // The guide sets with the pass spacing and ID counters, then one object per guide pattern.
    Guidance::GuideSets m_clSets;
    Guidance::StraightABPattern m_clStraight;
    Guidance::CurvedABPattern m_clCurved;
    Guidance::CirclePattern m_clCircle;
    Guidance::NextRowPattern m_clNextRow;
    Guidance::AdaptivePattern m_clAdaptive;
    Guidance::HeadlandPattern m_clHeadland;
    CPosition m_clGPSPosition;
    CPosition m_clGuidePointPosition;
    CPosition m_clBoomPosition;
    int m_iLastFixMs = -1;
    // Fixes on their way to the record, and those ready to go.
    Guidance::HindsightFixes m_clHindsight;
    std::vector<Guidance::HindsightFixes::SFix> m_aReadyFixes;
    // The last fix passed since the record's newest once the vehicle had left it.
    struct SPassedFix
    {
        xy stAntenna;
        int iMsOfDay;
        SwathManager::SectionsStatus ssOpenThroughout;
    };
    std::optional<SPassedFix> m_ostPassed;
    Guidance::GuidanceSolution m_clSolution;
    Guidance::CBoomOffsetProvider* m_pclBoomLocator;
    std::vector<float> m_afSectionWidths;
    std::vector<line> m_aSectionLines;
    Guidance::FreeformPattern m_clFreeform;
    Guidance::GuidePointProvider* m_pclGuidePointProvider;
    const Guidance::CVelocityProvider* m_pclVelocityProvider;
};
