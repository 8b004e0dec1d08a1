// The boom part of the field application model: sections, the swath manager and the valves built
// from them, the applied-path maker by boom type, and the per-fix section decision.
#include "Model/FieldModelBoom.h"

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/AppliedPaths_SpreaderBoom.h"
#include "Guidance/BoomSectionLines.h"
#include "Guidance/CGuidance.h"
#include "Hardware/CSimulatedValves.h"
#include "Hardware/CVehicle.h"
#include "Model/FieldModelPosition.h"
#include "Model/FreshGround.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>

namespace
{

// The cast cuts toward zero instead of rounding: 0.25 s gives 250 ms, and 0.0019 s gives 1 ms.
int iMs(double seconds)
{
    return static_cast<int>(seconds * 1000.0);
}

// Sets the lowest count bits: 3 gives sections 0, 1 and 2. A count of zero returns the empty
// status without asking setBits for an empty range.
SwathManager::SectionsStatus ssFirstBits(int count)
{
    SwathManager::SectionsStatus status;
    if (count > 0)
        status.setBits(0U, static_cast<unsigned>(count), true);
    return status;
}

// The bound is the array's capacity, not the current number of sections, so the values of a
// section can be set before setBoomSections brings it into use.
void vCheckSection(int section)
{
    SV_ASSERT(section >= 0 && section < FieldModelBoom::I_MAX_SECTIONS);
}

} // namespace

FieldModelBoom::FieldModelBoom(FieldModelPosition& position, CGuidance& engine)
    : QObject(nullptr), m_position(position), m_engine(engine)
{
    m_presentSections = SwathManager::SectionsStatus::noneSet();
    m_desiredStatus = SwathManager::SectionsStatus::noneSet();
    m_previousDesiredStatus = SwathManager::SectionsStatus::bit0Set();
    m_reportedStatus = SwathManager::SectionsStatus::noneSet();
    // The filter starts with no sections and no hold times; rebuildBoom gives it both. It and the
    // fresh ground are made once and live through all rebuilds.
    m_flutterFilter = std::make_unique<CSwathManager::CFlutterFilter>(0, 0U, 0U, 0);
    m_freshGround = std::make_unique<FreshGround>(engine);
}

// The engine's store holds the path maker and the delay policy without owning them: the model
// lets the engine go first.
FieldModelBoom::~FieldModelBoom()
{
    // The swath manager goes first because it was given raw pointers to the fresh ground, to the
    // position part and to this object.
    m_swathManager.reset();
    m_simulatedValves.reset();
    m_pathMaker.reset();
    m_delayPolicy.reset();
}

// ---- deferral ----

void FieldModelBoom::deferRebuild()
{
    ++m_deferPvaUpdateLevel;
}

void FieldModelBoom::resumeRebuild()
{
    SV_ASSERT(m_deferPvaUpdateLevel > 0);
    // Nested deferrals count: with two open, the first resume takes the depth from 2 to 1 and does
    // nothing more, and the second reaches 0 and rebuilds once.
    if (--m_deferPvaUpdateLevel == 0)
        rebuildBoom();
}

// ---- setters ----

void FieldModelBoom::setBoomSections(int numberOfSections)
{
    SV_ASSERT(numberOfSections >= 0 && numberOfSections <= I_MAX_SECTIONS);
    m_previousDesiredStatus = ssFirstBits(numberOfSections);
    m_groundDecided = false;
    m_boomSections = numberOfSections;
    // The order matters from here: the geometry sets the boom length and the border fractions that
    // the lines use, and it gives the engine the widths from which rebuildBoom reads the spray
    // width.
    recomputeBoomGeometry();
    updateSectionLines();
    rebuildBoom();
    // The rebuild has replaced the simulated valves, so the widths are summed again from the new
    // ones.
    recomputeActiveWidths();
    if (m_emittedBoomSections.bUpdate(numberOfSections))
        emit boomSectionsChanged(numberOfSections);
}

void FieldModelBoom::setSectionWidth(int section, double width)
{
    vCheckSection(section);
    m_sectionWidths[section] = width;
    recomputeBoomGeometry();
    rebuildBoom();
    recomputeActiveWidths();
    const CSwathManager::CSpanWidths widths = sectionWidths();
    if (m_emittedSectionWidths.bUpdate(widths))
        emit sectionWidthsChanged(widths);
}

void FieldModelBoom::setSectionBackset(int section, double backset)
{
    vCheckSection(section);
    m_sectionBacksets[section] = backset;
    updateSectionLines();
    rebuildBoom();
}

void FieldModelBoom::setSectionLength(int section, double length)
{
    vCheckSection(section);
    // A change of up to 0.0001 counts as none and is not stored: 2.00005 after 2.0 is dropped,
    // 2.001 goes through. This spares a rebuild, which would also throw away the fresh ground.
    if (std::fabs(length - m_sectionLengths[section]) <= 0.0001)
        return;
    m_sectionLengths[section] = length;
    updateSectionLines();
    rebuildBoom();
    emit sectionLengthsChanged();
}

void FieldModelBoom::setBoomBackset(double backset)
{
    m_boomBackset = backset;
    // The position part keeps its own copy of the backset, so both must change together before the
    // lines are computed again.
    m_position.setBoomBackset(backset);
    updateSectionLines();
    rebuildBoom();
}

void FieldModelBoom::setGuidanceWidth(double width)
{
    m_engine.vReinitialize(width, sectionWidths());
    // The width announced is read back from the engine, which holds the value, and is not taken
    // from the argument.
    if (m_emittedGuidanceWidth.bUpdate(guidanceWidth()))
        emit guidanceWidthChanged(guidanceWidth());
}

void FieldModelBoom::setDelayOnTime(double seconds)
{
    m_delayOnTime = seconds;
    // Delays reach the existing swath manager and valves directly, so changing them needs no
    // rebuild and keeps the fresh ground.
    pushDelays();
}

void FieldModelBoom::setDelayOffTime(double seconds)
{
    m_delayOffTime = seconds;
    pushDelays();
}

void FieldModelBoom::setValveProtectionDelay(float seconds)
{
    // Unlike the on and off delays, the hold time is handed to the flutter filter only in
    // rebuildBoom, hence the rebuild.
    m_valveProtectionDelay = seconds;
    rebuildBoom();
}

void FieldModelBoom::setAbscTestPointMultiplier(double multiplier)
{
    m_abscTestPointMultiplier = multiplier;
    rebuildBoom();
}

void FieldModelBoom::setOverlapMode(CSwathManager::EOverlapMode mode)
{
    m_overlapMode = mode;
    // Neither the manager nor the path maker exists before the first build. The stored mode covers
    // that case, since rebuildBoom applies it to whatever it makes.
    if (m_swathManager)
        m_swathManager->vSetOverlapMode(mode);
    if (m_pathMaker)
        m_pathMaker->setMode(mode);
    if (m_emittedOverlapMode.bUpdate(mode))
        emit overlapModeChanged(mode);
}

void FieldModelBoom::setAppliedTolerance(double tolerance)
{
    // The value is kept here as well as in the engine because each rebuild hands it to the engine
    // again.
    m_appliedTolerance = tolerance;
    m_engine.vSetAppliedTolerance(tolerance);
}

void FieldModelBoom::setAppliedThinningDistanceCutoff(double cutoff)
{
    m_appliedThinningCutoff = cutoff;
    m_engine.vSetAppliedThinningCutoff(cutoff);
}

void FieldModelBoom::setPvaMode(FieldApplicationModel::PvaMode mode)
{
    m_pvaMode = mode;
    if (m_emittedPvaMode.bUpdate(mode))
        emit pvaModeChanged(mode);
}

void FieldModelBoom::setNumZeroWidthSections(int count)
{
    // The module status is the section status shifted by this count, so it can change while the
    // sections stay as they are, and it is announced on its own.
    m_numZeroWidthSections = count;
    announceModuleStatus();
}

// ---- queries ----

int FieldModelBoom::boomSections() const
{
    SV_ASSERT(m_boomSections == int(sectionWidths().size()));
    return m_boomSections;
}

double FieldModelBoom::sectionWidth(int section) const
{
    vCheckSection(section);
    return m_sectionWidths[section];
}

double FieldModelBoom::sectionLength(int section) const
{
    vCheckSection(section);
    return m_sectionLengths[section];
}

CSwathManager::CSpanWidths FieldModelBoom::sectionWidths() const
{
    // Widths are stored as doubles and narrowed to float here, for the engine and the swath
    // manager. Just the first m_boomSections entries of the fixed array count.
    CSwathManager::CSpanWidths widths;
    widths.reserve(static_cast<size_t>(m_boomSections));
    for (int i = 0; i < m_boomSections; ++i)
        widths.push_back(static_cast<float>(m_sectionWidths[i]));
    return widths;
}

std::vector<double> FieldModelBoom::sectionBacksets() const
{
    return std::vector<double>(m_sectionBacksets.begin(), m_sectionBacksets.begin() + m_boomSections);
}

std::vector<double> FieldModelBoom::sectionLengths() const
{
    return std::vector<double>(m_sectionLengths.begin(), m_sectionLengths.begin() + m_boomSections);
}

double FieldModelBoom::sprayWidth() const
{
    return m_engine.dGetSprayWidth();
}

double FieldModelBoom::guidanceWidth() const
{
    return m_engine.dGetGuidanceWidth();
}

SwathManager::SectionsStatus FieldModelBoom::estimatedSectionStatus() const
{
    // Until the first build there are no simulated valves, and the last reported status is the
    // best estimate.
    if (!m_simulatedValves)
        return m_reportedStatus;
    const std::uint32_t mask = m_simulatedValves->uiGetOpenMask();
    return mask == 0 ? SwathManager::SectionsStatus() : SwathManager::SectionsStatus(mask);
}

// ---- reported status and active widths ----

void FieldModelBoom::setReportedSectionStatus(const SwathManager::SectionsStatus& status)
{
    // Bits beyond the boom's sections are dropped: with three sections, a report of 1010 becomes
    // 0010.
    const SwathManager::SectionsStatus reported = status.bitAnd(m_presentSections);
    if (!m_emittedReported.bUpdate(reported))
        return;
    m_reportedStatus = reported;
    // The report is the command to the simulated valves, which apply the on and off delays to it.
    // The reported status thus changes at once, and the estimated one may follow later.
    if (m_simulatedValves)
        m_simulatedValves->vSetCommand(reported.getBits(0U, 32U));
    recomputeReportedActiveWidth();
    emit reportedSectionStatusChanged(reported);
}

SwathManager::SectionsStatus FieldModelBoom::desiredModuleStatus() const
{
    // Module bits below m_numZeroWidthSections belong to sections without width. With a count of
    // 2, section status 101 becomes module status 10100.
    return m_desiredStatus.shiftedLeft(static_cast<unsigned>(m_numZeroWidthSections));
}

void FieldModelBoom::setReportedModuleStatus(const SwathManager::SectionsStatus& moduleStatus)
{
    // The inverse shift: with a count of 2, module status 10110 becomes section status 101, and
    // the two lowest bits are lost.
    setReportedSectionStatus(moduleStatus.shiftedRight(static_cast<unsigned>(m_numZeroWidthSections)));
}

void FieldModelBoom::resetSections()
{
    desiredSectionsOff();
    m_engine.vEndAllSprayLines();
}

double FieldModelBoom::activeWidthOf(const SwathManager::SectionsStatus& status) const
{
    // Each width is narrowed to float before it is added, so the sum is made of the same values
    // that sectionWidths gives out.
    double width = 0.0;
    for (int i = 0; i < m_boomSections; ++i)
        if (status.getBit(static_cast<unsigned>(i)))
            width += static_cast<float>(m_sectionWidths[i]);
    return width;
}

void FieldModelBoom::recomputeReportedActiveWidth()
{
    const double width = activeWidthOf(m_reportedStatus);
    if (m_reportedActiveWidth.bUpdate(width))
        emit actualReportedActiveWidthChanged(width);
}

void FieldModelBoom::recomputeEstimatedActiveWidth()
{
    const double width = activeWidthOf(estimatedSectionStatus());
    if (m_estimatedActiveWidth.bUpdate(width))
        emit actualEstimatedActiveWidthChanged(width);
}

void FieldModelBoom::recomputeActiveWidths()
{
    recomputeReportedActiveWidth();
    recomputeEstimatedActiveWidth();
}

// ---- geometry and rebuild ----

void FieldModelBoom::recomputeBoomGeometry()
{
    // Length, present sections and borders are all derived afresh from the first m_boomSections
    // widths. Callers must have stored the new width or count already.
    m_boomLength = 0.0;
    m_presentSections = SwathManager::SectionsStatus();
    for (int i = 0; i < m_boomSections; ++i)
    {
        m_boomLength += m_sectionWidths[i];
        m_presentSections.setBit(static_cast<unsigned>(i), true);
    }
    // The previous decision starts as all on and as not yet confirmed. With every previous bit
    // set, combineDecisions opens a section when either of the two tests asks for it.
    m_previousDesiredStatus = m_presentSections;
    m_groundDecided = false;
    m_widthFractions.resize(static_cast<size_t>(m_boomSections), 0.0F);
    double sum = 0.0;
    for (int i = 0; i + 1 < m_boomSections; ++i)
    {
        // Fraction i is the border between sections i and i + 1, measured from section 0's end of
        // the boom. Widths 5, 10 and 5 give a length of 20 and borders at 0.25 and 0.75.
        sum += m_sectionWidths[i];
        // A boom without width has no borders to place.
        m_widthFractions[i] = m_boomLength > 0.0 ? static_cast<float>(sum / m_boomLength) : 0.0F;
    }
    // The engine takes both widths in one call, so its own guidance width is passed back to it
    // unchanged while the section widths are replaced.
    m_engine.vReinitialize(guidanceWidth(), sectionWidths());
    if (m_emittedSprayWidth.bUpdate(sprayWidth()))
        emit sprayWidthChanged(sprayWidth());
}

void FieldModelBoom::pushDelays()
{
    // The manager takes seconds and the valves whole milliseconds. Either may still be absent, and
    // rebuildBoom then creates it with the stored delays.
    if (m_swathManager)
        m_swathManager->vSetLookAhead(m_delayOnTime, m_delayOffTime);
    if (m_simulatedValves)
        m_simulatedValves->vSetDelays(iMs(m_delayOnTime), iMs(m_delayOffTime));
}

// Builds the swath manager, the valves and the path maker anew from the stored settings. While a
// deferral is open it does nothing, and the last resumeRebuild makes up for it, so several setters
// can share one rebuild.
void FieldModelBoom::rebuildBoom()
{
    if (m_deferPvaUpdateLevel > 0)
        return;
    ++m_boomRebuilds;
    m_swathManager.reset();
    // The manager that reads the fresh ground is gone by now, and the recorded ground belongs to
    // the old layout of sections, so it is dropped.
    m_freshGround->vClear();
    if (m_boomSections < 1)
        return;

    // One protection delay serves as both hold times: 0.5 s gives 500 ms before a switch in either
    // direction.
    const auto holdMs = static_cast<std::uint32_t>(m_valveProtectionDelay * 1000.0F);
    m_flutterFilter->vSetSectionCount(m_boomSections);
    m_flutterFilter->vSetHoldTimes(holdMs, holdMs);

    // The raw pointers passed here are not owned by the manager. This object serves as the boom
    // status provider, through uiGetOpenMask and bIsOpen.
    m_swathManager = std::make_unique<CSwathManager>(m_overlapMode, m_delayOnTime, m_delayOffTime, sprayWidth(),
                                                     m_freshGround.get(), m_boundaryTest, &m_position, &m_position,
                                                     this);
    m_swathManager->vSetTestPointMultiplier(m_abscTestPointMultiplier);
    m_swathManager->vSetOverlapMode(m_overlapMode);
    if (m_pathMaker)
        m_pathMaker->setMode(m_overlapMode);

    CSwathManager::CSpanWidths widths = sectionWidths();
    // A lone section is tested as at least 1.0 wide: 0.4 becomes 1.0, and 5.0 stays. The stored
    // width and the engine's are untouched.
    if (widths.size() == 1)
        widths[0] = std::max(widths[0], 1.0F);
    m_swathManager->vSetSectionGeometry(widths);

    m_engine.vSetAppliedTolerance(m_appliedTolerance);
    m_engine.vSetAppliedThinningCutoff(m_appliedThinningCutoff);

    m_simulatedValves = std::make_unique<CSimulatedValves>(m_boomSections, iMs(m_delayOnTime), iMs(m_delayOffTime));
    pushDelays();
    // New valves have had no command yet, and setReportedSectionStatus skips a report that repeats
    // the last one, so the known status must be given to them here.
    m_simulatedValves->vSetCommand(m_reportedStatus.getBits(0U, 32U));

    rebuildPathMaker();
}

// Chooses the boom type from backsets and lengths, then swaps the engine's path maker and delay
// policy. It needs at least one section, since front() and the extremes have no value on an empty
// list; rebuildBoom returns early for that case.
void FieldModelBoom::rebuildPathMaker()
{
    const std::vector<double> backsets = sectionBacksets();
    const std::vector<double> lengths = sectionLengths();
    const std::vector<double> widths(m_sectionWidths.begin(), m_sectionWidths.begin() + m_boomSections);
    const double b0 = backsets.front();
    const double bmin = *std::min_element(backsets.begin(), backsets.end());
    const double bmax = *std::max_element(backsets.begin(), backsets.end());
    const double lmax = *std::max_element(lengths.begin(), lengths.end());

    AppliedPaths::BoomType type = AppliedPaths::StaggeredType;
    std::unique_ptr<AppliedPaths::DelayPolicy> delay;
    std::unique_ptr<AppliedPaths::PathMaker> maker;
    // Straight means that no section has a length and that each backset lies within 0.1 of section
    // 0's. Backsets 0, 0.05 and 0 qualify; 0, 0.3 and 0 make a staggered boom.
    if (bmax - b0 <= 0.1 && bmin - b0 >= -0.1 && lmax == 0.0)
    {
        type = AppliedPaths::StraightType;
        delay = std::make_unique<AppliedPaths::TimeBasedDelay>(3.0);
        m_freshGround->vSetKeepDistance(0.0);
        maker = std::make_unique<AppliedPaths::StraightBoom>(m_boomBackset, widths, 0.0);
    }
    else if (lmax != 0.0)
    {
        type = AppliedPaths::SpreaderType;
        // Any longest length other than zero makes a spreader, whatever the backsets are. A length
        // of 4.0 gives a delay distance of 8.0 and keeps fresh ground for 10.0.
        delay = std::make_unique<AppliedPaths::DistanceBasedDelay>(2.0 * lmax);
        m_freshGround->vSetKeepDistance(2.0 * lmax + 2.0);
        maker = std::make_unique<AppliedPaths::SpreaderBoom>(m_boomBackset, widths, backsets, lengths, 1.0, 0.0);
    }
    else
    {
        // The staggered type was preset above. A largest backset of 0.3 gives a delay distance of
        // 0.6 and a keep distance of 2.6.
        delay = std::make_unique<AppliedPaths::DistanceBasedDelay>(2.0 * bmax);
        m_freshGround->vSetKeepDistance(2.0 * bmax + 2.0);
        maker = std::make_unique<AppliedPaths::StaggeredBoom>(m_boomBackset, widths, backsets, 0.0);
    }
    maker->setMode(m_overlapMode);

    if (type != m_boomType)
    {
        // The type is stored before the signal, so a listener that asks for it gets the new one,
        // although the engine still has the old path maker at that moment.
        m_boomType = type;
        emit boomTypeChanged(type);
    }
    // The store flushes its path through the old maker, so the old pair goes only afterwards.
    m_engine.vSetPathMaker(maker.get(), delay.get());
    // Moving the owners leaves the objects at the addresses the engine has just been given. The
    // old pair is destroyed by these two assignments.
    m_pathMaker = std::move(maker);
    m_delayPolicy = std::move(delay);
}

// ---- section decision ----

void FieldModelBoom::setDesiredStatus(const SwathManager::SectionsStatus& status)
{
    // The section status is announced before the module status derived from it, and each has its
    // own check for a change.
    m_desiredStatus = status;
    if (m_emittedDesired.bUpdate(status))
        emit desiredSectionStatusChanged(status);
    announceModuleStatus();
}

void FieldModelBoom::announceModuleStatus()
{
    const SwathManager::SectionsStatus moduleStatus = desiredModuleStatus();
    if (m_emittedModuleDesired.bUpdate(moduleStatus))
        emit desiredModuleStatusChanged(moduleStatus);
}

void FieldModelBoom::desiredSectionsOff()
{
    // Clearing this flag makes the next decision start afresh, without confirmation, and the break
    // keeps fresh ground from being joined across the time the sections were off.
    m_groundDecided = false;
    m_freshGround->vBreak();
    setDesiredStatus(SwathManager::SectionsStatus());
}

// A majority vote per section: two of the three must agree. Previous 1100, a 1010 and b 0011 give
// 1010: section 2 closes because both tests say so, section 1 opens because both do, and section 0
// stays closed on b's word alone.
SwathManager::SectionsStatus FieldModelBoom::combineDecisions(const SwathManager::SectionsStatus& previous,
                                                              const SwathManager::SectionsStatus& a,
                                                              const SwathManager::SectionsStatus& b)
{
    return previous.bitAnd(a.bitOr(b)).bitOr(a.bitAnd(b));
}

void FieldModelBoom::updateSections()
{
    // updatePosition has tested the same three conditions, so on that road this guard does not
    // trigger; it holds the rule for any other caller.
    if (!(m_position.havePosition() && m_position.haveVelocity() && m_position.haveHeading()))
    {
        desiredSectionsOff();
        return;
    }
    if (m_position.dropOutFix())
    {
        // The first fix after a drop-out shorter than a loss: its interval says nothing about the
        // receiver's rate, and a decision on lines lagged by the whole gap would be a guess. The
        // sections keep their states unless the operator chose Manual meanwhile.
        m_freshGround->vBreak();
        if (m_pvaMode == FieldApplicationModel::Manual)
            desiredSectionsOff();
        return;
    }
    // The result starts with all sections off and stays so when there are no sections, no swath
    // manager or no lines to test.
    SwathManager::SectionsStatus result;
    bool decided = false;
    if (m_boomSections >= 1 && m_swathManager && !m_sectionLines.empty())
    {
        const double h = m_position.dGetHeading();
        const double speed = m_position.dGetSpeed();
        const double interval = m_position.ggaPeriod() / 1000.0;
        // The vehicle has just changed its way of travel: the reverse input, or travel back that
        // no receiver noise explains.
        const bool reversal = speed != 0.0 && (speed < 0.0 ? -1 : 1) != m_travelSense;
        // A standstill keeps the last sense, so forward, stop, backward still counts as a reversal
        // on the first backward fix. The comparison above has to run before this update.
        if (speed != 0.0)
            m_travelSense = speed < 0.0 ? -1 : 1;
        // What the open valves swept since the last fix, the way the vehicle went over it.
        m_freshGround->vAdd(m_sectionLines, estimatedSectionStatus().getBits(0U, 32U), m_travelSense,
                            std::fabs(speed) * interval, SvClock::now());
        m_freshGround->vSetSense(m_travelSense);
        // Tested further along the way of travel by the travel a change needs to be confirmed.
        const double lead = std::copysign(m_confirmation.dLead(speed, interval), speed);
        // The first test lies half a fix interval ahead plus the lead. Speed 4 with an interval of
        // 0.2 and a lead of 0.5 gives 0.9; at speed -4 the lead is negative too and it gives -0.9.
        const double toA = speed * (interval / 2.0) + lead;
        // Carried along the path's curve, so that on a turn the outer end switches no later and
        // the inner end no earlier than the ground asks. The axis turns the other way per metre
        // along it while backing up.
        const double travelCurvature = m_position.vehicle().travelHeading().curvature();
        // The path's axis starts at the midpoint between the boom's two outer ends.
        const CSwathManager::CPathAhead ahead(
            (m_sectionLines.front().stP1 + m_sectionLines.back().stP2) * 0.5, h,
            speed < 0.0 ? -travelCurvature : travelCurvature);
        const std::vector<line> linesA = ahead.linesTurnedAhead(m_sectionLines, toA);
        // The second test looks a further quarter second of travel ahead: at speed 4 that is 1.0
        // beyond the first, 1.9 where the first is at 0.9.
        const std::vector<line> linesB = ahead.linesTurnedAhead(m_sectionLines, toA + speed * 0.25);
        SwathManager::SectionsStatus a;
        SwathManager::SectionsStatus b;
        // Where the first decision agrees with the previous one, the combination keeps it whatever
        // the second says: only the sections the first would switch need the second's coverage checks.
        if (m_boomType == AppliedPaths::SpreaderType)
        {
            const std::vector<double> lengths = sectionLengths();
            a = m_swathManager->ssComputeSpreadStatus(linesA, lengths);
            // The last argument marks the sections whose state the first test would change: with
            // previous 0111 and a 0101 it is 0010, so just section 1 needs checking. For the
            // others the vote is already settled by two equal voices.
            b = m_swathManager->ssComputeSpreadStatus(linesB, lengths, a.bitXor(m_previousDesiredStatus));
        }
        else
        {
            a = m_swathManager->ssComputeDesiredStatus(linesA);
            b = m_swathManager->ssComputeDesiredStatus(linesB, a.bitXor(m_previousDesiredStatus));
        }
        const SwathManager::SectionsStatus combined = combineDecisions(m_previousDesiredStatus, a, b);
        // After a break in ground decisions, old evidence for a change must not count, so the
        // confirmation is reset and the vote is taken directly.
        if (!m_groundDecided)
            m_confirmation.vReset();
        const SwathManager::SectionsStatus confirmed =
            m_groundDecided
                ? m_confirmation(m_previousDesiredStatus, combined, std::fabs(speed) * interval, m_boomSections)
                : combined;
        // At a reversal the ground ahead is the ground just left, not an edge the noise moves the
        // test points across: a switch-off passes at once, before the boom goes back over it.
        const SwathManager::SectionsStatus settled = reversal ? confirmed.bitAnd(combined) : confirmed;
        // The filter runs in every mode, so its state keeps following the ground while the
        // operator has the sections on AllOn or Manual.
        const SwathManager::SectionsStatus filtered = (*m_flutterFilter)(settled);
        switch (m_pvaMode)
        {
        case FieldApplicationModel::Auto:
            result = filtered;
            break;
        case FieldApplicationModel::AllOn:
            result = SwathManager::SectionsStatus(true);
            break;
        // Manual leaves the result empty, so this decision asks for no section at all.
        case FieldApplicationModel::Manual:
            break;
        }
        // This comes after the mode switch on purpose of order: without usable GPS even AllOn
        // yields no open section.
        if (!m_position.haveUsableGps())
            result = SwathManager::SectionsStatus();
        // Only a decision made from the ground in Auto counts as decided. On the first fix after a
        // return to Auto the vote therefore applies without waiting for confirmation.
        decided = m_pvaMode == FieldApplicationModel::Auto && m_position.haveUsableGps();
    }
    m_groundDecided = decided;
    // The next vote is held against what was really asked for, after filter and mode, and not
    // against the raw vote.
    m_previousDesiredStatus = result;
    setDesiredStatus(result);
}

// ---- per fix ----

void FieldModelBoom::updateSectionLines()
{
    // A boom without width has no lines: its fractions would be 0/0. The last wide boom's lines
    // go with it, or the section decision would run over fewer lines than sections.
    if (!(m_boomLength > 0.0))
        m_sectionLines.clear();
    else if (m_boomSections >= 1 && m_position.haveVelocity())
    {
        // New lines need a velocity. Without one the last lines stay in place, as long as the boom
        // has a width.
        const CPosition g = m_position.position(2);
        m_sectionLines = Guidance::stSectionLines(xy(g.dGetEasting(), g.dGetNorthing()), m_position.dGetHeading(),
                                                  m_boomBackset, m_boomLength, m_widthFractions, sectionBacksets());
    }
    if (m_emittedSectionLines.bUpdate(m_sectionLines))
        emit sectionsMoved(m_sectionLines);
}

// Finds the stretch from the first open section to the last and its offset from the boom's middle.
// Closed sections between the two count as part of the width.
void FieldModelBoom::updateActiveSpan()
{
    if (m_boomSections < 1)
        return;
    const SwathManager::SectionsStatus open = estimatedSectionStatus();
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_boomSections; ++i)
        if (open.getBit(static_cast<unsigned>(i)))
        {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
    {
        // With nothing open there is no span, and both values go to zero so that no earlier span
        // lingers.
        m_activeSpanWidth = 0.0;
        m_activeSpanOffset = 0.0;
        return;
    }
    double left = 0.0;
    for (int i = 0; i < first; ++i)
        left += m_sectionWidths[i];
    double width = 0.0;
    for (int i = first; i <= last; ++i)
        width += m_sectionWidths[i];
    m_activeSpanWidth = width;
    // The offset is the span's centre minus the boom's centre. With four sections of 5.0 and the
    // last two open, left is 10, width is 10 and the offset is 15 - 10 = 5, toward the higher
    // sections. A span almost without width counts as centred.
    if (m_boomSections == 1 || width < 0.0001)
        m_activeSpanOffset = 0.0;
    else
        m_activeSpanOffset = (left + width / 2.0) - m_boomLength / 2.0;
}

// ---- boom status provider ----

std::uint32_t FieldModelBoom::uiGetOpenMask() const
{
    // Without valves this says that nothing is open, whereas estimatedSectionStatus falls back on
    // the reported status.
    return m_simulatedValves ? m_simulatedValves->uiGetOpenMask() : 0U;
}

bool FieldModelBoom::bIsOpen(int section) const
{
    // The mask has 32 bits, and shifting it by a negative amount or by 32 and more is undefined,
    // so such sections are answered as closed.
    if (section < 0 || section >= 32)
        return false;
    return ((uiGetOpenMask() >> section) & 1U) != 0;
}
