// The per-fix road of the field application model without the model: vehicle model, guide point,
// section lines, swath manager with its flutter filter and simulated valves, the guidance engine
// with its applied-region store, and the guidance solution. Shared by the drive scenarios and the
// benchmark.
#pragma once

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/AppliedRegions.h"
#include "AgData/CBoundaryTest.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CRecordObjectSet.h"
#include "Guidance/BoomSectionLines.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/CBoomStatusProvider.h"
#include "Guidance/CGuidance.h"
#include "Guidance/CSwathManager.h"
#include "Guidance/GuidePointProvider.h"
#include "Guidance/SimpleTurnLocationPredictor.h"
#include "Hardware/CSimulatedValves.h"
#include "Hardware/CVehicle.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace GuidanceRoad
{

// No field boundary: everywhere is inside.
class OpenField : public Guidance::CBoundaryTest
{
public:
    bool bTestInside(const xy&) override { return true; }
};

// Lets the swath manager ask for the open sections through the CBoomStatusProvider interface,
// answering with what the simulated valves report and not with what was last commanded.
class ValveState : public CBoomStatusProvider
{
public:
    explicit ValveState(CSimulatedValves* v) : m_pValves(v) {}
    std::uint32_t uiGetOpenMask() const override { return m_pValves->uiGetOpenMask(); }

private:
    // Not owned. In Road it points at m_valves, which is declared before the ValveState and so
    // outlives it.
    CSimulatedValves* m_pValves;
};

// What one fix produced. A fix without a known velocity returns these defaults, and without a
// guidance pattern the first three fields keep theirs, so check bGuidance before reading dSigned
// or iPass: a pass of 0 is also a real pass.
struct SStep
{
    bool bGuidance = false;
    double dSigned = 0.0; // cross-track, positive when the guide lies to the right
    int iPass = 0;
    std::uint32_t uiOpen = 0;
};

class Road
{
public:
    // The swath manager takes both delays as they stand, while the valves take them times 1000 as
    // integers, here 600 and 400. Both use the same constants so that they agree.
    static constexpr double kDelayOn = 0.6;
    static constexpr double kDelayOff = 0.4;

    // Several members are handed the address of m_vehicle or m_valves while being built, so the
    // declaration order below matters. Each section gets a backset of 0.0; only the boom as a
    // whole has one.
    Road(double dGuidanceWidth, const std::vector<float>& widths, double dBackset)
        : m_widths(widths), m_backsets(widths.size(), 0.0), m_dBackset(dBackset), m_predictor(&m_vehicle),
          m_guidePoint(&m_vehicle, 0.0), m_locator(&m_vehicle), m_maker(dBackset, widths, 0.0),
          m_valves(static_cast<int>(widths.size()), static_cast<int>(kDelayOn * 1000),
                   static_cast<int>(kDelayOff * 1000)),
          m_valveState(&m_valves), m_filter(static_cast<int>(widths.size()), 1000, 1000, 0)
    {
        m_vehicle.vSetBoomBackset(dBackset);
        CGuidance::CInitializer init;
        init.vSetGuidanceWidth(dGuidanceWidth);
        init.vSetSprayWidth(dGuidanceWidth);
        init.vSetGuidelineData(std::make_unique<CGeoObjectSet>(0, 0));
        init.vSetAppliedData(nullptr);
        init.vSetCircleData(std::make_unique<CGeoObjectSet>(0, 0));
        init.vSetBoomLocator(&m_locator);
        init.vSetDelayPolicy(&m_delay);
        init.vSetPathMaker(&m_maker);
        init.vSetGuidePointProvider(&m_guidePoint);
        init.vSetVelocityProvider(&m_vehicle);
        // The initializer is moved from here and must not be used again. The engine has to exist
        // before the manager below, which receives its raw pointer.
        m_engine = std::make_unique<CGuidance>(std::move(init));
        m_engine->vReinitialize(dGuidanceWidth, widths);
        // The manager's spray width is the sum of the sections, not dGuidanceWidth: three sections
        // of 6.096 give 18.288.
        double dSpray = 0.0;
        for (float f : widths)
            dSpray += f;
        m_manager =
            std::make_unique<CSwathManager>(CSwathManager::Overlap50, kDelayOn, kDelayOff, dSpray, m_engine.get(),
                                            &m_boundary, &m_predictor, &m_vehicle, &m_valveState);
        m_manager->vSetSectionGeometry(widths);
        m_valves.vSetCommand(0);
    }
    // Members point at one another, so a copy would still refer to the vehicle, valves and engine
    // of its source.
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    // One fix down the whole road; the caller advances the clock.
    SStep step(const CGPSPosition& fix)
    {
        // The vehicle takes the fix first, because the heading, speed and guide point used further
        // down are read from it or through it.
        m_vehicle.iUpdate(fix, false);
        m_predictor.vNewPosition(fix);
        SStep s;
        if (!m_vehicle.bKnowVelocity())
        {
            // Without a velocity there is no heading to lay the section lines along. The engine
            // still gets the fix, but with no lines and a cleared status, and clearing m_desired
            // also stops old section states from being held over into the next decision.
            m_engine->vEndAllSprayLines();
            m_desired = SwathManager::SectionsStatus();
            m_engine->vNewPosition(fix, std::vector<line>(), m_desired);
            return s;
        }
        // The heading is used as an angle in radians from the x axis towards y: the look-ahead
        // takes its cosine for x and its sine for y.
        const double h = m_vehicle.dGetHeading();
        const xy g = m_guidePoint.stGetGuidePoint(fix.stGetXY());
        const std::vector<line> now = Guidance::stSectionLinesFromWidths(g, h, m_dBackset, m_widths, m_backsets);
        // The second decision a quarter second of travel later; where the two disagree the section
        // keeps what it had.
        const xy ahead(std::cos(h) * m_vehicle.dGetSpeed() * 0.25, std::sin(h) * m_vehicle.dGetSpeed() * 0.25);
        // The later lines are the present ones shifted without turning. At a speed of 4 the shift
        // is 4 * 0.25 = 1 along the heading.
        std::vector<line> later = now;
        for (line& l : later)
            l = line(xy(l.stP1.x + ahead.x, l.stP1.y + ahead.y), xy(l.stP2.x + ahead.x, l.stP2.y + ahead.y));
        const SwathManager::SectionsStatus a = m_manager->ssComputeDesiredStatus(now);
        const SwathManager::SectionsStatus b = m_manager->ssComputeDesiredStatus(later);
        // Where both decisions agree their bit is taken, elsewhere the bit from the previous fix
        // stays. With a = 110, b = 011 and m_desired = 100, the agreed part is 010, the held part
        // is 101 & 100 = 100, and the filter receives 110. The filtered result is what the next
        // fix holds on to.
        m_desired = m_filter(a.bitAnd(b).bitOr(a.bitXor(b).bitAnd(m_desired)));
        m_valves.vSetCommand(m_desired.getBits(0, 32));

        // The engine is given the desired sections, not the valves' open mask, together with the
        // lines at the present position; the later lines serve only the decision above.
        m_engine->vNewPosition(fix, now, m_desired);
        vDrainJournals();
        if (m_engine->eGetGuidancePattern() != Guidance::I_PATTERN_NONE)
        {
            double dAngle = 0.0;
            double dCross = 0.0;
            Guidance::CrossTrackDirection e = Guidance::OnLine;
            bool bOnApplied = false;
            s.bGuidance = m_engine->vChristmasTree(dAngle, dCross, e, m_tree, bOnApplied, m_vehicle);
            // The engine reports a distance and a direction separately. A cross-track of 0.3 with
            // MoveToLeft becomes -0.3; any other direction leaves the value as it came.
            s.dSigned = e == Guidance::MoveToLeft ? -dCross : dCross;
            s.iPass = m_engine->iGetSwathNumber();
        }
        s.uiOpen = m_valves.uiGetOpenMask();
        return s;
    }

    CGuidance& engine() { return *m_engine; }
    // Bytes the job's applied-region files would have grown by.
    std::size_t uiJournalBytes() const { return m_uiJournalBytes; }
    CVehicle& vehicle() { return m_vehicle; }
    // Filled by the engine during step() when a pattern is set. A fix that skips guidance leaves
    // the previous contents in place.
    const std::vector<xy>& tree() const { return m_tree; }

private:
    // The data controller appends each level's new journal records to its file after every fix.
    void vDrainJournals()
    {
        AppliedRegions::AppliedRegions& store = m_engine->clGetAppliedRegions();
        for (unsigned i = 0; i < store.count(); ++i)
        {
            // The serializer appends, so the buffer must be emptied for each level. Otherwise
            // levels of 10 and 5 bytes would count as 10 + 15 instead of 15. Only the size is
            // kept; the bytes themselves are dropped.
            m_journal.clear();
            store.serializePendingDeltas(i, std::back_inserter(m_journal));
            m_uiJournalBytes += m_journal.size();
        }
    }

    std::vector<float> m_widths;
    std::vector<double> m_backsets;
    double m_dBackset;
    // Declared ahead of the predictor, guide point and locator, which keep its address.
    CVehicle m_vehicle;
    Guidance::SimpleTurnLocationPredictor m_predictor;
    Guidance::CVehicleGuidePointProvider m_guidePoint;
    Guidance::CVehicleBoomOffsetProvider m_locator;
    AppliedPaths::NoDelay m_delay;
    AppliedPaths::StraightBoom m_maker;
    OpenField m_boundary;
    CSimulatedValves m_valves;
    ValveState m_valveState;
    CSwathManager::CFlutterFilter m_filter;
    std::unique_ptr<CGuidance> m_engine;
    // Declared after m_engine so that it is destroyed first, as it was given a pointer to the
    // engine.
    std::unique_ptr<CSwathManager> m_manager;
    // Carried from fix to fix: it supplies the held bits when the two decisions in step() differ.
    SwathManager::SectionsStatus m_desired;
    std::vector<xy> m_tree;
    std::vector<std::uint8_t> m_journal;
    std::size_t m_uiJournalBytes = 0;
};

} // namespace GuidanceRoad
