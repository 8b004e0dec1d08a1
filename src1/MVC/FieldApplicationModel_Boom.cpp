// The boom of the field application model: sections, the swath manager and the valves built from
// them, the applied-path maker by boom type, and the per-fix section decision.
#include "MVC/FieldApplicationModel.h"

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/AppliedPaths_SpreaderBoom.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuidePointProvider.h"
#include "Hardware/CSimulatedValves.h"
#include "Hardware/CVehicle.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>

namespace FieldApplicationModel
{

namespace
{

// The cast truncates toward zero, so 1.25 s becomes 1250 ms and 0.0015 s becomes 1 ms. A delay
// under one millisecond ends up as no delay.
int iMs(double seconds)
{
    return static_cast<int>(seconds * 1000.0);
}

// Builds a status with sections 0 to count - 1 set: a count of 3 sets bits 0, 1 and 2. A count of
// zero skips setBits and gives the empty status.
SwathManager::SectionsStatus ssFirstBits(int count)
{
    SwathManager::SectionsStatus status;
    if (count > 0)
        status.setBits(0U, static_cast<unsigned>(count), true);
    return status;
}

// Moves both ends of each line by the same vector, so length, direction and order are kept and
// entry i still belongs to section i. The input is left alone because updateSections needs the
// unshifted lines again on the next call.
std::vector<line> shifted(const std::vector<line>& lines, const xy& d)
{
    std::vector<line> out;
    out.reserve(lines.size());
    for (const line& l : lines)
        out.emplace_back(l.stP1 + d, l.stP2 + d);
    return out;
}

void vCheckSection(int section)
{
    SV_ASSERT(section >= 0 && section < Model::I_MAX_SECTIONS);
}

} // namespace

// ---- deferral guard ----

Model::DeferUpdatePva::DeferUpdatePva()
{
    // Guards may nest. While the level is above zero rebuildBoom returns at once, but the setters
    // still store their values, update the geometry and emit their signals.
    ++model().m_deferPvaUpdateLevel;
}

Model::DeferUpdatePva::~DeferUpdatePva()
{
    SV_ASSERT(model().m_deferPvaUpdateLevel > 0);
    // Only the outermost guard rebuilds. The rebuild reads the stored fields, so a whole series of
    // setter calls costs one rebuild, and it runs even when no setter was called under the guard.
    if (--model().m_deferPvaUpdateLevel == 0)
        model().rebuildBoom();
}

// ---- setters ----

void Model::setBoomSections(int numberOfSections)
{
    SV_ASSERT(numberOfSections >= 0 && numberOfSections <= I_MAX_SECTIONS);
    m_previousDesiredStatus = ssFirstBits(numberOfSections);
    m_boomSections = numberOfSections;
    // The order matters: the geometry gives the boom length and border fractions that
    // updateSectionLines reads, and hands guidance the spans from which rebuildBoom takes the
    // spray width. The signal comes last, when listeners can query the finished boom.
    recomputeBoomGeometry();
    updateSectionLines();
    rebuildBoom();
    recomputeActiveWidths();
    if (m_emittedBoomSections.bUpdate(numberOfSections))
        emit boomSectionsChanged(numberOfSections);
}

void Model::setSectionWidth(int section, double width)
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

// A backset moves a section along the direction of travel and leaves its width alone, so the boom
// geometry is not recomputed. The rebuild is needed because the backsets choose the path maker and
// its delay.
void Model::setSectionBackset(int section, double backset)
{
    vCheckSection(section);
    m_sectionBacksets[section] = backset;
    updateSectionLines();
    rebuildBoom();
}

void Model::setSectionLength(int section, double length)
{
    vCheckSection(section);
    // A change of up to 0.0001 causes neither a rebuild nor a signal: going from 2.0 to 2.00005 is
    // dropped, going to 2.001 passes. The stored value stays as it was, so small steps are
    // measured from the last accepted length.
    if (std::fabs(length - m_sectionLengths[section]) <= 0.0001)
        return;
    m_sectionLengths[section] = length;
    updateSectionLines();
    rebuildBoom();
    emit sectionLengthsChanged();
}

void Model::setBoomBackset(double backset)
{
    m_boomBackset = backset;
    // The vehicle keeps its own backset, so it must be told as well as the model's field, which
    // feeds the section lines and the path maker.
    m_vehicle->vSetBoomBackset(backset);
    updateSectionLines();
    rebuildBoom();
}

void Model::setGuidanceWidth(double width)
{
    // Guidance takes its own width and the section spans together, so the current spans are passed
    // again. The signal carries the width guidance reports back, not the argument.
    m_guidance->vReinitialize(width, sectionWidths());
    if (m_emittedGuidanceWidth.bUpdate(guidanceWidth()))
        emit guidanceWidthChanged(guidanceWidth());
}

void Model::setLateralGuidePointOffset(double offset)
{
    m_guidePointProvider->vSetOffset(offset);
}

// Both delay setters reach the live swath manager and valves through pushDelays, without a rebuild
// that would replace them. A later rebuild reads the same fields.
void Model::setDelayOnTime(double seconds)
{
    m_delayOnTime = seconds;
    pushDelays();
}

void Model::setDelayOffTime(double seconds)
{
    m_delayOffTime = seconds;
    pushDelays();
}

void Model::setValveProtectionDelay(float seconds)
{
    m_valveProtectionDelay = seconds;
    // The delay reaches the flutter filter only inside rebuildBoom, so without this call the new
    // value would wait for the next boom change.
    rebuildBoom();
}

void Model::setAbscTestPointMultiplier(double multiplier)
{
    m_abscTestPointMultiplier = multiplier;
    rebuildBoom();
}

void Model::setOverlapMode(CSwathManager::EOverlapMode mode)
{
    m_overlapMode = mode;
    // The two objects are tested separately because a boom with no sections drops its swath
    // manager in rebuildBoom while the path maker stays. When either is missing, the stored mode
    // is applied at the next rebuild.
    if (m_swathManager)
        m_swathManager->vSetOverlapMode(mode);
    if (m_pathMaker)
        m_pathMaker->setMode(mode);
    if (m_emittedOverlapMode.bUpdate(mode))
        emit overlapModeChanged(mode);
}

void Model::setAppliedTolerance(double tolerance)
{
    // The value goes to guidance at once and is also kept, because rebuildBoom hands it over
    // again.
    m_appliedTolerance = tolerance;
    m_guidance->vSetAppliedTolerance(tolerance);
}

void Model::setAppliedThinningDistanceCutoff(double cutoff)
{
    m_appliedThinningCutoff = cutoff;
    m_guidance->vSetAppliedThinningCutoff(cutoff);
}

void Model::setPvaMode(PvaMode mode)
{
    m_pvaMode = mode;
    if (m_emittedPvaMode.bUpdate(mode))
        emit pvaModeChanged(mode);
}

void Model::setNumZeroWidthSections(int count)
{
    m_numZeroWidthSections = count;
}

// ---- queries ----

int Model::boomSections() const
{
    SV_ASSERT(m_boomSections == int(sectionWidths().size()));
    return m_boomSections;
}

double Model::sectionWidth(int section) const
{
    vCheckSection(section);
    return m_sectionWidths[section];
}

double Model::sectionLength(int section) const
{
    vCheckSection(section);
    return m_sectionLengths[section];
}

// Widths are stored as double but the spans are float, so values are rounded here. activeWidthOf
// makes the same conversion so that its sums agree with these spans.
CSwathManager::CSpanWidths Model::sectionWidths() const
{
    CSwathManager::CSpanWidths widths;
    widths.reserve(static_cast<size_t>(m_boomSections));
    for (int i = 0; i < m_boomSections; ++i)
        widths.push_back(static_cast<float>(m_sectionWidths[i]));
    return widths;
}

// Copies only the sections in use. Entries past m_boomSections keep their values and come back
// into play when the boom gets more sections.
std::vector<double> Model::sectionBacksets() const
{
    return std::vector<double>(m_sectionBacksets.begin(), m_sectionBacksets.begin() + m_boomSections);
}

std::vector<double> Model::sectionLengths() const
{
    return std::vector<double>(m_sectionLengths.begin(), m_sectionLengths.begin() + m_boomSections);
}

double Model::sprayWidth() const
{
    return m_guidance->dGetSprayWidth();
}

double Model::guidanceWidth() const
{
    return m_guidance->dGetGuidanceWidth();
}

// The simulated valves follow the reported command with the on and off delays, so this is the
// state the sections are thought to be in now. Until valves have been built, the reported status
// stands in for it.
SwathManager::SectionsStatus Model::estimatedSectionStatus() const
{
    if (!m_simulatedValves)
        return m_reportedStatus;
    const std::uint32_t mask = m_simulatedValves->uiGetOpenMask();
    return mask == 0 ? SwathManager::SectionsStatus() : SwathManager::SectionsStatus(mask);
}

// ---- reported status and active widths ----

void Model::setReportedSectionStatus(const SwathManager::SectionsStatus& status)
{
    // Bits for sections the boom does not have are dropped: with three sections, a report of 11111
    // becomes 00111. The masked value is the one compared, so a change in absent sections alone is
    // no news.
    const SwathManager::SectionsStatus reported = status.bitAnd(m_presentSections);
    if (!m_emittedReported.bUpdate(reported))
        return;
    m_reportedStatus = reported;
    if (m_simulatedValves)
        m_simulatedValves->vSetCommand(reported.getBits(0U, 32U));
    recomputeReportedActiveWidth();
    emit reportedSectionStatusChanged(reported);
}

void Model::resetSections()
{
    // The desired status goes off before the spray lines end, so listeners hear of the switch-off
    // first.
    desiredSectionsOff();
    m_guidance->vEndAllSprayLines();
}

// Adds the widths of the set sections that exist: widths 2, 3 and 5 with sections 0 and 2 on give
// 7. Bits past m_boomSections are not looked at.
double Model::activeWidthOf(const SwathManager::SectionsStatus& status) const
{
    double width = 0.0;
    for (int i = 0; i < m_boomSections; ++i)
        if (status.getBit(static_cast<unsigned>(i)))
            width += static_cast<float>(m_sectionWidths[i]);
    return width;
}

void Model::recomputeReportedActiveWidth()
{
    const double width = activeWidthOf(m_reportedStatus);
    if (m_reportedActiveWidth.bUpdate(width))
        emit actualReportedActiveWidthChanged(width);
}

void Model::recomputeEstimatedActiveWidth()
{
    const double width = activeWidthOf(estimatedSectionStatus());
    if (m_estimatedActiveWidth.bUpdate(width))
        emit actualEstimatedActiveWidthChanged(width);
}

void Model::recomputeActiveWidths()
{
    recomputeReportedActiveWidth();
    recomputeEstimatedActiveWidth();
}

// ---- geometry and rebuild ----

void Model::recomputeBoomGeometry()
{
    m_boomLength = 0.0;
    m_presentSections = SwathManager::SectionsStatus();
    for (int i = 0; i < m_boomSections; ++i)
    {
        m_boomLength += m_sectionWidths[i];
        m_presentSections.setBit(static_cast<unsigned>(i), true);
    }
    // The decision history restarts with all present sections on. In combineDecisions this means
    // the next decision turns a section on if either of the two tested lines asks for it.
    m_previousDesiredStatus = m_presentSections;
    m_widthFractions.resize(static_cast<size_t>(m_boomSections), 0.0F);
    double sum = 0.0;
    // The loop stops one short because n sections have n - 1 inner borders. Widths 2, 3 and 5 make
    // a length of 10 and put the borders at 0.2 and 0.5.
    for (int i = 0; i + 1 < m_boomSections; ++i)
    {
        sum += m_sectionWidths[i];
        // A boom without width has no borders to place.
        m_widthFractions[i] = m_boomLength > 0.0 ? static_cast<float>(sum / m_boomLength) : 0.0F;
    }
    // The guidance width is read back and passed in unchanged; only the spans are new. The spray
    // width must be asked for after this call, since guidance derives it from them.
    m_guidance->vReinitialize(guidanceWidth(), sectionWidths());
    if (m_emittedSprayWidth.bUpdate(sprayWidth()))
        emit sprayWidthChanged(sprayWidth());
}

// Either object may be missing before the first rebuild, and the delays then wait in the fields.
// The valves take whole milliseconds, the swath manager seconds.
void Model::pushDelays()
{
    if (m_swathManager)
        m_swathManager->vSetLookAhead(m_delayOnTime, m_delayOffTime);
    if (m_simulatedValves)
        m_simulatedValves->vSetDelays(iMs(m_delayOnTime), iMs(m_delayOffTime));
}

// Replaces the swath manager, the valves and the path maker from the stored settings. A caller
// must have updated the geometry first, because the spray width and the present sections are only
// read here.
void Model::rebuildBoom()
{
    if (m_deferPvaUpdateLevel > 0)
        return;
    ++m_boomRebuilds;
    // The swath manager goes before the section count is tested, so a boom without sections is
    // left with none and updateSections then decides for all sections off.
    m_swathManager.reset();
    if (m_boomSections < 1)
        return;

    // One delay serves as both hold times: 0.5 s gives 500 ms twice. It must not be negative,
    // since converting a negative float to an unsigned type is undefined.
    const auto holdMs = static_cast<std::uint32_t>(m_valveProtectionDelay * 1000.0F);
    m_flutterFilter->vSetSectionCount(m_boomSections);
    m_flutterFilter->vSetHoldTimes(holdMs, holdMs);

    m_swathManager = std::make_unique<CSwathManager>(m_overlapMode, m_delayOnTime, m_delayOffTime, sprayWidth(),
                                                     m_guidance.get(), this, this, this, this);
    m_swathManager->vSetTestPointMultiplier(m_abscTestPointMultiplier);
    m_swathManager->vSetOverlapMode(m_overlapMode);
    if (m_pathMaker)
        m_pathMaker->setMode(m_overlapMode);

    CSwathManager::CSpanWidths widths = sectionWidths();
    // A single section narrower than 1.0 is widened for the swath manager only: 0.6 becomes 1.0,
    // 12 stays 12. The stored width and the path maker keep the true value.
    if (widths.size() == 1)
        widths[0] = std::max(widths[0], 1.0F);
    m_swathManager->vSetSectionGeometry(widths);

    m_guidance->vSetAppliedTolerance(m_appliedTolerance);
    m_guidance->vSetAppliedThinningCutoff(m_appliedThinningCutoff);

    m_simulatedValves = std::make_unique<CSimulatedValves>(m_boomSections, iMs(m_delayOnTime), iMs(m_delayOffTime));
    pushDelays();
    // New valves need the last reported status handed to them, because setReportedSectionStatus
    // drops a repeated report and would not send it again.
    m_simulatedValves->vSetCommand(m_reportedStatus.getBits(0U, 32U));

    rebuildPathMaker();
}

// Needs at least one section, since front() and the dereferenced minimum and maximum are undefined
// on empty vectors. rebuildBoom returns earlier for an empty boom.
void Model::rebuildPathMaker()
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
    // Straight means that each backset lies within 0.1 of the first and that the longest length is
    // exactly zero. Backsets 1.0, 1.05 and 0.95 count as straight; 1.0 and 1.2 do not.
    if (bmax - b0 <= 0.1 && bmin - b0 >= -0.1 && lmax == 0.0)
    {
        type = AppliedPaths::StraightType;
        delay = std::make_unique<AppliedPaths::TimeBasedDelay>(3.0);
        maker = std::make_unique<AppliedPaths::StraightBoom>(m_boomBackset, widths, 0.0);
    }
    else if (lmax != 0.0)
    {
        // A nonzero longest length makes the boom a spreader whatever its backsets are. The delay
        // distance is twice that length, so a length of 6 gives 12.
        type = AppliedPaths::SpreaderType;
        delay = std::make_unique<AppliedPaths::DistanceBasedDelay>(2.0 * lmax);
        maker = std::make_unique<AppliedPaths::SpreaderBoom>(m_boomBackset, widths, backsets, lengths, 1.0, 0.0);
    }
    else
    {
        // The type keeps its initial staggered value here. The delay distance is twice the largest
        // backset: backsets 0 and 1.5 give 3.
        delay = std::make_unique<AppliedPaths::DistanceBasedDelay>(2.0 * bmax);
        maker = std::make_unique<AppliedPaths::StaggeredBoom>(m_boomBackset, widths, backsets, 0.0);
    }
    // The mode must be set on each new maker, as setOverlapMode reaches only the maker in use at
    // the time.
    maker->setMode(m_overlapMode);

    if (type != m_boomType)
    {
        m_boomType = type;
        emit boomTypeChanged(type);
    }
    // The store flushes its path through the old maker, so the old pair goes only afterwards.
    m_guidance->vSetPathMaker(maker.get(), delay.get());
    // Moving the smart pointers leaves the objects where they are, so the raw pointers just given
    // to guidance stay valid for as long as these members hold them.
    m_pathMaker = std::move(maker);
    m_delayPolicy = std::move(delay);
}

// ---- section decision ----

void Model::setDesiredStatus(const SwathManager::SectionsStatus& status)
{
    m_desiredStatus = status;
    if (m_emittedDesired.bUpdate(status))
        emit desiredSectionStatusChanged(status);
}

void Model::desiredSectionsOff()
{
    setDesiredStatus(SwathManager::SectionsStatus());
}

SwathManager::SectionsStatus Model::combineDecisions(const SwathManager::SectionsStatus& previous,
                                                    const SwathManager::SectionsStatus& a,
                                                    const SwathManager::SectionsStatus& b)
{
    // Bitwise majority of three: a section is on if both tests say so, or if one does and it was
    // on before. With previous 1100, a 1010 and b 0110 the result is 1110. Where the tests
    // disagree the old state holds, which stops flicker at an edge.
    return previous.bitAnd(a.bitOr(b)).bitOr(a.bitAnd(b));
}

void Model::updateSections()
{
    if (!(m_havePosition && haveVelocity() && haveHeading()))
    {
        // The early return leaves m_previousDesiredStatus as it was, so the next complete fix
        // decides against the last computed result.
        desiredSectionsOff();
        return;
    }
    if (m_dropOutFix)
    {
        // The first fix after a drop-out shorter than a loss: its interval says nothing about the
        // receiver's rate, and a decision on lines lagged by the whole gap would be a guess. The
        // sections keep their states unless the operator chose Manual meanwhile.
        if (m_pvaMode == Manual)
            desiredSectionsOff();
        return;
    }
    SwathManager::SectionsStatus result;
    // Without sections, a swath manager or lines there is nothing to test, and the empty result
    // switches all sections off.
    if (m_boomSections >= 1 && m_swathManager && !m_sectionLines.empty())
    {
        const double h = dGetHeading();
        const double speed = dGetSpeed();
        // The heading is used as a mathematical angle in radians: 0 points along x, which is
        // easting in the section lines, and angles grow counterclockwise.
        const xy unit(std::cos(h), std::sin(h));
        // The second test line lies a quarter of a second of travel beyond the first: 1.0 at a
        // speed of 4.
        const xy advance = unit * (speed * 0.25);
        // Dividing milliseconds by 2000 gives half the fix interval in seconds. At 200 ms and a
        // speed of 4 the first line moves 0.4 ahead, and the second, with its advance, 1.4.
        const xy lag = unit * (speed * (m_ggaPeriodMs / 2000.0));
        const std::vector<line> linesA = shifted(m_sectionLines, lag);
        const std::vector<line> linesB = shifted(linesA, advance);
        SwathManager::SectionsStatus a;
        SwathManager::SectionsStatus b;
        if (m_boomType == AppliedPaths::SpreaderType)
        {
            const std::vector<double> lengths = sectionLengths();
            a = m_swathManager->ssComputeSpreadStatus(linesA, lengths);
            b = m_swathManager->ssComputeSpreadStatus(linesB, lengths);
        }
        else
        {
            a = m_swathManager->ssComputeDesiredStatus(linesA);
            b = m_swathManager->ssComputeDesiredStatus(linesB);
        }
        const SwathManager::SectionsStatus combined = combineDecisions(m_previousDesiredStatus, a, b);
        // The filter runs in every mode, so it keeps following the computed decision while AllOn
        // or Manual is chosen and is up to date on a return to Auto.
        const SwathManager::SectionsStatus filtered = (*m_flutterFilter)(combined);
        switch (m_pvaMode)
        {
        case Auto:
            result = filtered;
            break;
        case AllOn:
            result = SwathManager::SectionsStatus(true);
            break;
        // Manual leaves the result empty: the model itself then asks for no section.
        case Manual:
            break;
        }
        // This comes after the mode, so even AllOn gives way when the GPS is not usable.
        if (!haveUsableGps())
            result = SwathManager::SectionsStatus();
    }
    // The history holds the final result, after filter and mode. After Manual it is empty, so back
    // in Auto a section needs both tests to agree before the filter sees it on.
    m_previousDesiredStatus = result;
    setDesiredStatus(result);
}

} // namespace FieldApplicationModel
