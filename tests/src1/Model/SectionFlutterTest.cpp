// Section switches against the ground, in Auto, with receiver error: a pass driven back beside a
// previous one with 5 % overlap and across a headland strip; backing up over the pass just
// sprayed. Each section's switches are held against the ideal ones, found from
// GEOS's union of the ground the open sections really swept and the section's true place at each
// fix.
#include "ModelTestSupport.h"

#include "Model/FieldModelBoom.h"

#include "NoiseSource.h"
#include "SweepUnion.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace SectionFlutterTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;

namespace
{

constexpr int kSections = 15;
// Fifteen sections of 2.4 m: with 5 % overlap the edge section's centre lies 0.6 m inside the
// previous pass.
constexpr double kBoom = 36.0;
constexpr double kOverlap = 0.05;
constexpr double kDelay = 1.0;         // the valves' switch-on and switch-off times, seconds
constexpr float kValveHold = 0.5F;     // the valve protection delay, seconds
constexpr double kFixPeriod = 0.1;     // seconds
constexpr double kCurveLength = 100.0; // metres of the passes beside each other

// ---- the drive's true path: straight and circular pieces, in metres from (kE0, kN0) ----

struct SPose
{
    xy p;
    double h; // math angle of the way the vehicle faces
};

struct SPiece
{
    double length;
    double curvature; // 1/m, positive to the left
    FieldApplicationModel::PvaMode mode;
    int leg;      // 0 preparing, 1 the pass under test
    double speed; // m/s, 0 for the case's speed
    double sense = 1.0; // -1 backing up (the reverse input on), 0 standing
};

class Path
{
public:
    explicit Path(const SPose& start) : m_start(start) {}

    void vLine(double length, FieldApplicationModel::PvaMode mode, int leg = 0, double speed = 0.0)
    {
        m_pieces.push_back({length, 0.0, mode, leg, speed});
    }
    // Backs up straight, the reverse input on.
    void vBack(double length, FieldApplicationModel::PvaMode mode, int leg = 0, double speed = 0.0)
    {
        m_pieces.push_back({length, 0.0, mode, leg, speed, -1.0});
    }
    // Stands for the given seconds.
    void vStop(double seconds, FieldApplicationModel::PvaMode mode, int leg = 0)
    {
        m_pieces.push_back({seconds, 0.0, mode, leg, 1.0, 0.0});
    }
    // Turns by angle (radians, positive left) on the given radius.
    void vArc(double radius, double angle, FieldApplicationModel::PvaMode mode, int leg = 0, double speed = 0.0)
    {
        m_pieces.push_back({radius * std::fabs(angle), (angle > 0.0 ? 1.0 : -1.0) / radius, mode, leg, speed});
    }

    double dLength() const
    {
        double l = 0.0;
        for (const SPiece& p : m_pieces)
            l += p.length;
        return l;
    }

    // The pose at path distance s and the piece it lies on.
    SPose stPose(double s, const SPiece** piece) const
    {
        SPose at = m_start;
        for (const SPiece& p : m_pieces)
        {
            const double d = std::min(s, p.length);
            *piece = &p;
            at = stAlong(at, p.curvature, d * p.sense);
            s -= d;
            if (s <= 0.0)
                break;
        }
        return at;
    }

private:
    static SPose stAlong(const SPose& a, double k, double d)
    {
        if (k == 0.0)
            return {a.p + xy(std::cos(a.h), std::sin(a.h)) * d, a.h};
        const double h = a.h + k * d;
        return {a.p + xy(std::sin(h) - std::sin(a.h), std::cos(a.h) - std::cos(h)) * (1.0 / k), h};
    }

    SPose m_start;
    std::vector<SPiece> m_pieces;
};

// The true section lines of a boom centred on the antenna, section 0 on the left.
std::vector<line> trueSections(const SPose& pose)
{
    const xy right(std::sin(pose.h), -std::cos(pose.h));
    const double w = kBoom / kSections;
    std::vector<line> out;
    for (int i = 0; i < kSections; ++i)
        out.emplace_back(pose.p + right * (-kBoom / 2.0 + w * i), pose.p + right * (-kBoom / 2.0 + w * (i + 1)));
    return out;
}

// ---- the ideal: the ground under each section ----

// The ground the open sections swept, as GEOS's union, and the share of a line lying on it.
class Ground
{
public:
    Ground() : m_ctx(GEOS_init_r()) {}
    ~Ground()
    {
        if (m_prepared != nullptr)
            GEOSPreparedGeom_destroy_r(m_ctx, m_prepared);
        if (m_union != nullptr)
            GEOSGeom_destroy_r(m_ctx, m_union);
        for (GEOSGeometry* g : m_parts)
            GEOSGeom_destroy_r(m_ctx, g);
        GEOS_finish_r(m_ctx);
    }
    Ground(const Ground&) = delete;
    Ground& operator=(const Ground&) = delete;

    void vSweep(const line& a, const line& b)
    {
        // A section turning about a point between its ends sweeps a bow-tie: both triangles.
        const double d1 = SweepUnion::dCross(a.stP1, a.stP2, b.stP1);
        const double d2 = SweepUnion::dCross(a.stP1, a.stP2, b.stP2);
        const double d3 = SweepUnion::dCross(b.stP1, b.stP2, a.stP1);
        const double d4 = SweepUnion::dCross(b.stP1, b.stP2, a.stP2);
        if (d1 * d2 < 0.0 && d3 * d4 < 0.0)
        {
            const double t = d3 / (d3 - d4);
            const xy m = a.stP1 + (a.stP2 - a.stP1) * t;
            vRing({a.stP1, m, b.stP1});
            vRing({a.stP2, m, b.stP2});
            return;
        }
        vRing({a.stP1, a.stP2, b.stP2, b.stP1});
    }

    void vClose()
    {
        GEOSGeometry* all = GEOSGeom_createCollection_r(m_ctx, GEOS_GEOMETRYCOLLECTION, m_parts.data(),
                                                        static_cast<unsigned>(m_parts.size()));
        m_parts.clear();
        m_union = GEOSUnaryUnion_r(m_ctx, all);
        GEOSGeom_destroy_r(m_ctx, all);
        ASSERT_NE(m_union, nullptr);
        m_prepared = GEOSPrepare_r(m_ctx, m_union);
    }

    // The share of the line that lies on swept ground.
    double dCoveredShare(const line& l) const
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m_ctx, 2, 2);
        GEOSCoordSeq_setXY_r(m_ctx, seq, 0, l.stP1.x, l.stP1.y);
        GEOSCoordSeq_setXY_r(m_ctx, seq, 1, l.stP2.x, l.stP2.y);
        GEOSGeometry* g = GEOSGeom_createLineString_r(m_ctx, seq);
        double share = 0.0;
        if (GEOSPreparedContains_r(m_ctx, m_prepared, g) == 1)
            share = 1.0;
        else if (GEOSPreparedIntersects_r(m_ctx, m_prepared, g) == 1)
        {
            GEOSGeometry* on = GEOSIntersection_r(m_ctx, m_union, g);
            double len = 0.0;
            double all = 0.0;
            if (on != nullptr)
                GEOSLength_r(m_ctx, on, &len);
            GEOSLength_r(m_ctx, g, &all);
            GEOSGeom_destroy_r(m_ctx, on);
            share = all > 0.0 ? len / all : 0.0;
        }
        GEOSGeom_destroy_r(m_ctx, g);
        return share;
    }

private:
    void vRing(std::initializer_list<xy> pts)
    {
        if (GEOSGeometry* poly = SweepUnion::pRingPolygon(m_ctx, pts, 0.0, 0.0))
            m_parts.push_back(poly);
    }

    GEOSContextHandle_t m_ctx;
    std::vector<GEOSGeometry*> m_parts;
    GEOSGeometry* m_union = nullptr;
    const GEOSPreparedGeometry* m_prepared = nullptr;
};

// ---- the cases ----

enum class ELayout
{
    Beside, // back beside a previous pass of the given curvature, across a headland strip
    Back    // backing up 20 m over the pass just sprayed, then on past its end
};

struct SCase
{
    const char* name;
    double speed;     // m/s
    double curvature; // Beside: of the previous pass, 1/m, positive to the left; the pass under test lies to its right
    ELayout layout = ELayout::Beside;
};

std::string caseName(const ::testing::TestParamInfo<SCase>& info)
{
    return info.param.name;
}

struct SFix
{
    std::vector<line> sections; // true
    std::uint32_t open;         // valves open after the fix
    std::uint32_t desired;      // the sections the model wants, sent to the valves
    int leg;
    double curvature; // of the true path under the fix
};

// The pass backed over: its length and how far the vehicle backs up.
constexpr double kBackPass = 60.0;
constexpr double kBackUp = 20.0;

class SectionFlutter : public ::testing::TestWithParam<SCase>
{
protected:
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        Model& m = model();
        ModelTest::vSetBoom(std::vector<double>(kSections, kBoom / kSections));
        m.boomPart().setGuidanceWidth(kBoom);
        m.boomPart().setDelayOnTime(kDelay);
        m.boomPart().setDelayOffTime(kDelay);
        m.boomPart().setValveProtectionDelay(kValveHold);
        m.boomPart().setOverlapMode(CSwathManager::Overlap50);
        m.boomPart().setPvaMode(FieldApplicationModel::Manual);
    }

    // The layout, in metres from (kE0, kN0), for a boom of width W: a headland strip along
    // y = -W sprayed eastwards; round to the previous pass, which starts at (0, -2W - 30)
    // northwards, crosses the strip and from y = 0 curves away; a U-turn to the right; the pass
    // under test back beside it, 5 % of the boom over it, across the strip and on past the previous
    // pass's start. The preparing legs are driven at 5 m/s or faster.
    Path buildPath(const SCase& c) const
    {
        if (c.layout == ELayout::Back)
            return buildBackPath();
        using FieldApplicationModel::AllOn;
        using FieldApplicationModel::Auto;
        using FieldApplicationModel::Manual;
        const double pi = std::numbers::pi;
        const double w = kBoom;
        const double d = w * (1.0 - kOverlap);
        const double k = c.curvature;
        const double prep = std::max(c.speed, 5.0);
        Path path({xy(-w - 20.0, -w), 0.0});
        path.vLine(3.0 * w + 40.0, AllOn, 0, prep);
        path.vArc(10.0, -pi / 2.0, Manual, 0, prep);
        path.vLine(w, Manual, 0, prep);
        path.vArc(10.0, -pi / 2.0, Manual, 0, prep);
        path.vLine(2.0 * w + 10.0, Manual, 0, prep);
        path.vArc(10.0, -pi / 2.0, Manual, 0, prep);
        path.vLine(2.0 * w + 30.0, AllOn, 0, prep);
        const double curve = kCurveLength;
        if (k == 0.0)
            path.vLine(curve, AllOn, 0, prep);
        else
            path.vArc(1.0 / std::fabs(k), (k > 0.0 ? 1.0 : -1.0) * curve * std::fabs(k), AllOn, 0, prep);
        // On with the valves closing before the U-turn; the pass under test comes back beside it.
        path.vLine(prep * (kDelay + 0.5), Manual, 0, prep);
        path.vArc(d / 2.0, -pi, Manual);
        path.vLine(prep * (kDelay + 0.5), Auto, 1);
        if (k == 0.0)
            path.vLine(curve, Auto, 1);
        else
        {
            // Concentric with the previous pass, d further from its centre on a left curve.
            const double r = 1.0 / std::fabs(k) + (k > 0.0 ? d : -d);
            path.vArc(r, -(k > 0.0 ? 1.0 : -1.0) * curve * std::fabs(k), Auto, 1);
        }
        path.vLine(2.0 * w + 50.0, Auto, 1);
        return path;
    }

    // A pass eastwards in Auto; a stop; 20 m backed up along it; a stop; on past its end.
    static Path buildBackPath()
    {
        using FieldApplicationModel::Auto;
        Path path({xy(0.0, 0.0), 0.0});
        path.vLine(kBackPass, Auto, 0);
        path.vStop(2.0, Auto, 0);
        path.vBack(kBackUp, Auto, 1);
        path.vStop(1.0, Auto, 1);
        path.vLine(kBackUp + 20.0, Auto, 1);
        return path;
    }

    std::vector<SFix> drive(const SCase& c)
    {
        Model& m = model();
        const Path path = buildPath(c);
        DriveGen::CNoiseSource noise(20240612);
        DriveGen::CGaussMarkov driftE(0.08, 30.0, kFixPeriod);
        DriveGen::CGaussMarkov driftN(0.08, 30.0, kFixPeriod);
        std::vector<SFix> fixes;
        int ms = 36000000;
        const double total = path.dLength();
        const SPiece* piece = nullptr;
        for (double s = 0.0; s <= total; s += (piece->speed > 0.0 ? piece->speed : c.speed) * kFixPeriod)
        {
            const SPose pose = path.stPose(s, &piece);
            if (m.boomPart().pvaMode() != piece->mode)
                m.boomPart().setPvaMode(piece->mode);
            if (m.positionPart().vehicleInReverse() != (piece->sense < 0.0))
                m.positionPart().setVehicleInReverse(piece->sense < 0.0);
            clock.advance(std::chrono::milliseconds(100));
            ms += 100;
            const double e = pose.p.x + driftE.dNext(noise) + 0.01 * noise.dGaussian();
            const double n = pose.p.y + driftN.dNext(noise) + 0.01 * noise.dGaussian();
            m.updatePosition(ModelTest::fixAt(ModelTest::kE0 + e, ModelTest::kN0 + n, ms), 2, 138, 100, false);
            const std::uint32_t open = m.boomPart().estimatedSectionStatus().getBits(0, 32);
            const std::uint32_t desired = m.boomPart().desiredSectionStatus().getBits(0, 32);
            m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
            fixes.push_back({trueSections(pose), open, desired, piece->leg, piece->curvature});
        }
        return fixes;
    }

    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
};

struct SSwitch
{
    int fix;
    bool on;
};

// The metres a section's middle travels between two fixes.
double dSectionTravel(const std::vector<SFix>& fixes, int s, int from, int to)
{
    if (from > to)
        std::swap(from, to);
    double d = 0.0;
    for (int i = from; i < to; ++i)
    {
        const line& a = fixes[static_cast<size_t>(i)].sections[static_cast<size_t>(s)];
        const line& b = fixes[static_cast<size_t>(i) + 1].sections[static_cast<size_t>(s)];
        const xy ma = (a.stP1 + a.stP2) * 0.5;
        const xy mb = (b.stP1 + b.stP2) * 0.5;
        d += std::hypot(mb.x - ma.x, mb.y - ma.y);
    }
    return d;
}

TEST_P(SectionFlutter, SectionsSwitchWhereTheGroundChanges)
{
    const SCase& c = GetParam();
    const std::vector<SFix> fixes = drive(c);

    // The ground the drive sprayed before the pass under test.
    Ground ground;
    size_t first = 0;
    for (size_t i = 1; i < fixes.size() && fixes[i].leg == 0; ++i)
    {
        for (int s = 0; s < kSections; ++s)
            if ((fixes[i].open >> s) & 1U)
                ground.vSweep(fixes[i - 1].sections[s], fixes[i].sections[s]);
        first = i + 1;
    }
    ground.vClose();
    // The valves need their switch-on time, and the vehicle model a few fixes, at the pass's start.
    first += static_cast<size_t>(std::lround((kDelay + 1.5) / kFixPeriod));
    ASSERT_LT(first + 100, fixes.size());

    // A command takes effect after the valves' delay: it is due where the section will then be.
    const auto lead = static_cast<size_t>(std::lround(kDelay / kFixPeriod));

    // Where the pass's curve ends, no prediction from the way behind can see it coming: the boom is
    // carried on along the curve, k d^2 / 2 off for a look-ahead d of the valves' delay and the
    // switch confirmation's distance. Where that reaches the overlapped edge section's margin (0.6
    // m less a decimetre of receiver error), that section may switch on and off again there once:
    // the curve's end, not the ground. The pass under test runs southwards: its west end, the last
    // section, lies over the previous pass.
    const int edge = kSections - 1;
    size_t curveEnd = 0;
    for (size_t i = first; i < fixes.size() && curveEnd == 0; ++i)
        if (fixes[i].curvature == 0.0 && fixes[i - 1].curvature != 0.0 && fixes[i].leg == 1)
            curveEnd = i;
    const double passRadius =
        c.curvature == 0.0
            ? 0.0
            : 1.0 / std::fabs(c.curvature) + (c.curvature > 0.0 ? 1.0 : -1.0) * kBoom * (1.0 - kOverlap);
    const double lookAhead = c.speed * kDelay + FieldModelBoom::kConfirmationDistance;
    const double endMiss = passRadius > 0.0 ? lookAhead * lookAhead / (2.0 * passRadius) : 0.0;
    const bool endPulseAllowed = endMiss >= kBoom / kSections / 4.0 - 0.1;
    const auto endWindow = static_cast<int>(std::lround(lookAhead / c.speed / kFixPeriod));
    int endPulses = 0;
    std::string report;
    int extra = 0;
    double worst = 0.0; // metres a section travelled between a switch and its ideal
    for (int s = 0; s < kSections; ++s)
    {
        auto idealAt = [&](size_t i) { return ground.dCoveredShare(fixes[i + lead].sections[s]) < 0.5; };
        auto actualAt = [&](size_t i) { return ((fixes[i].desired >> s) & 1U) != 0; };
        std::vector<SSwitch> ideal;
        std::vector<SSwitch> actual;
        bool idealOn = idealAt(first);
        bool actualOn = actualAt(first);
        const bool startsAsIdeal = actualOn == idealOn;
        for (size_t i = first + 1; i + lead < fixes.size(); ++i)
        {
            const bool io = idealAt(i);
            const bool ao = actualAt(i);
            if (io != idealOn)
                ideal.push_back({static_cast<int>(i), io});
            if (ao != actualOn)
                actual.push_back({static_cast<int>(i), ao});
            idealOn = io;
            actualOn = ao;
        }
        // A switch the ideal made before the pass's start, which the comparison leaves out, may
        // come late by the travel any switch may: the section comes to the ideal's state within it.
        if (!startsAsIdeal)
        {
            const bool late = !actual.empty() && (ideal.empty() || actual[0].fix < ideal[0].fix) &&
                              dSectionTravel(fixes, s, static_cast<int>(first), actual[0].fix) <= 1.0;
            EXPECT_TRUE(late) << "section " << s + 1 << " at the pass's start";
            if (late)
                actual.erase(actual.begin());
        }
        // The curve's end: on and off again within the look-ahead after it.
        if (s == edge && endPulseAllowed && curveEnd > 0 && actual.size() == ideal.size() + 2)
        {
            for (size_t k = 0; k + 1 < actual.size(); ++k)
            {
                const int since = actual[k].fix - static_cast<int>(curveEnd);
                if (actual[k].on && !actual[k + 1].on && since >= -endWindow &&
                    actual[k + 1].fix - static_cast<int>(curveEnd) <= endWindow)
                {
                    actual.erase(actual.begin() + static_cast<long>(k), actual.begin() + static_cast<long>(k) + 2);
                    ++endPulses;
                    break;
                }
            }
        }
        report += " " + std::to_string(actual.size()) + "/" + std::to_string(ideal.size());
        extra += std::abs(static_cast<int>(actual.size()) - static_cast<int>(ideal.size()));
        EXPECT_EQ(actual.size(), ideal.size()) << "section " << s + 1;
        if (actual.size() != ideal.size())
            continue;
        for (size_t k = 0; k < actual.size(); ++k)
        {
            EXPECT_EQ(actual[k].on, ideal[k].on) << "section " << s + 1 << " switch " << k;
            const int off = actual[k].fix - ideal[k].fix;
            const double travel = dSectionTravel(fixes, s, actual[k].fix, ideal[k].fix);
            worst = std::max(worst, travel);
            // At working speed within a fix; slower, within the receiver's drift and the heading's
            // jitter, which turns the boom's ends by decimetres at walking pace. On a curve each
            // section is held to its own travel, or a fix where it races: the inner end hardly
            // moves, the outer end more than the middle.
            if (c.speed >= 8.0 || std::abs(off) <= 1)
            {
                EXPECT_LE(std::abs(off), 1) << "section " << s + 1 << " switch " << k;
            }
            else
            {
                // The overlapped edge section, 9 m out, leaving the headland's turn at a walk on a
                // curve: the heading's lag on the turn's way out swings it forward by a metre.
                const double bound = s == edge && c.curvature != 0.0 && c.speed < 2.0 ? 1.15 : 1.0;
                EXPECT_LE(travel, bound) << "section " << s + 1 << " switch " << k << " at fix " << actual[k].fix
                                         << ", the ideal at " << ideal[k].fix;
            }
        }
    }
    EXPECT_LE(endPulses, endPulseAllowed ? 1 : 0);
    std::printf("%s: switches per section (actual/ideal):%s; %d off the ideal count, worst %.2f m from its place; "
                "%d pulse(s) at the curve's end, where the prediction misses by %.2f m\n",
                c.name, report.c_str(), extra, worst, endPulses, endMiss);
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndCurves, SectionFlutter,
                         ::testing::Values(SCase{"Straight1", 1.0, 0.0}, SCase{"Straight3", 3.0, 0.0},
                                           SCase{"Straight8", 8.0, 0.0}, SCase{"Gentle1", 1.0, 1.0 / 300.0},
                                           SCase{"Gentle3", 3.0, 1.0 / 300.0}, SCase{"Gentle8", 8.0, 1.0 / 300.0},
                                           SCase{"TightLeft1", 1.0, 1.0 / 90.0}, SCase{"TightLeft3", 3.0, 1.0 / 90.0},
                                           SCase{"TightLeft8", 8.0, 1.0 / 90.0},
                                           SCase{"TightRight1", 1.0, -1.0 / 90.0},
                                           SCase{"TightRight3", 3.0, -1.0 / 90.0},
                                           SCase{"TightRight8", 8.0, -1.0 / 90.0}),
                         caseName);

class SectionFlutterBackingUp : public SectionFlutter
{
};

// The reverse input on, the heading the way the vehicle faces and the speed negative: the look-ahead
// goes behind the boom, over the ground just sprayed, and nothing opens until the pass's end.
TEST_P(SectionFlutterBackingUp, OverThePassJustSprayedOpensNoSection)
{
    const SCase& c = GetParam();
    const std::vector<SFix> fixes = drive(c);
    bool sprayed = false;
    int opened = 0;
    int firstOpen = -1;
    int lastFix = -1;
    size_t end = 0; // the first fix whose look-ahead could reach beyond the pass
    for (size_t i = 0; i < fixes.size(); ++i)
    {
        if (fixes[i].leg == 0)
        {
            sprayed = sprayed || fixes[i].open == (1U << kSections) - 1U;
            continue;
        }
        const xy mid = (fixes[i].sections[0].stP1 + fixes[i].sections[kSections - 1].stP2) * 0.5;
        if (mid.x > kBackPass - c.speed * kDelay - 2.0)
        {
            end = i;
            break;
        }
        lastFix = static_cast<int>(i);
        if (fixes[i].desired != 0U || fixes[i].open != 0U)
        {
            ++opened;
            if (firstOpen < 0)
                firstOpen = static_cast<int>(i);
        }
    }
    ASSERT_TRUE(sprayed) << "the pass was sprayed with every section open";
    ASSERT_GT(end, 0U);
    EXPECT_EQ(opened, 0) << "fixes with a section wanted or open, the first at fix " << firstOpen << " of "
                         << lastFix;
    // On past the pass's end every section comes on again.
    EXPECT_EQ(fixes.back().desired, (1U << kSections) - 1U);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SectionFlutterBackingUp,
                         ::testing::Values(SCase{"At1", 1.0, 0.0, ELayout::Back},
                                           SCase{"At3", 3.0, 0.0, ELayout::Back}),
                         caseName);

} // namespace

}  // namespace SectionFlutterTestFile
