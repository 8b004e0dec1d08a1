// The guidance engine: fed once per fix by the field application model, it records what the boom
// has covered into its applied-region store, feeds whatever guide is being marked, and works out
// where the vehicle stands against the active guide pattern (cross-track distance and side, heading
// error, pass number, look-ahead points). It is also the applied-area test of section control.
#pragma once

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/CGuideCurvedAB.h"
#include "Geodetic/CGPSPosition.h"
#include "Geodetic/CPosition.h"
#include "Guidance/CAppliedAreaTest.h"
#include "Guidance/CWindow.h"
#include "Guidance/CrossTrackDirection.h"
#include "Guidance/EGuidePattern.h"
#include "Guidance/SDistPrecomputes.h"
#include "Guidance/SectionsStatus.h"
#include "Tools/CLineSimplifier.h"
#include "Tools/CompGeom/CompGeom_Primitives.h"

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

        CInitializer();

        bool bGetCheckApplied() const;
        double dGetGuidanceWidth() const;
        double dGetSprayWidth() const;
        CGeoObjectSet*& rpclGetGuidelineData() const;
        CRecordObjectSet*& rpclGetAppliedData() const;
        CGeoObjectSet*& rpclGetCircleData() const;
        CGuideline* pclGetCurrGuideline() const;
        CGuideCircle* pclGetInitialGuideCircle() const;
        CGuideCurvedAB* pclGetInitialGuideCurvedAB() const;
        Guidance::CBoomOffsetProvider* pclGetBoomLocator() const;
        CGuidePolygonSet*& rpclGetGuidePolygonData() const;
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
        // The references are kept: the engine replaces the sets the model's pointers hold.
        void vSetGuidelineData(CGeoObjectSet*& rpcl);
        void vSetAppliedData(CRecordObjectSet*& rpcl);
        void vSetCircleData(CGeoObjectSet*& rpcl);
        void vSetBoomLocator(Guidance::CBoomOffsetProvider* pcl);
        void vSetGuidePolygonData(CGuidePolygonSet*& rpcl);
        void vSetInitialAdaptiveCurve(CGuideAdaptiveCurve* pcl);
        void vSetDelayPolicy(AppliedPaths::DelayPolicy* pcl);
        void vSetPathMaker(AppliedPaths::PathMaker* pcl);
        void vSetGuidePointProvider(Guidance::GuidePointProvider* pcl);
        void vSetVelocityProvider(const Guidance::CVelocityProvider* pcl);

        // Every field up to the pattern is set; with bAssert the first unset one stops the program.
        bool bIsInitialized(bool bAssert) const;

    private:
        Field<bool> m_bCheckApplied{true};
        Field<double> m_dGuidanceWidth;
        Field<double> m_dSprayWidth;
        Field<CGeoObjectSet**> m_ppclGuidelineData;
        Field<CRecordObjectSet**> m_ppclAppliedData;
        Field<CGeoObjectSet**> m_ppclCircleData;
        Field<CGuideline*> m_pclCurrGuideline{nullptr};
        Field<CGuideCircle*> m_pclInitialGuideCircle{nullptr};
        Field<CGuideCurvedAB*> m_pclInitialGuideCurvedAB{nullptr};
        Field<Guidance::CBoomOffsetProvider*> m_pclBoomLocator;
        Field<CGuidePolygonSet**> m_ppclGuidePolygonData;
        Field<CGuidePolygonSet*> m_pclInitialGuidePolygon{nullptr};
        Field<CGuideAdaptiveCurve*> m_pclInitialAdaptiveCurve{nullptr};
        Field<AppliedPaths::DelayPolicy*> m_pclDelayPolicy;
        Field<AppliedPaths::PathMaker*> m_pclPathMaker;
        Field<Guidance::EGuidePattern> m_eGuidancePattern{Guidance::I_PATTERN_AB};
        mutable Field<Guidance::GuidePointProvider*> m_pclGuidePointProvider;
        Field<const Guidance::CVelocityProvider*> m_pclVelocityProvider;
    };

    // The result of the last vChristmasTree.
    struct SSolution
    {
        bool bSolved = false;
        bool bHaveGuidance = false;
        double dPathAngle = 0.0;
        double dCrossTrack = 0.0;
        Guidance::CrossTrackDirection eDirection = Guidance::OnLine;
        double dHeadingError = 0.0;
        bool bOnApplied = false;
    };

    static constexpr int I_NO_SWATH_NUMBER = 2147483647;

    explicit CGuidance(const CInitializer& rclSetup);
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
    bool bHaveAB() const { return m_pclCurrGuideline != nullptr; }
    bool bHaveCurvedAB() const { return m_bHaveCurvedAB; }
    bool bHaveCircle() const { return m_bHaveCircle; }
    bool bHaveNextRow() const { return m_bHaveNextRow; }
    bool bHaveAdaptiveCurve() const { return m_bHaveAdaptiveCurve; }
    bool bCollectingCurvedAB() const { return m_bCollectCurve; }
    bool bCollectingCircle() const { return m_bCollectingCirclePoints; }
    bool bCollectingNecklace() const { return m_bCollectingNecklacePoints; }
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
    CGuideline* pclGetAB() const { return m_pclCurrGuideline; }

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
    CGuideCurvedAB* pclGetCurvedAB() const { return m_pclCurrCurvedAB; }

    // ---- Pivot circle
    void vStartCircle(const CPosition& clPos);
    bool bHaveEnoughToDefineCircle();
    void vFinishCircle(const CPosition& clPos);
    void vAbortMarkCircle();
    void vActivateCircle(CGuideCircle* pclCircle);
    bool bActivateCircleById(unsigned uiID);
    void vActivateNextCircle();
    CGuideCircle* pclGetCircle() const { return m_pclGuideCircle; }
    // The points collected while marking; null before the first mark.
    CPolygonBoundary* pclGetCirclePoints() const { return m_pclCirclePoints; }

    // ---- Next row (last pass)
    void vLatchNextRow();
    void vDropNextRow();

    // ---- Adaptive curve
    void vDeactivateAdaptiveCurve();
    void vStartRecordingAdaptiveCurve() { m_bRecordingAdaptiveCurve = true; }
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
    void vLoadHeadland(CGeoObjectSet* pclSource, bool bKeep);

    // ---- Switching and clearing sets
    void vSwitchGuidelineData(CGeoObjectSet* pclSet, EDisposition eDisposition);
    void vSwitchCircleData(CGeoObjectSet* pclSet, EDisposition eDisposition);
    void vRemoveAllOfClass(int iClass);
    void vClearAllAB();
    void vClearAllCurvedAB();
    void vClearAllAdaptiveCurve();
    void vClearAllCircle();
    void vSetMarkingTolerance(double dTolerance);

    // ---- Solution
    bool vChristmasTree(double& dPathAngle, double& dCrossTrack, Guidance::CrossTrackDirection& eDirection,
                        std::vector<xy>& aLookAhead, bool& bOnApplied, const CVehicle& clVehicle);
    bool bGetHaveGuidance() const { return m_stSolution.bHaveGuidance; }
    double dGetPathAngle() const { return m_stSolution.dPathAngle; }
    double dGetCrossTrack() const { return m_stSolution.dCrossTrack; }
    Guidance::CrossTrackDirection eGetDirection() const { return m_stSolution.eDirection; }
    double dGetHeadingError() const { return m_stSolution.dHeadingError; }
    const SSolution& stGetSolution() const { return m_stSolution; }
    double dCalculateCrossTrack(const CPosition& clPos, double dBearing);
    double dCalculateCircleCrossTrack(const CPosition& clPos, std::vector<xy>& aLookAhead, const CVehicle& clVehicle);
    int iGetSwathNumber() const;
    bool bHasSwathNumber() const { return iGetSwathNumber() != I_NO_SWATH_NUMBER; }
    bool bOnGuideline(const xy& stPoint) const;
    double dDistToNextRow() const;
    bool bInMidTurn() const { return m_bInMidTurn; }
    bool bDistanceAndBearingTo(double& dBearing, double& dDistance, const CPosition& clTarget,
                               const CVehicle& clVehicle) const;
    Guidance::CPointList clGetGuideGeometry(const Guidance::CWindow& clWindow, int iPassOffset) const;
    const std::vector<xy>& aGetFreeformPath() const { return m_aFreeformPath; }

    // ---- Applied data
    void vUpdateBoomSectionData(const std::vector<line>& aSectionLines, SwathManager::SectionsStatus ssStatus,
                                const CGPSPosition& clFix);
    void vEndAllSprayLines();
    void vClearAppliedData();
    void vSwitchAppliedData(CRecordObjectSet* pclSet, EDisposition eDisposition);
    void vSetAppliedThinningCutoff(double dCutoff) { m_dAppliedThinningCutoff = dCutoff; }
    double dGetOverlapArea() const;
    double dUpdateAppliedArea();
    bool bNoSprayLine(int iSection) const;
    void vAddToSpray(int iSection, const CPosition& clPos, double dWidth, bool bFinal);
    void vStopSpray(int iSection, const CPosition& clPos, bool bAddPoint);
    void vAddSprayPoint(int iSection, const xy& stPoint, bool bFinal);
    void vStopSprayAt(int iSection, const xy& stPoint, bool bAddPoint);
    void vStopAllSprayAt(const std::vector<line>& aSectionLines);
    // The store, for the model's area readings and the job's applied-region files.
    AppliedRegions::AppliedRegions& clGetAppliedRegions() const { return *m_pclRegions; }
    CRecordObjectSet* pclGetAppliedData() const { return m_pclAppliedData; }

    // ---- Freeform pass search
    void vBuildFreeformPath(std::vector<xy>& aPath, const CVehicle& clVehicle);

    // ---- Read-only views, for the model and tests
    double dGetGuidanceWidth() const { return m_dGuidanceWidth; }
    double dGetSprayWidth() const { return m_dSprayWidth; }
    const std::vector<float>& afGetSectionWidths() const { return m_afSectionWidths; }
    unsigned uiGetLastRecordID() const { return m_uiLastRecordID; }
    unsigned uiGetLastGuideID() const { return m_uiLastGuideID; }
    unsigned uiGetLastCircleID() const { return m_uiLastCircleID; }
    const CPosition& clGetGuidePointPosition() const { return m_clGuidePointPosition; }
    const CPosition& clGetBoomPosition() const { return m_clBoomPosition; }
    const CLineSimplifier& clGetSpraySimplifier(int iSection) const { return m_aclSpraySimplifier.at(iSection); }
    CPolylineRecord* pclGetSprayLine(int iSection) const { return m_apclCurrSprayLine.at(iSection); }
    CGuideNextRow* pclGetNextRowGuide() const { return m_pclNextRowGuide; }
    CGuideNextRow* pclGetNextRowRecorder() const { return m_pclNextRowRecorder; }
    CGuideAdaptiveCurve* pclGetAdaptiveCurve() const { return m_pclAdaptiveCurve; }
    CGuidePolygonSet* pclGetGuidePolygons() const { return m_pclNecklacePolygonData; }
    double dGetMarkingTolerance() const { return m_dMarkingTolerance; }

private:
    void vReinitialize(double dGuidanceWidth, const std::vector<float>& afSectionWidths, bool bFromConstructor);
    void vSetSprayWidth(double dWidth);
    void vClearSolutionFlags();
    void vMakeEmptyAppliedSet();
    void vCollectCurvedABPoint();
    void vRecordAdaptivePoint();
    void vRecomputeLastGuideID();
    void vRecomputeLastCircleID();
    void vRecomputeLastRecordID();
    // Straight AB and next-row solution of one guide.
    bool bStraightSolution(CGuideline* pclGuide, const Guidance::SDistPrecomputes& stLine, const CVehicle& clVehicle,
                           double& dPathAngle, double& dCrossTrack, Guidance::CrossTrackDirection& eDirection,
                           double& dHeadingError, std::vector<xy>& aLookAhead);
    bool bCurvedSolution(const CVehicle& clVehicle, double& dCrossTrack, Guidance::CrossTrackDirection& eDirection,
                         double& dHeadingError, std::vector<xy>& aLookAhead);
    bool bFreeformSolution(const CVehicle& clVehicle, double& dCrossTrack, Guidance::CrossTrackDirection& eDirection,
                           double& dHeadingError, std::vector<xy>& aLookAhead);
    void vMoveSideways(CGuidelineBase* pclGuide, double d);
    double dNudgeDistance(CGuidelineBase* pclGuide, const CPosition& clPos, bool bModulo) const;
    CPosition clWorkingPosition(const xy& p) const;
    // Deletes the circle marked here that never joined the circle set.
    void vForgetOwnedCircle();

    float m_fRecordRate = 1.0F;
    float m_fRecordRateUnits = 0.0F;
    double m_dProjectionTime = 1.5;
    bool m_bCheckApplied;
    Guidance::EGuidePattern m_eGuidancePattern;
    double m_dGuidanceWidth;
    double m_dSprayWidth = 0.0;
    double m_dSprayWidthOuter = 0.0;
    double m_dSprayWidthMargin = 0.0;
    AppliedRegions::AppliedRegions* m_pclRegions = nullptr;
    int m_iRecordUnits = 0;
    CRecordObjectSet*& m_pclAppliedData;
    unsigned m_uiLastRecordID = 0;
    bool m_bCollectCurve = false;
    bool m_bHaveCurvedAB = false;
    bool m_bHaveNextRow = false;
    bool m_bRecordingAdaptiveCurve = false;
    bool m_bHaveAdaptiveCurve = false;
    bool m_bCollectingCirclePoints = false;
    bool m_bHaveCircle = false;
    bool m_bCollectingNecklacePoints = false;
    CPosition m_clGPSPosition;
    CPosition m_clGuidePointPosition;
    CPosition m_clBoomPosition;
    CGuideline* m_pclCircleTangentGuide = nullptr;
    CGuideline* m_pclCurrGuideline;
    CGuideCurvedAB* m_pclCurrCurvedAB;
    CGuideCurvedAB* m_pclNextCurvedAB = nullptr;
    CGuideNextRow* m_pclNextRowGuide = nullptr;
    CGuideNextRow* m_pclNextRowRecorder = nullptr;
    CGuideAdaptiveCurve* m_pclAdaptiveCurve;
    CGuideAdaptiveCurve* m_pclRecordingAdaptiveCurve = nullptr;
    CGuideCircle* m_pclGuideCircle;
    // The circle being (or last) marked while it belongs to no set.
    CGuideCircle* m_pclOwnedCircle = nullptr;
    CGeoObjectSet*& m_pclGuidelineData;
    CGeoObjectSet*& m_pclCircleData;
    CPolygonBoundary* m_pclCirclePoints = nullptr;
    CGuidePolygonSet*& m_pclNecklacePolygonData;
    int m_iLastFixMs = -1;
    double m_dTurnAngle = 0.4487989505128276;
    bool m_bInMidTurn = false;
    double m_dDistToNextRow = 0.0;
    Guidance::SDistPrecomputes m_stABPrecomputes;
    Guidance::SDistPrecomputes m_stNextRowPrecomputes;
    SSolution m_stSolution;
    unsigned m_uiLastGuideID = 0;
    unsigned m_uiLastCircleID = 0;
    double m_dMarkCurveTolerance = 0.0;
    bool m_bCollectCurveAutoEnd = false;
    Guidance::CBoomOffsetProvider* m_pclBoomLocator;
    double m_dAppliedTolerance = 0.1;
    double m_dAppliedThinningCutoff = -1.0;
    double m_dAppliedArea = 0.0;
    bool m_bShowCurvedLookAhead = true;
    CGuideCurvedAB::EContinuationStyle m_eContinuationStyle = CGuideCurvedAB::ExtendAB;
    double m_dMarkingTolerance = 1.0;
    CLineSimplifier m_clMarkingSimplifier{1.0};
    std::vector<float> m_afSectionWidths;
    std::vector<CPolylineRecord*> m_apclCurrSprayLine;
    std::vector<CLineSimplifier> m_aclSpraySimplifier;
    std::vector<line> m_aSectionLines;
    std::vector<xy> m_aFreeformPath;
    CGuideCurvedAB* m_pclFreeformGuide = nullptr;
    Guidance::GuidePointProvider* m_pclGuidePointProvider;
    const Guidance::CVelocityProvider* m_pclVelocityProvider;
};
