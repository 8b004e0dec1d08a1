// The boom part of the field application model: the sections and their geometry, the swath
// manager, valves and applied-path maker built from them, the automation mode and the per-fix
// section decision.
//
// Two numberings of the sections meet here. The model's leaves out the zero-width sections at the
// start of the boom; the section modules' counts them, so model section j is module output j + Z
// (Z = numZeroWidthSections()). The part turns its status into the modules' numbering on the way
// out and theirs into its own on the way back, so no one else shifts.
#pragma once

#include "AgData/AppliedPathsTypes.h"
#include "Guidance/CBoomStatusProvider.h"
#include "Guidance/CSwathManager.h"
#include "Hardware/SectionsStatus.h"
#include "Model/FieldModelTypes.h"
#include "Model/IReportedSectionsSink.h"
#include "Tools/ChangeRecord.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CGuidance;
class CSimulatedValves;
class FreshGround;
class FieldModelPosition;

namespace AppliedPaths
{
class DelayPolicy;
class PathMaker;
} // namespace AppliedPaths

namespace Guidance
{
class CBoundaryTest;
}

class FieldModelBoom : public QObject, public CBoomStatusProvider, public IReportedSectionsSink
{
    Q_OBJECT

public:
    static constexpr int I_MAX_SECTIONS = 15;
    // Receiver noise and the heading's jitter move a section's test points across an edge and back
    // within a few decimetres; a change of the ground lasts longer. A change seen at one fix alone
    // is the prediction's scatter at any speed; asking for more than two fixes at working speed
    // would leave a metre-long gap of an earlier pass unsprayed.
    static constexpr double kConfirmationDistance = 0.3;
    static constexpr int kConfirmationSteps = 1;

    // The swath manager asks the boundary test once the boom is first built.
    FieldModelBoom(FieldModelPosition& position, CGuidance& engine);
    ~FieldModelBoom() override;
    FieldModelBoom(const FieldModelBoom&) = delete;
    FieldModelBoom& operator=(const FieldModelBoom&) = delete;

    void setBoundaryTest(Guidance::CBoundaryTest& test) { m_boundaryTest = &test; }
    // Nested guards keep the boom from being rebuilt until the outermost one ends.
    void deferRebuild();
    void resumeRebuild();
    int deferDepth() const { return m_deferPvaUpdateLevel; }

    // ---- settings ----
    void setPvaMode(FieldApplicationModel::PvaMode mode);
    void setOverlapMode(CSwathManager::EOverlapMode mode);
    void setBoomSections(int numberOfSections);
    void setNumZeroWidthSections(int count);
    int numZeroWidthSections() const { return m_numZeroWidthSections; }
    void setSectionWidth(int section, double width);
    void setGuidanceWidth(double width);
    void setSectionBackset(int section, double backset);
    void setSectionLength(int section, double length);
    void setBoomBackset(double backset);
    void setDelayOnTime(double seconds);
    void setDelayOffTime(double seconds);
    void setValveProtectionDelay(float seconds);
    void setAbscTestPointMultiplier(double multiplier);
    void setAppliedTolerance(double tolerance);
    void setAppliedThinningDistanceCutoff(double cutoff);

    // ---- queries ----
    FieldApplicationModel::PvaMode pvaMode() const { return m_pvaMode; }
    int boomSections() const;
    double sectionWidth(int section) const;
    double sectionLength(int section) const;
    CSwathManager::CSpanWidths sectionWidths() const;
    std::vector<double> sectionBacksets() const;
    std::vector<double> sectionLengths() const;
    double sprayWidth() const;
    double guidanceWidth() const;
    double boomLength() const { return m_boomLength; }
    double boomBackset() const { return m_boomBackset; }
    float valveProtectionDelay() const { return m_valveProtectionDelay; }
    AppliedPaths::BoomType boomType() const { return m_boomType; }
    const std::vector<line>& sectionLines() const { return m_sectionLines; }
    double activeSpanWidth() const { return m_activeSpanWidth; }
    double activeSpanOffset() const { return m_activeSpanOffset; }
    double actualReportedActiveWidth() const { return m_reportedActiveWidth.value; }
    double actualEstimatedActiveWidth() const { return m_estimatedActiveWidth.value; }
    // How often the swath manager, valves and path maker were built.
    int boomRebuilds() const { return m_boomRebuilds; }
    bool haveSimulatedValves() const { return m_simulatedValves != nullptr; }

    // ---- section status ----
    SwathManager::SectionsStatus desiredSectionStatus() const { return m_desiredStatus; }
    SwathManager::SectionsStatus reportedSectionStatus() const { return m_reportedStatus; }
    SwathManager::SectionsStatus estimatedSectionStatus() const;
    void setReportedSectionStatus(const SwathManager::SectionsStatus& status) override;
    // The desired status in the modules' numbering: shifted past the zero-width sections.
    SwathManager::SectionsStatus desiredModuleStatus() const;
    // The modules' reported status, in their numbering: their zero-width outputs drop out.
    void setReportedModuleStatus(const SwathManager::SectionsStatus& moduleStatus);
    void resetSections() override;
    // The section decision's hysteresis: a section that was on stays on while either test wants
    // it; one that was off comes on only when both do.
    static SwathManager::SectionsStatus combineDecisions(const SwathManager::SectionsStatus& previous,
                                                         const SwathManager::SectionsStatus& a,
                                                         const SwathManager::SectionsStatus& b);

    // ---- per fix ----
    void updateActiveSpan();
    void updateSectionLines();
    void updateSections();
    void desiredSectionsOff();

    // ---- boom status provider ----
    std::uint32_t uiGetOpenMask() const override;
    bool bIsOpen(int section) const override;

signals:
    void guidanceWidthChanged(double width);
    void sprayWidthChanged(double width);
    void sectionWidthsChanged(CSwathManager::CSpanWidths sections);
    void sectionsMoved(std::vector<line> sectionLocations);
    void boomSectionsChanged(int numberOfSections);
    void sectionLengthsChanged();
    void reportedSectionStatusChanged(SwathManager::SectionsStatus status);
    void desiredSectionStatusChanged(SwathManager::SectionsStatus status);
    // After desiredSectionStatusChanged, or when the zero-width count changes it: the value to send.
    void desiredModuleStatusChanged(SwathManager::SectionsStatus moduleStatus);
    void pvaModeChanged(FieldApplicationModel::PvaMode mode);
    void overlapModeChanged(CSwathManager::EOverlapMode mode);
    void boomTypeChanged(AppliedPaths::BoomType type);
    void actualReportedActiveWidthChanged(double width);
    void actualEstimatedActiveWidthChanged(double width);

private:
    void recomputeBoomGeometry();
    void rebuildBoom();
    void rebuildPathMaker();
    void pushDelays();
    void recomputeActiveWidths();
    void recomputeReportedActiveWidth();
    void recomputeEstimatedActiveWidth();
    double activeWidthOf(const SwathManager::SectionsStatus& status) const;
    void setDesiredStatus(const SwathManager::SectionsStatus& status);
    void announceModuleStatus();

    FieldModelPosition& m_position;
    CGuidance& m_engine;
    Guidance::CBoundaryTest* m_boundaryTest = nullptr;

    std::unique_ptr<CSwathManager::CFlutterFilter> m_flutterFilter;
    // Metres of travel over which the decision must ask for a section's change before it passes;
    // only while the status in force came from the ground, not from a mode or a lost fix.
    CSwathManager::CChangeConfirmation m_confirmation{kConfirmationDistance, kConfirmationSteps};
    bool m_groundDecided = false;
    // What the swath manager asks of the ground: the store's applied area, and while the vehicle
    // travels one way the ground just swept the other way, which the store still holds back.
    std::unique_ptr<FreshGround> m_freshGround;
    int m_travelSense = 1;
    std::unique_ptr<CSwathManager> m_swathManager;
    std::unique_ptr<CSimulatedValves> m_simulatedValves;
    std::unique_ptr<AppliedPaths::DelayPolicy> m_delayPolicy;
    std::unique_ptr<AppliedPaths::PathMaker> m_pathMaker;

    int m_boomSections = 0;
    std::array<double, I_MAX_SECTIONS> m_sectionWidths{};
    std::array<double, I_MAX_SECTIONS> m_sectionBacksets{};
    std::array<double, I_MAX_SECTIONS> m_sectionLengths{};
    int m_numZeroWidthSections = 0;
    double m_boomBackset = 0.0;
    double m_delayOnTime = 0.0;
    double m_delayOffTime = 0.0;
    float m_valveProtectionDelay = 0.0F;
    double m_abscTestPointMultiplier = 1.0 / 6.0;
    double m_appliedTolerance = 0.2;
    double m_appliedThinningCutoff = -1.0;
    CSwathManager::EOverlapMode m_overlapMode = CSwathManager::Overlap50;
    FieldApplicationModel::PvaMode m_pvaMode = FieldApplicationModel::Manual;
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
    int m_deferPvaUpdateLevel = 0;
    int m_boomRebuilds = 0;

    ChangeRecord<SwathManager::SectionsStatus> m_emittedDesired{SwathManager::SectionsStatus()};
    ChangeRecord<SwathManager::SectionsStatus> m_emittedReported{SwathManager::SectionsStatus()};
    ChangeRecord<SwathManager::SectionsStatus> m_emittedModuleDesired{SwathManager::SectionsStatus()};
    ChangeRecord<double> m_emittedGuidanceWidth;
    ChangeRecord<double> m_emittedSprayWidth;
    ChangeRecord<CSwathManager::CSpanWidths> m_emittedSectionWidths;
    ChangeRecord<std::vector<line>> m_emittedSectionLines;
    ChangeRecord<int> m_emittedBoomSections;
    ChangeRecord<FieldApplicationModel::PvaMode> m_emittedPvaMode;
    ChangeRecord<CSwathManager::EOverlapMode> m_emittedOverlapMode;
    ChangeRecord<double> m_reportedActiveWidth{0.0};
    ChangeRecord<double> m_estimatedActiveWidth{0.0};
};

namespace FieldApplicationModel
{
// The part of the one model, for readers that need no other.
FieldModelBoom& boomPart();
} // namespace FieldApplicationModel
