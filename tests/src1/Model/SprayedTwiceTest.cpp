// Ground sprayed twice in Auto, held against the ground: a boom backing up along the pass it has
// just sprayed, and a headland lap round an L-shaped field with sharp corners followed by the
// passes inside it. What the valves really covered is GEOS's union of the open sections' sweeps
// where the boom truly was; the headland drive's double coverage is set against an ideal
// controller that knows where the boom will be and, like the console's store, does not see
// ground painted in the last 3 s.
#include "ModelTestSupport.h"

#include "Model/FieldModelBoom.h"
#include "Model/FieldModelPosition.h"

#include "NoiseSource.h"
#include "SweepUnion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace SprayedTwiceTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;

namespace
{

// The factory boom: 15 sections over 18.288 m at the antenna, valves 1 s on and 1 s off, a
// section held 0.5 s after it switches.
constexpr int kSections = 15;
constexpr double kBoom = 18.288;
constexpr double kDelay = 1.0;
constexpr float kValveHold = 0.5F;
constexpr double kFixPeriod = 0.1;
constexpr std::uint32_t kAll = (1U << kSections) - 1U;
// The store shows ground painted this long ago and earlier.
constexpr double kStoreHold = 3.0;

struct SPose
{
    xy p;
    double h; // math angle of the way the vehicle faces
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

void vSetUpBoom()
{
    ModelTest::vUseDriveZone();
    Model& m = model();
    ModelTest::vSetBoom(std::vector<double>(kSections, kBoom / kSections));
    m.boomPart().setBoomBackset(0.0);
    m.boomPart().setGuidanceWidth(kBoom);
    m.boomPart().setDelayOnTime(kDelay);
    m.boomPart().setDelayOffTime(kDelay);
    m.boomPart().setValveProtectionDelay(kValveHold);
    m.boomPart().setOverlapMode(CSwathManager::Overlap50);
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
}

// When each cell of a 10 cm grid was first painted: the ideal controller's view of the ground and
// the test's view of what a pass covered. Cheaper than a growing GEOS union asked once a fix.
class PaintGrid
{
public:
    PaintGrid(double x0, double y0, double size)
        : m_x0(x0), m_y0(y0), m_n(static_cast<int>(size / kCell)),
          m_when(static_cast<size_t>(m_n) * static_cast<size_t>(m_n), std::numeric_limits<float>::infinity())
    {
    }

    // The ground a section swept from line a to line b, at time t: a quadrilateral, or a bow-tie's
    // two triangles when it turned about a point between its ends.
    void vPaint(const line& a, const line& b, double t)
    {
        const double d1 = SweepUnion::dCross(a.stP1, a.stP2, b.stP1);
        const double d2 = SweepUnion::dCross(a.stP1, a.stP2, b.stP2);
        const double d3 = SweepUnion::dCross(b.stP1, b.stP2, a.stP1);
        const double d4 = SweepUnion::dCross(b.stP1, b.stP2, a.stP2);
        if (d1 * d2 < 0.0 && d3 * d4 < 0.0)
        {
            const double k = d3 / (d3 - d4);
            const xy m = a.stP1 + (a.stP2 - a.stP1) * k;
            vTriangle(a.stP1, m, b.stP1, t);
            vTriangle(a.stP2, m, b.stP2, t);
            return;
        }
        vTriangle(a.stP1, a.stP2, b.stP2, t);
        vTriangle(a.stP1, b.stP2, b.stP1, t);
    }

    // The share of the line over ground painted at or before time t.
    double dShare(const line& l, double t) const
    {
        constexpr int kSamples = 24;
        int painted = 0;
        for (int i = 0; i < kSamples; ++i)
        {
            const xy p = l.stP1 + (l.stP2 - l.stP1) * ((i + 0.5) / kSamples);
            const float* w = pCell(p);
            painted += w != nullptr && *w <= t ? 1 : 0;
        }
        return static_cast<double>(painted) / kSamples;
    }

private:
    static constexpr double kCell = 0.1;

    const float* pCell(const xy& p) const
    {
        const int i = static_cast<int>(std::floor((p.x - m_x0) / kCell));
        const int j = static_cast<int>(std::floor((p.y - m_y0) / kCell));
        if (i < 0 || j < 0 || i >= m_n || j >= m_n)
            return nullptr;
        return &m_when[static_cast<size_t>(j) * static_cast<size_t>(m_n) + static_cast<size_t>(i)];
    }

    void vTriangle(const xy& a, const xy& b, const xy& c, double t)
    {
        const double area = SweepUnion::dCross(a, b, c);
        if (std::fabs(area) < 1e-9)
            return;
        const int i0 = std::max(0, static_cast<int>(std::floor((std::min({a.x, b.x, c.x}) - m_x0) / kCell)));
        const int i1 = std::min(m_n - 1, static_cast<int>(std::floor((std::max({a.x, b.x, c.x}) - m_x0) / kCell)));
        const int j0 = std::max(0, static_cast<int>(std::floor((std::min({a.y, b.y, c.y}) - m_y0) / kCell)));
        const int j1 = std::min(m_n - 1, static_cast<int>(std::floor((std::max({a.y, b.y, c.y}) - m_y0) / kCell)));
        const double s = area > 0.0 ? 1.0 : -1.0;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
            {
                const xy p(m_x0 + (i + 0.5) * kCell, m_y0 + (j + 0.5) * kCell);
                if (s * SweepUnion::dCross(a, b, p) < 0.0 || s * SweepUnion::dCross(b, c, p) < 0.0 ||
                    s * SweepUnion::dCross(c, a, p) < 0.0)
                    continue;
                float& w = m_when[static_cast<size_t>(j) * static_cast<size_t>(m_n) + static_cast<size_t>(i)];
                w = std::min(w, static_cast<float>(t));
            }
    }

    double m_x0;
    double m_y0;
    int m_n;
    std::vector<float> m_when;
};

// Feeds one fix of a true pose to the model with 1 cm of receiver noise, the valves reporting what
// the model wants; returns the valves' state after it.
struct SFixResult
{
    std::uint32_t open;
    std::uint32_t desired;
};

class Feeder
{
public:
    explicit Feeder(SvClock::FakeClock& clock) : m_clock(clock) {}

    SFixResult feed(const SPose& pose)
    {
        Model& m = model();
        m_clock.advance(std::chrono::milliseconds(100));
        m_ms += 100;
        const double e = pose.p.x + 0.01 * m_noise.dGaussian();
        const double n = pose.p.y + 0.01 * m_noise.dGaussian();
        m.updatePosition(ModelTest::fixAt(ModelTest::kE0 + e, ModelTest::kN0 + n, m_ms), 2, 138, 100, false);
        const SFixResult r{m.boomPart().estimatedSectionStatus().getBits(0, 32),
                           m.boomPart().desiredSectionStatus().getBits(0, 32)};
        m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
        return r;
    }

private:
    SvClock::FakeClock& m_clock;
    DriveGen::CNoiseSource m_noise{20261217};
    int m_ms = 36000000;
};

// A drive of straights and arcs (curvature 1/m, positive to the left) at one speed.
class Path
{
public:
    explicit Path(const SPose& start) : m_end(start) {}

    void vLine(double length, int leg) { vPiece(length, 0.0, leg); }
    // Turns by angle (radians, positive left) on the given radius.
    void vArc(double radius, double angle, int leg)
    {
        vPiece(radius * std::fabs(angle), (angle > 0.0 ? 1.0 : -1.0) / radius, leg);
    }
    // Straight on to the corner at v less the radius, round it onto the heading h, on the radius.
    void vCorner(const xy& v, double h, double radius, int leg)
    {
        const xy d(std::cos(m_end.h), std::sin(m_end.h));
        const double along = (v.x - m_end.p.x) * d.x + (v.y - m_end.p.y) * d.y;
        double turn = h - m_end.h;
        while (turn > std::numbers::pi)
            turn -= 2.0 * std::numbers::pi;
        while (turn < -std::numbers::pi)
            turn += 2.0 * std::numbers::pi;
        const double tangent = radius * std::tan(std::fabs(turn) / 2.0);
        vLine(along - tangent, leg);
        vArc(radius, turn, leg);
    }
    const SPose& end() const { return m_end; }

    // Poses step metres apart from the start, each with its leg.
    void vSample(double step, std::vector<SPose>& poses, std::vector<int>& legs) const
    {
        SPose at = m_start;
        double into = 0.0; // metres into the current piece
        for (const SPiece& p : m_pieces)
        {
            while (into <= p.length)
            {
                poses.push_back(stAlong(at, p.curvature, into));
                legs.push_back(p.leg);
                into += step;
            }
            into -= p.length;
            at = stAlong(at, p.curvature, p.length);
        }
    }

private:
    struct SPiece
    {
        double length;
        double curvature;
        int leg;
    };

    void vPiece(double length, double curvature, int leg)
    {
        if (m_pieces.empty())
            m_start = m_end;
        m_pieces.push_back({length, curvature, leg});
        m_end = stAlong(m_end, curvature, length);
    }

    static SPose stAlong(const SPose& a, double k, double d)
    {
        if (k == 0.0)
            return {a.p + xy(std::cos(a.h), std::sin(a.h)) * d, a.h};
        const double h = a.h + k * d;
        return {a.p + xy(std::sin(h) - std::sin(a.h), std::cos(a.h) - std::cos(h)) * (1.0 / k), h};
    }

    SPose m_start;
    SPose m_end;
    std::vector<SPiece> m_pieces;
};

// ---- backing up over the pass just sprayed ----

struct SBackCase
{
    const char* name;
    double speed;      // m/s, forward and backing up
    bool reverseInput; // the machine's reverse signal is set while it backs up
    double stop;       // seconds standing before backing up
    // The pass ends half a metre into a strip across it, sprayed before: its sections close as it
    // brakes.
    bool ontoSprayed;
    // Held at today's figures: section-seconds wanted over the pass from the reversal on, and m²
    // covered twice beyond what the drive gave before it.
    double maxWanted;
    double maxTwice;
};

void PrintTo(const SBackCase& c, std::ostream* os)
{
    *os << c.name;
}

// The drive along the x axis: speeds up at 1 m/s² to the case's speed, sprays 60 m, brakes at
// 1 m/s², stands, backs up 20 m the same way, stands 2 s. The reverse signal comes half a second
// before the vehicle moves back.
struct SBackFix
{
    SPose pose;
    int phase;      // 0 the pass, 1 the stop at its end, 2 backing up and standing after it
    bool reversing; // the reverse signal, when the case gives it
};

std::vector<SBackFix> backDrive(const SBackCase& c)
{
    constexpr double kBack = 20.0;
    constexpr double kAccel = 1.0;
    std::vector<SBackFix> fixes;
    double x = 0.0;
    double v = 0.0;
    double end = 60.0;
    if (c.ontoSprayed)
    {
        // The strip, x 60 to 78.3 northwards, then round to the pass's start at (-10, 0) eastwards.
        const double pi = std::numbers::pi;
        Path strip({xy(60.0 + kBoom / 2.0, -40.0), pi / 2.0});
        strip.vLine(80.0, 0);
        strip.vArc(10.0, pi / 2.0, 0);
        strip.vLine(69.144, 0);
        strip.vArc(10.0, pi / 2.0, 0);
        strip.vLine(30.0, 0);
        strip.vArc(10.0, pi / 2.0, 0);
        std::vector<SPose> poses;
        std::vector<int> legs;
        strip.vSample(c.speed * kFixPeriod, poses, legs);
        for (const SPose& p : poses)
            fixes.push_back({p, 0, false});
        x = strip.end().p.x;
        v = c.speed;
        end = 60.5;
    }
    const auto at = [](double along) { return SPose{xy(along, 0.0), 0.0}; };
    // Forward until the braking distance is left.
    while (x < end - c.speed * c.speed / (2.0 * kAccel))
    {
        v = std::min(c.speed, v + kAccel * kFixPeriod);
        x += v * kFixPeriod;
        fixes.push_back({at(x), 0, false});
    }
    while (v > 0.0)
    {
        v = std::max(0.0, v - kAccel * kFixPeriod);
        x += v * kFixPeriod;
        fixes.push_back({at(x), 0, false});
    }
    const double stop = x;
    const auto stand = static_cast<int>(std::lround(c.stop / kFixPeriod));
    for (int i = 0; i < stand; ++i)
        fixes.push_back({at(x), 1, c.reverseInput && i >= stand - 5});
    while (x > stop - kBack + c.speed * c.speed / (2.0 * kAccel))
    {
        v = std::min(c.speed, v + kAccel * kFixPeriod);
        x -= v * kFixPeriod;
        fixes.push_back({at(x), 2, c.reverseInput});
    }
    while (v > 0.0)
    {
        v = std::max(0.0, v - kAccel * kFixPeriod);
        x -= v * kFixPeriod;
        fixes.push_back({at(x), 2, c.reverseInput});
    }
    for (int i = 0; i < 20; ++i)
        fixes.push_back({at(x), 2, c.reverseInput});
    return fixes;
}

class BackingUpOverSprayed : public ::testing::TestWithParam<SBackCase>
{
protected:
    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
};

// Every section sprays the pass; backing up along it, the ground under the whole boom was sprayed
// seconds before, which the store still holds back, and nothing may switch on over it. Where the
// pass ends on open ground its valves are open at the stop, and the console holds the sections
// while the vehicle moves slower than its least working speed: they close at the first fix it
// backs faster, at once, and take their 1 s. Where the pass ends on ground sprayed before, its
// sections are closed at the stop and stay closed: nothing is sprayed twice.
TEST_P(BackingUpOverSprayed, NoSectionOpensOverThePassJustSprayed)
{
    const SBackCase& c = GetParam();
    vSetUpBoom();
    Model& m = model();
    Feeder feeder(clock);
    PaintGrid pass(-30.0, -30.0, 120.0);
    SweepUnion::Sweeps passSweeps(0.0, 0.0);
    SweepUnion::Sweeps allSweeps(0.0, 0.0);
    std::vector<line> prev;
    double sectionSecondsWanted = 0.0;
    double sectionSecondsOpen = 0.0;
    int firstWanted = -1;
    int switchedOn = 0;
    std::uint32_t lastDesired = 0;
    bool sprayed = false;
    const std::vector<SBackFix> fixes = backDrive(c);
    for (size_t i = 0; i < fixes.size(); ++i)
    {
        const SBackFix& f = fixes[i];
        if (m.positionPart().vehicleInReverse() != f.reversing)
            m.positionPart().setVehicleInReverse(f.reversing);
        const SPose& pose = f.pose;
        const SFixResult r = feeder.feed(pose);
        const std::vector<line> now = trueSections(pose);
        if (!prev.empty() && r.open != 0)
        {
            allSweeps.vAddOpenRuns(prev, now, r.open, kSections);
            if (f.phase == 0)
            {
                passSweeps.vAddOpenRuns(prev, now, r.open, kSections);
                for (int s = 0; s < kSections; ++s)
                    if ((r.open >> s) & 1U)
                        pass.vPaint(prev[s], now[s], 0.0);
            }
        }
        sprayed = sprayed || (f.phase == 0 && r.open == kAll);
        if (f.phase == 2)
            for (int s = 0; s < kSections; ++s)
            {
                // Only what lies over the pass's ground counts.
                if (pass.dShare(now[s], 0.0) < 0.5)
                    continue;
                if (((r.desired & ~lastDesired) >> s) & 1U)
                    ++switchedOn;
                if ((r.desired >> s) & 1U)
                {
                    sectionSecondsWanted += kFixPeriod;
                    if (firstWanted < 0)
                        firstWanted = static_cast<int>(i);
                }
                if ((r.open >> s) & 1U)
                    sectionSecondsOpen += kFixPeriod;
            }
        prev = now;
        lastDesired = r.desired;
    }
    m.boomPart().resetSections();
    const double twicePass = passSweeps.dCoveredTwiceArea();
    const double twiceAll = allSweeps.dCoveredTwiceArea();
    std::printf("%s: section-seconds wanted over the pass after its end %.1f (first at fix %d), open %.1f; "
                "covered twice %.2f m2, by the pass alone %.2f m2\n",
                c.name, sectionSecondsWanted, firstWanted, sectionSecondsOpen, twiceAll, twicePass);
    ASSERT_TRUE(sprayed) << "the pass was sprayed with every section open";
    EXPECT_EQ(switchedOn, 0) << "sections switched on over the pass";
    EXPECT_LE(sectionSecondsWanted, c.maxWanted + 1e-9) << "the first at fix " << firstWanted;
    EXPECT_LE(twiceAll - twicePass, c.maxTwice);
}

INSTANTIATE_TEST_SUITE_P(Drives, BackingUpOverSprayed,
                         ::testing::Values(SBackCase{"At1WithReverse", 1.0, true, 1.0, false, 7.5, 21.0},
                                           SBackCase{"At2WithReverse", 2.0, true, 1.0, false, 6.0, 21.0},
                                           SBackCase{"At1WithoutReverse", 1.0, false, 1.0, false, 9.0, 23.0},
                                           SBackCase{"At2WithoutReverse", 2.0, false, 1.0, false, 9.0, 27.0},
                                           SBackCase{"At1AfterALongStopWithReverse", 1.0, true, 6.0, false, 6.0, 19.0},
                                           SBackCase{"At2AfterALongStopWithoutReverse", 2.0, false, 6.0, false, 9.0, 27.0},
                                           SBackCase{"At1OntoSprayedGroundWithReverse", 1.0, true, 0.5, true, 0.0, 0.5},
                                           SBackCase{"At2OntoSprayedGroundWithoutReverse", 2.0, false, 0.5, true, 0.0, 0.5}),
                         [](const ::testing::TestParamInfo<SBackCase>& info) { return std::string(info.param.name); });

// ---- a headland lap round an L-shaped field, and the passes inside it ----

constexpr double kFieldSpeed = 3.0;
constexpr double kCornerRadius = 4.0;

// The field: 160 m square less its north-east 80 x 90 m, so that the lap turns left five times and
// right once, at the notch. The lap runs a half boom inside the edge, anticlockwise, on 4 m
// corners; then seven passes north and south, a boom apart, joined by U-turns in the headland.
Path fieldDrive()
{
    const double h = kBoom / 2.0;
    const double w = kBoom;
    const double pi = std::numbers::pi;
    Path path({xy(w, h), 0.0});
    path.vCorner(xy(160.0 - h, h), pi / 2.0, kCornerRadius, 0);
    path.vCorner(xy(160.0 - h, 70.0 - h), pi, kCornerRadius, 0);
    path.vCorner(xy(80.0 - h, 70.0 - h), pi / 2.0, kCornerRadius, 0);
    path.vCorner(xy(80.0 - h, 160.0 - h), pi, kCornerRadius, 0);
    path.vCorner(xy(h, 160.0 - h), 3.0 * pi / 2.0, kCornerRadius, 0);
    path.vCorner(xy(h, h), 2.0 * pi, kCornerRadius, 0);
    // Round the last corner, on to where the lap began and into the first pass.
    path.vLine(w - path.end().p.x, 0);
    path.vArc(h, pi / 2.0, 0);
    for (int i = 0; i < 7; ++i)
    {
        const double x = 1.5 * w + i * w;
        const bool north = i % 2 == 0;
        const double top = x < 80.0 - w ? 160.0 - w : 70.0 - w;
        path.vLine(north ? top - path.end().p.y : path.end().p.y - w, 1);
        if (i < 6)
            path.vArc(h, north ? -pi : pi, 1);
    }
    path.vLine(10.0, 1);
    return path;
}

struct SCoverage
{
    double twice = 0.0;   // m² covered twice or more
    double lapTwice = 0.0; // of that, within the lap and the turn into the first pass
    double covered = 0.0; // m² of the sweeps' union
};

// The real sweeps of the open sections, the lap's on their own.
class Record
{
public:
    void vAdd(const std::vector<line>& prev, const std::vector<line>& now, std::uint32_t open, int leg)
    {
        if (open == 0)
            return;
        m_all.vAddOpenRuns(prev, now, open, kSections);
        if (leg == 0)
            m_lap.vAddOpenRuns(prev, now, open, kSections);
    }
    SCoverage result()
    {
        SCoverage c;
        c.twice = m_all.dCoveredTwiceAreaByRuns(10);
        c.lapTwice = m_lap.dCoveredTwiceAreaByRuns(10);
        c.covered = m_all.dUnionArea();
        return c;
    }

private:
    SweepUnion::Sweeps m_all{0.0, 0.0};
    SweepUnion::Sweeps m_lap{0.0, 0.0};
};

// A section is commanded on where, when its valve will have acted, less than half its line lies
// over ground painted 3 s or more before the command.
SCoverage idealCoverage(const std::vector<SPose>& poses, const std::vector<int>& legs)
{
    const auto lead = static_cast<size_t>(std::lround(kDelay / kFixPeriod));
    PaintGrid ground(-30.0, -30.0, 220.0);
    Record record;
    std::vector<std::uint32_t> commands(poses.size(), 0);
    std::vector<line> prev;
    for (size_t i = 0; i < poses.size(); ++i)
    {
        const double t = static_cast<double>(i) * kFixPeriod;
        const std::vector<line> now = trueSections(poses[i]);
        const std::uint32_t open = i >= lead ? commands[i - lead] : 0U;
        if (!prev.empty())
        {
            record.vAdd(prev, now, open, legs[i]);
            for (int s = 0; s < kSections; ++s)
                if ((open >> s) & 1U)
                    ground.vPaint(prev[s], now[s], t);
        }
        if (i + lead < poses.size())
        {
            const std::vector<line> then = trueSections(poses[i + lead]);
            for (int s = 0; s < kSections; ++s)
                if (ground.dShare(then[s], t - kStoreHold) < 0.5)
                    commands[i] |= 1U << s;
        }
        prev = now;
    }
    return record.result();
}

class HeadlandCorners : public ::testing::Test
{
protected:
    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
};

TEST_F(HeadlandCorners, TheLapsCornersAreSprayedTwiceNoMoreThanTheStoresHoldExplains)
{
    vSetUpBoom();
    Model& m = model();
    std::vector<SPose> poses;
    std::vector<int> legs;
    fieldDrive().vSample(kFieldSpeed * kFixPeriod, poses, legs);
    Feeder feeder(clock);
    Record console;
    std::vector<line> prev;
    for (size_t i = 0; i < poses.size(); ++i)
    {
        const SFixResult r = feeder.feed(poses[i]);
        const std::vector<line> now = trueSections(poses[i]);
        if (!prev.empty())
            console.vAdd(prev, now, r.open, legs[i]);
        prev = now;
    }
    m.boomPart().resetSections();
    const SCoverage real = console.result();
    const SCoverage ideal = idealCoverage(poses, legs);
    std::printf("L-shaped field, %zu fixes: covered twice %.1f m2 (the lap %.1f m2), the ideal %.1f m2 (the lap "
                "%.1f m2); covered %.1f m2, the ideal %.1f m2\n",
                poses.size(), real.twice, real.lapTwice, ideal.twice, ideal.lapTwice, real.covered, ideal.covered);
    ASSERT_GT(ideal.covered, 10000.0);
    // Less double coverage may not come from ground left unsprayed.
    EXPECT_GT(real.covered, ideal.covered - 0.005 * ideal.covered);
    // Held at today's figures, 76.8 m² more in all and 17.8 m² more on the lap, plus a margin.
    EXPECT_LE(real.twice - ideal.twice, 85.0);
    EXPECT_LE(real.lapTwice - ideal.lapTwice, 22.0);
}

} // namespace

} // namespace SprayedTwiceTestFile
