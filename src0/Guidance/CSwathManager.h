// The swath manager decides per fix which boom sections should spray: each section is tested where
// it will be when a switch command to it takes effect, and is switched off over applied ground or
// outside the field. It keeps no history; the caller combines two decisions and the flutter filter
// holds back valve chatter.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Hardware/SectionsStatus.h"

#include <array>
#include <cstdint>
#include <vector>

class CBoomStatusProvider;
class CPosition;

namespace Guidance
{
class CAppliedAreaTest;
class CBoundaryTest;
class CLocationPredictor;
class CVelocityProvider;
} // namespace Guidance

class CSwathManager
{
public:
    // How much of a section may lie over applied ground before it is switched off.
    using EOverlapMode = SwathManager::EOverlapMode;
    using enum SwathManager::EOverlapMode;

    using CSpanWidths = std::vector<float>;

    class CFlutterFilter;
    class CChangeConfirmation;
    class CPathAhead;

    // The four interfaces must not be null; the boom status provider may be. All are borrowed and
    // must outlive the swath manager.
    CSwathManager(EOverlapMode eMode, double dDelayOn, double dDelayOff, double dSprayWidth,
                  Guidance::CAppliedAreaTest* pclAppliedTest, Guidance::CBoundaryTest* pclBoundaryTest,
                  Guidance::CLocationPredictor* pclLocationPredictor, Guidance::CVelocityProvider* pclVelocity,
                  CBoomStatusProvider* pclBoomStatus);
    virtual ~CSwathManager() = default;
    CSwathManager(const CSwathManager&) = delete;
    CSwathManager& operator=(const CSwathManager&) = delete;

    // Seconds a switch-on and a switch-off command need to take effect.
    void vSetLookAhead(double dDelayOn, double dDelayOff);
    void vSetOverlapMode(EOverlapMode eMode);
    // Clamped to 0..1; takes effect at the next vSetSectionGeometry.
    void vSetTestPointMultiplier(double dMultiplier);
    void vSetSectionGeometry(const CSpanWidths& widths);
    void vSetSectionGeometry(const CSpanWidths& widths, double dBoomOffset);

    bool bAlwaysTrue(const CPosition&) const { return true; }

    // One line per section, in section order, from one end of the section to the other. Only the
    // sections set in `which` are decided (tested); the others come back off.
    SwathManager::SectionsStatus
    ssComputeDesiredStatus(const std::vector<line>& sectionLines,
                           const SwathManager::SectionsStatus& which = SwathManager::SectionsStatus::allSet()) const;
    // Spreader booms cover an area behind the section line, sectionLengths deep.
    SwathManager::SectionsStatus
    ssComputeSpreadStatus(const std::vector<line>& sectionLines, const std::vector<double>& sectionLengths,
                          const SwathManager::SectionsStatus& which = SwathManager::SectionsStatus::allSet()) const;
    // Builds the section lines from the boom centre, the heading and the boom offset.
    SwathManager::SectionsStatus ssComputeDesiredStatus(const xy& stBoomCenter) const;

    EOverlapMode eGetOverlapMode() const { return m_eOverlapMode; }
    double dGetTestPointMultiplier() const { return m_dTestPointMultiplier; }
    int iSectionCount() const { return static_cast<int>(m_widths.size()); }
    double dGetSprayWidth() const { return m_dSprayWidth; }
    // Near start, centre, near end (fractions of the section line from its start), and unused.
    const std::array<double, 4>& stTestFractions(int iSection) const { return m_testFractions.at(iSection); }

private:
    struct SDecisionRule
    {
        std::vector<int> points; // indices into the test fractions
        int iNeeded = 0;         // covered points that switch a section off
    };

    bool bCovered(const xy& p) const;
    // The section's line start moved to where it will be, and its direction.
    void vPredictedLine(const std::vector<line>& sectionLines, size_t i, const xy& stOnMove, const xy& stOffMove,
                        xy& stStart, xy& stDir) const;
    SDecisionRule stRule() const;
    int iSpreadNeeded() const;
    bool bSectionOn(const line& l, const SDecisionRule& rule, size_t i) const;
    bool bSpreadOn(const line& l, const xy& stBehind, double dLength, int iNeeded, size_t i) const;
    bool bSectionUsable(size_t i) const { return m_widths[i] != 0.0F; }

    double m_dDelayOn;
    double m_dDelayOff;
    EOverlapMode m_eOverlapMode;
    double m_dSprayWidth;
    Guidance::CAppliedAreaTest* m_pclAppliedTest;
    Guidance::CBoundaryTest* m_pclBoundaryTest;
    Guidance::CLocationPredictor* m_pclLocationPredictor;
    Guidance::CVelocityProvider* m_pclVelocity;
    CBoomStatusProvider* m_pclBoomStatus;
    double m_dBoomOffset = 0.0;
    std::vector<std::array<double, 4>> m_testFractions;
    CSpanWidths m_widths;
    double m_dTestPointMultiplier = 1.0 / 6.0;
};

// Holds back further changes of a section until a hold time has passed since its last change, so
// the valves do not chatter. Up to 32 sections.
class CSwathManager::CFlutterFilter
{
public:
    static constexpr int I_MAX_SECTIONS = 32;

    enum EState
    {
        Unseen = 0,
        SettledOn = 1,
        SettledOff = 2,
        SwitchedOn = 3,
        SwitchedOff = 4,
        SwitchedBackOff = 5,
        SwitchedBackOn = 6
    };

    // A section count outside 0..32 is refused: the filter then starts with no sections.
    CFlutterFilter(int iSectionCount, std::uint32_t uiOnHoldMs, std::uint32_t uiOffHoldMs, int iExtraChanges);
    virtual ~CFlutterFilter() = default;

    // False (count unchanged) for a count above 32.
    bool vSetSectionCount(int iSectionCount);
    void vSetHoldTimes(std::uint32_t uiOnMs, std::uint32_t uiOffMs);
    SwathManager::SectionsStatus operator()(const SwathManager::SectionsStatus& input);

    int iGetSectionCount() const { return m_iSectionCount; }
    EState eGetState(int iSection) const { return static_cast<EState>(m_records.at(iSection).iState); }

protected:
    // Milliseconds on the monotonic clock; wraps in 32 bits.
    virtual std::uint32_t uiNowMs() const;

private:
    struct SRecord
    {
        int iState = Unseen;
        std::uint32_t uiChangeTime = 0;
    };

    int m_iSectionCount = 0;
    std::uint32_t m_uiOnHoldMs;
    std::uint32_t m_uiOffHoldMs;
    int m_iExtraChanges;
    SwathManager::SectionsStatus m_lastOutput;
    std::array<SRecord, I_MAX_SECTIONS> m_records{};
};

// Lets a section's change through only once the decision has asked for it over a stretch of
// travel. Receiver noise, the heading's jitter at low speed and the turn prediction's scatter move
// a section's test points across an edge of applied ground and back within a few decimetres; a
// change of the ground itself stays. The caller tests the sections that stretch further ahead
// (dLead), so a change that the ground explains still lands where the ground changes. Up to 32
// sections.
class CSwathManager::CChangeConfirmation
{
public:
    static constexpr int I_MAX_SECTIONS = 32;

    // dDistance in metres; 0 lets every change through at once. A change passes no sooner than
    // iMinSteps fixes after the first that asks for it, whatever the distance.
    explicit CChangeConfirmation(double dDistance, int iMinSteps = 0);

    // How much further ahead the caller tests: the travel from the first fix that asks for a
    // change to the fix that lets it through, at this speed (m/s) and fix interval (s).
    double dLead(double dSpeed, double dInterval) const;
    // Sections whose input differs from previous (the status now in force) change once the input
    // has differed at every fix over dDistance of travel; dTravelled is the travel since the last
    // call. Sections at and beyond iSections come back off.
    SwathManager::SectionsStatus operator()(const SwathManager::SectionsStatus& previous,
                                            const SwathManager::SectionsStatus& input, double dTravelled,
                                            int iSections);
    // Forgets every change under way, as when the status was forced.
    void vReset();

private:
    double m_dDistance;
    int m_iMinSteps;
    std::array<double, I_MAX_SECTIONS> m_pending{}; // travel since the change was first asked; < 0: none
    std::array<int, I_MAX_SECTIONS> m_steps{};      // fixes since the change was first asked
};

// The boom carried ahead along the vehicle's path. On a curve the vehicle turns about the curve's
// centre and the boom turns with it, so the outer end travels further than the centre and the
// inner end less; a straight shift along the heading would switch the outer end late and the
// inner end early. Distances are signed along the vehicle's axis: negative while backing up.
class CSwathManager::CPathAhead
{
public:
    // The sharpest curve believed, 1/m: a prediction beyond it is noise, not a turn.
    static constexpr double kMaxCurvature = 0.5;

    // stReference: a point of the vehicle on the path; dAxis: the way the vehicle faces (math
    // angle); dCurvature: how much the axis turns per metre travelled along it (1/m,
    // counterclockwise positive; a left turn forwards is positive, backwards negative).
    CPathAhead(const xy& stReference, double dAxis, double dCurvature);

    // The curvature of a predicted displacement stMove after dSeconds at dSpeed (m/s along the
    // axis, negative backwards): the chord of an arc leaves the way of travel at half the arc's
    // turn. A displacement that does not go the way of travel is no curve: 0.
    static double dCurvatureOf(const xy& stMove, double dAxis, double dSpeed, double dSeconds);

    // Where the point p of the vehicle will be after dDistance metres along the axis.
    xy stAhead(const xy& p, double dDistance) const;
    std::vector<line> linesAhead(const std::vector<line>& lines, double dDistance) const;
    // Carried straight along the axis, turned by the curve's turn over that distance about the
    // carried reference: the ends switch as the boom turns, while the middle keeps the straight
    // shift, which a curve that ends within the look-ahead does not lead astray sideways.
    xy stTurnedAhead(const xy& p, double dDistance) const;
    std::vector<line> linesTurnedAhead(const std::vector<line>& lines, double dDistance) const;

    double dCurvature() const { return m_dCurvature; }

private:
    xy m_stReference;
    double m_dAxis;
    double m_dCurvature;
};
