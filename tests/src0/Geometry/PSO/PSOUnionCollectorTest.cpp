#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_EpochBuilder.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "PSODebugCapture.h"
#include "StoreLevel.h"
#include "SweepUnion.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace PSOUnionCollectorTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;
namespace CD = CompGeom::Deltas;

namespace
{

class PSOUnionCollector : public PSODebugCaptureTest
{
protected:
    const epsilonDoubleComparer m_cmp{1e-6};
};

std::unique_ptr<Tree> polygon(const std::vector<xy>& pts)
{
    auto t = std::make_unique<Tree>();
    for (std::size_t i = 0; i < pts.size(); ++i)
        t->tryInsertLine(defaultDoubleComparer(), line(pts[i], pts[(i + 1) % pts.size()]));
    return t;
}

std::unique_ptr<Tree> square(double x, double y, double w)
{
    return polygon({xy(x, y), xy(x + w, y), xy(x + w, y + w), xy(x, y + w)});
}

std::vector<CD::EntryType> typesOf(const CD::Deltas& d)
{
    std::vector<CD::EntryType> out;
    for (const CD::DeltaEntry* e : d)
        out.push_back(e->type());
    return out;
}

double valueOf(CD::Deltas& d, CD::EntryType t)
{
    auto it = d.findLast(t);
    return it == d.end() ? -1.0 : static_cast<const CD::DeltaValueEntry*>(*it)->value();
}

bool allOnClosedRings(const Tree& t)
{
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const LineInfo* first = it.lineInfo();
        const LineInfo* l = first;
        for (unsigned int n = 0;; ++n)
        {
            l = l->nextLine(true, true);
            if (l == nullptr || n > t.lineCount())
                return false;
            if (l == first)
                break;
        }
    }
    return true;
}

double signedArea(const Tree& t)
{
    AreaCalculator calc;
    t.foreachLine(&calc);
    return calc.m_area;
}

// The union's holes: its rings that wind clockwise.
int holeCount(const Tree& t)
{
    std::vector<const LineInfo*> seen;
    int holes = 0;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const LineInfo* first = it.lineInfo();
        if (std::find(seen.begin(), seen.end(), first) != seen.end())
            continue;
        double twice = 0.0;
        const xy o = first->m_line.stP1;
        const LineInfo* l = first;
        do
        {
            seen.push_back(l);
            const xy a = l->m_line.stP1 - o;
            const xy b = l->m_line.stP2 - o;
            twice += a.x * b.y - b.x * a.y;
            l = l->nextLine(true, true);
        } while (l != nullptr && l != first);
        if (twice < 0.0)
            ++holes;
    }
    return holes;
}

// The area of the union of the epochs (each given by its border's lines, ring after ring) by GEOS.
double geosUnionArea(const std::vector<std::vector<std::array<double, 4>>>& epochs)
{
    const xy origin(epochs.front().front()[0], epochs.front().front()[1]);
    SweepUnion::Sweeps sweeps(origin.x, origin.y);
    for (const auto& epoch : epochs)
    {
        // The lines come in the tree's order: each ring is followed from line to line.
        std::vector<bool> used(epoch.size(), false);
        for (std::size_t first = 0; first < epoch.size(); ++first)
        {
            if (used[first])
                continue;
            std::vector<xy> ring;
            for (std::size_t i = first; i < epoch.size();)
            {
                used[i] = true;
                ring.emplace_back(epoch[i][0], epoch[i][1]);
                const xy end(epoch[i][2], epoch[i][3]);
                if (end == ring.front())
                    break;
                std::size_t next = 0;
                while (next < epoch.size() && (used[next] || !(xy(epoch[next][0], epoch[next][1]) == end)))
                    ++next;
                EXPECT_LT(next, epoch.size()) << "an epoch's lines do not close";
                i = next;
            }
            sweeps.vAddRing(ring);
        }
    }
    return sweeps.dUnionArea();
}

TEST_F(PSOUnionCollector, FirstAdditionJournalsLinesAreaTotalAndCheck)
{
    for (bool rings : {false, true})
    {
        UnionCollector u(m_cmp, 0, rings);
        u.journal()->setEnabled(true);
        auto sq = square(0, 0, 10);
        u.addPolygons(sq.get());
        EXPECT_EQ(typesOf(*u.journal()), (std::vector<CD::EntryType>{CD::AddLine, CD::AddLine, CD::AddLine, CD::AddLine,
                                                                     CD::AreaChange, CD::Total1Change, CD::Check}));
        EXPECT_DOUBLE_EQ(valueOf(*u.journal(), CD::AreaChange), 100.0);
        EXPECT_DOUBLE_EQ(valueOf(*u.journal(), CD::Total1Change), 100.0);
        EXPECT_DOUBLE_EQ(u.area(), 100.0);
        EXPECT_EQ(u.totalArea(), 0.0);
        EXPECT_EQ(u.overlap()->lineCount(), 0u);
        EXPECT_TRUE(u.containsPoint(xy(5, 5)));
        EXPECT_FALSE(u.containsPoint(xy(15, 5)));
        if (rings)
        {
            ASSERT_EQ(u.rings()->size(), 1u);
            std::ostringstream os;
            Debug d(false, &os, -1);
            EXPECT_TRUE(d.validateRings(u.rings(), m_cmp, false, true, "rings", 0, nullptr)) << os.str();
        }
    }
}

// A sweep whose boom flipped between two fixes crosses itself. Its two halves wind opposite
// ways, so the collector cannot tell which side is covered: it must refuse it and say so, and
// leave the union as it was (it used to keep a stray open chain and lose covered ground).
TEST_F(PSOUnionCollector, CrossedInputIsRefusedAndTheUnionKept)
{
    const std::vector<xy> bowTie{xy(5, 5), xy(15, 15), xy(15, 5), xy(5, 15)};
    for (bool rings : {false, true})
    {
        UnionCollector empty(m_cmp, 0, rings);
        auto crossed = polygon(bowTie);
        empty.addPolygons(crossed.get());
        EXPECT_EQ(empty.tree()->lineCount(), 0u);
        EXPECT_EQ(empty.area(), 0.0);

        UnionCollector u(m_cmp, 1, rings);
        auto sq = square(0, 0, 10);
        u.addPolygons(sq.get());
        m_console.str("");
        auto again = polygon(bowTie);
        u.addPolygons(again.get());
        EXPECT_DOUBLE_EQ(u.area(), 100.0);
        EXPECT_EQ(u.tree()->lineCount(), 4u);
        EXPECT_TRUE(allOnClosedRings(*u.tree()));
        EXPECT_NE(m_console.str().find("crosses itself"), std::string::npos) << m_console.str();
    }
}

TEST_F(PSOUnionCollector, EmptyInputOnlyClearsTheOverlap)
{
    UnionCollector u(m_cmp, 0, false);
    u.journal()->setEnabled(true);
    auto sq = square(0, 0, 10);
    u.addPolygons(sq.get());
    auto again = square(0, 0, 10);
    u.addPolygons(again.get());
    ASSERT_GT(u.overlap()->lineCount(), 0u);
    const uint32_t entries = u.journal()->size();
    Tree empty;
    u.addPolygons(&empty);
    EXPECT_EQ(u.overlap()->lineCount(), 0u);
    EXPECT_EQ(u.totalArea(), 0.0);
    EXPECT_EQ(u.journal()->size(), entries);
}

TEST_F(PSOUnionCollector, TwoSquaresSharingAnEdgeBecomeOneRingOfSixVertices)
{
    for (bool rings : {false, true})
    {
        UnionCollector u(m_cmp, 0, rings);
        auto a = square(0, 0, 1);
        auto b = square(1, 0, 1);
        u.addPolygons(a.get());
        u.addPolygons(b.get());
        EXPECT_EQ(u.tree()->lineCount(), 6u);
        EXPECT_EQ(u.tree()->pointCount(), 6u);
        EXPECT_EQ(u.tree()->findLine(m_cmp, line(1, 0, 1, 1), true), nullptr);
        EXPECT_DOUBLE_EQ(u.area(), 2.0);
        EXPECT_DOUBLE_EQ(signedArea(*u.tree()), 2.0);
        EXPECT_TRUE(allOnClosedRings(*u.tree()));
        if (rings)
        {
            EXPECT_EQ(u.rings()->size(), 1u);
        }
    }
}

TEST_F(PSOUnionCollector, SamePolygonTwiceCountsTheOverlapAndAddsNothing)
{
    UnionCollector u(m_cmp, 0, true);
    auto a = square(0, 0, 10);
    u.addPolygons(a.get());
    auto b = square(0, 0, 10);
    u.addPolygons(b.get());
    EXPECT_EQ(u.tree()->lineCount(), 4u);
    EXPECT_DOUBLE_EQ(u.totalArea(), 100.0);
    EXPECT_DOUBLE_EQ(u.area(), 100.0);
    EXPECT_DOUBLE_EQ(u.total(), 200.0);
    EXPECT_EQ(u.overlap()->lineCount(), 4u);
}

TEST_F(PSOUnionCollector, CrossingSquaresAndAnEnclosedRing)
{
    UnionCollector u(m_cmp, 3, false);
    auto a = square(0, 0, 10);
    u.addPolygons(a.get());
    auto b = square(5, 5, 10);
    u.addPolygons(b.get());
    EXPECT_DOUBLE_EQ(u.area(), 175.0);
    EXPECT_NEAR(signedArea(*u.tree()), 175.0, 1e-9);
    EXPECT_NEAR(u.totalArea(), 25.0, 1e-9);
    EXPECT_TRUE(allOnClosedRings(*u.tree()));
    EXPECT_EQ(u.tree()->lineCount(), 8u);

    // A polygon that swallows the whole union: every union line is overlap.
    auto big = square(-100, -100, 300);
    u.addPolygons(big.get());
    EXPECT_EQ(u.tree()->lineCount(), 4u);
    EXPECT_NEAR(u.totalArea(), 175.0, 1e-9);
    EXPECT_NEAR(u.area(), 90000.0, 1e-6);
    EXPECT_EQ(m_console.str(), "");
}

// Union rings the input does not touch go or stay as a whole: one inside the input's solid part
// goes (all of it overlap), one in the input's hole and one in the notch of its L stay, though all
// three lie inside the input's box.
TEST_F(PSOUnionCollector, UntouchedRingsInsideTheInputGoThoseInItsHoleOrNotchStay)
{
    const epsilonDoubleComparer store(0.1);
    for (const doubleComparer* cmp : {static_cast<const doubleComparer*>(&m_cmp), static_cast<const doubleComparer*>(&store)})
        for (bool rings : {false, true})
        {
            SCOPED_TRACE(rings);
            const xy o(500000.0, 5000000.0);
            auto place = [&](Tree& t, const std::vector<xy>& pts)
            {
                for (std::size_t i = 0; i < pts.size(); ++i)
                    t.tryInsertLine(*cmp, line(o + pts[i], o + pts[(i + 1) % pts.size()]));
            };
            UnionCollector u(*cmp, 0, rings);
            for (const xy& corner : {xy(60, 10), xy(15, 55), xy(70, 70)})
            {
                Tree sq;
                place(sq, {corner, corner + xy(10, 0), corner + xy(10, 10), corner + xy(0, 10)});
                u.addPolygons(&sq);
            }
            ASSERT_DOUBLE_EQ(u.area(), 300.0);
            Tree input;
            place(input, {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}});
            place(input, {{10, 50}, {10, 70}, {30, 70}, {30, 50}}); // the hole runs clockwise
            u.addPolygons(&input);
            EXPECT_EQ(m_console.str(), "");
            EXPECT_NEAR(u.area(), 6400.0 - 400.0 + 200.0, 1e-6);
            EXPECT_NEAR(u.totalArea(), 100.0, 1e-6);
            EXPECT_EQ(u.tree()->lineCount(), 6u + 4u + 4u + 4u);
            EXPECT_TRUE(allOnClosedRings(*u.tree()));
            EXPECT_TRUE(u.containsPoint(o + xy(20, 60)));  // the ring in the hole
            EXPECT_TRUE(u.containsPoint(o + xy(75, 75)));  // the ring in the notch
            EXPECT_FALSE(u.containsPoint(o + xy(12, 52))); // the hole itself
            EXPECT_FALSE(u.containsPoint(o + xy(50, 50))); // the notch itself
        }
}

TEST_F(PSOUnionCollector, OverlapLineAndItsReverseCancel)
{
    UnionCollector u(m_cmp, 0, false);
    u.insertOverlapLine(line(0, 0, 1, 0));
    u.insertOverlapLine(line(0, 0, 1, 0));
    u.insertOverlapLine(line(1, 0, 0, 0));
    EXPECT_EQ(u.overlap()->lineCount(), 1u);
    u.insertOverlapLine(line(1, 0, 0, 0));
    EXPECT_EQ(u.overlap()->lineCount(), 0u);
}

TEST_F(PSOUnionCollector, CollinearOppositeLinesOfOneTreeCancelTheirOverlap)
{
    UnionCollector u(m_cmp, 0, false);
    Tree input;
    LineInfo* a = input.tryInsertLine(m_cmp, line(0, 0, 10, 0));
    LineInfo* b = input.tryInsertLine(m_cmp, line(7, 0, 3, 0));
    u.beginStep(&input);
    u.adjustALineOpposite(a, b, true);
    u.endStep();
    EXPECT_EQ(input.lineCount(), 2u);
    EXPECT_NE(input.findLine(m_cmp, line(0, 0, 3, 0), false), nullptr);
    EXPECT_NE(input.findLine(m_cmp, line(7, 0, 10, 0), false), nullptr);
}

TEST_F(PSOUnionCollector, StraightRunsMergeOnlyWithALineBeyondThePair)
{
    // A square whose bottom edge holds five collinear vertices p0..p4.
    auto t = polygon({xy(0, 0), xy(1, 0), xy(2, 0), xy(3, 0), xy(4, 0), xy(4, 4), xy(0, 4)});
    UnionCollector u(m_cmp, 0, false);
    u.addPolygons(t.get());
    // The first addition changes every line, so the pass visits them all.
    EXPECT_EQ(u.tree()->lineCount(), 5u);
    EXPECT_DOUBLE_EQ(signedArea(*u.tree()), 16.0);
    // Two collinear lines remain on the bottom edge: a merge needs the line after the pair.
    int bottom = 0;
    for (auto it = u.linesBegin(); it != u.linesEnd(); ++it)
        if ((*it).stP1.y == 0.0 && (*it).stP2.y == 0.0)
            ++bottom;
    EXPECT_EQ(bottom, 2);
}

TEST_F(PSOUnionCollector, ThinNotchIsFilledWideOneStays)
{
    struct Case
    {
        double leg;
        double degrees;
        bool filled;
    };
    // The store's tolerance: a notch is filled when its mouth is within a run's least step of
    // 0.25 m. A 3 degree notch of 50 m legs is 2.6 m wide at its mouth, ground no sweep covered.
    const epsilonDoubleComparer cmp(0.1);
    for (const Case c : {Case{3, 3, true}, Case{4, 3, true}, Case{50, 3, false}, Case{81, 3, false},
                         Case{3, 6, false}, Case{50, 6, false}})
    {
        const double a = c.degrees * M_PI / 180.0;
        // A notch cut into the top of a block: down from A to the tip B, back up to C.
        const xy tip(0, 100 - c.leg);
        const xy A(-c.leg * std::sin(a / 2), 100 - c.leg + c.leg * std::cos(a / 2));
        const xy C(c.leg * std::sin(a / 2), A.y);
        auto t = polygon({xy(-100, 0), xy(100, 0), xy(100, A.y), C, tip, A, xy(-100, A.y)});
        UnionCollector u(cmp, 0, false);
        u.setRemoveSlivers(true);
        u.addPolygons(t.get());
        EXPECT_EQ(u.tree()->findPoint(cmp, tip) == nullptr, c.filled) << c.leg << " " << c.degrees;
        EXPECT_TRUE(allOnClosedRings(*u.tree()));
    }
}

// A 36 m boom's run ends; the vehicle drives on with its sections shut, backs up along a curve and
// opens them 1 m ahead of where the run ended, turning the boom by 3 degrees about a point of its
// own. The two sweeps leave a wedge of 2 m at its mouth between them that nothing covered: the
// store's settings keep it open, where they once filled 21 m2 of it.
TEST_F(PSOUnionCollector, AWedgeBetweenARunsEndAndABackedUpRunStaysOpen)
{
    const epsilonDoubleComparer cmp(0.1);
    const std::unique_ptr<UnionCollector> store = TestStoreLevel::pMake(cmp);
    UnionCollector& u = *store;
    double inputs = 0.0;
    for (const auto& [before, now] :
         {std::pair{line(xy(534926.14728438633, 4250322.0622804984), xy(534897.75780430075, 4250300.1375383008)),
                    line(xy(534897.86780430074, 4250299.9975383012), xy(534926.25728438632, 4250321.9222804988))},
          std::pair{line(xy(534927.58549134783, 4250320.3438309617), xy(534898.05403229734, 4250299.9833342507)),
                    line(xy(534897.85953475127, 4250300.3388311649), xy(534927.71296790394, 4250320.2242386034))}})
    {
        EpochBuilder e(cmp, nullptr);
        e.appendSweep(before, now);
        std::unique_ptr<Tree> t(e.takeTree(nullptr));
        inputs += signedArea(*t);
        u.addPolygons(t.get());
    }
    EXPECT_LE(u.area(), inputs + 0.1) << "the union holds ground neither sweep covered";
    EXPECT_NEAR(u.area(), signedArea(*u.tree()), 1e-3);
    EXPECT_TRUE(allOnClosedRings(*u.tree()));
}

// The union as a 3 m turn's record had it, and the next epoch: a sweep about a pivot near the boom's
// inner end, along a border up to 6 cm off its edge. The addition snaps that edge to a union
// vertex 1.2 m from the pivot and leaves a hole 12 m long and up to 14 cm wide between it and the
// old border, whose sharp corner holds a vertex of its short side: sprayed ground the store does
// not tell apart, filled as a notch that thin is.
TEST_F(PSOUnionCollector, AThinHoleAnAdditionLeavesIsFilled)
{
    const double recorded[][4] = {
            {534933.72802341136, 4250284.6462679002, 534928.11497527186, 4250282.9102206016},
            {534948.09921039455, 4250277.3670475492, 534936.856475687, 4250278.7364339828},
            {534947.81531147985, 4250276.0266195582, 534948.09921039455, 4250277.3670475492},
            {534947.75833765639, 4250275.6237790352, 534947.81531147985, 4250276.0266195582},
            {534947.35951814568, 4250274.4773642113, 534947.75833765639, 4250275.6237790352},
            {534946.84871474328, 4250273.3553901911, 534947.35951814568, 4250274.4773642113},
            {534946.44430068985, 4250272.6439593695, 534946.84871474328, 4250273.3553901911},
            {534945.99301049416, 4250271.933224895, 534946.44430068985, 4250272.6439593695},
            {534945.1673767867, 4250270.9243911598, 534945.99301049416, 4250271.933224895},
            {534944.84433552274, 4250270.5551077127, 534945.1673767867, 4250270.9243911598},
            {534943.70690373983, 4250269.511367945, 534944.84433552274, 4250270.5551077127},
            {534943.13550482714, 4250269.0431344621, 534943.70690373983, 4250269.511367945},
            {534942.43045183388, 4250268.5832319213, 534943.13550482714, 4250269.0431344621},
            {534941.26088775112, 4250267.9424552731, 534942.43045183388, 4250268.5832319213},
            {534940.65798010875, 4250267.681332428, 534941.26088775112, 4250267.9424552731},
            {534935.64688868402, 4250279.9487745464, 534933.72802341136, 4250284.6462679002},
            {534936.21317530354, 4250278.95888591, 534936.08658817469, 4250279.0582626415},
            {534936.08658817469, 4250279.0582626415, 534935.64688868402, 4250279.9487745464},
            {534936.856475687, 4250278.7364339828, 534936.69945224933, 4250278.7633723933},
            {534936.69945224933, 4250278.7633723933, 534936.21317530354, 4250278.95888591},
            {534928.11497527186, 4250282.9102206016, 534925.02802296996, 4250281.9442184214},
            {534925.02802296996, 4250281.9442184214, 534924.79585576919, 4250281.8619819777},
            {534924.79585576919, 4250281.8619819777, 534930.16985620651, 4250264.381390932},
            {534934.40226321178, 4250265.6940481728, 534940.65798010875, 4250267.681332428},
            {534930.50332340912, 4250264.4950915352, 534934.40226321178, 4250265.6940481728},
            {534930.16985620651, 4250264.381390932, 534930.50332340912, 4250264.4950915352}};
    const double sweep[][4] = {
            {534948.18067254266, 4250277.9763009408, 534934.99858035787, 4250279.0288207382},
            {534948.09921039455, 4250277.3670475492, 534948.18067254266, 4250277.9763009408},
            {534929.95658639655, 4250279.6683816118, 534929.95068985317, 4250279.4318678891},
            {534934.99858035787, 4250279.0288207382, 534929.95658639655, 4250279.6683816118},
            {534934.99858035787, 4250279.0288207382, 534948.09921039455, 4250277.3670475492},
            {534929.95068985317, 4250279.4318678891, 534934.99858035787, 4250279.0288207382}};
    const epsilonDoubleComparer cmp(0.1);
    const std::unique_ptr<UnionCollector> store = TestStoreLevel::pMake(cmp);
    UnionCollector& u = *store;
    const auto add = [&](const auto& lines)
    {
        Tree t;
        for (const auto& l : lines)
            t.tryInsertLine(cmp, line(xy(l[0], l[1]), xy(l[2], l[3])));
        u.addPolygons(&t);
        EXPECT_FALSE(u.lastAdditionRefused());
    };
    add(recorded);
    add(sweep);
    // Within the hole, 3.6 m from its mouth.
    EXPECT_TRUE(u.containsPoint(xy(534927.385 + 12.619, 4250273.097 + 5.3065)));
    EXPECT_NEAR(u.area(), signedArea(*u.tree()), 1e-3);
    EXPECT_TRUE(allOnClosedRings(*u.tree()));
}

// Twenty-one epochs of a 31 m boom's record as the store was handed them, the boom turning about
// a point near its far end. Three long thin triangles along nearly one line each had their long
// edge routed through a vertex the sweeps before left 25 m out, within the tolerance of it, and
// together they closed in a hole inside ground they had covered: the union came out 6.1 m² short
// of the epochs' own union (1.7 m² with the hole filled, the wedges the snaps take at the border).
TEST_F(PSOUnionCollector, AHoleItsSnappingClosesInUnderRecentInputsIsFilled)
{
    static const std::vector<std::vector<std::array<double, 4>>> epochs = {
            {{534974.84452248155, 4250270.545473733, 534974.71232637053, 4250270.6771720489}, {534974.71232637053, 4250270.6771720489, 534970.53669361863, 4250265.535366646}, {534970.53669361863, 4250265.535366646, 534953.68923674733, 4250245.941374925}, {534970.53669361863, 4250265.535366646, 534974.84452248155, 4250270.545473733}, {534953.68923674733, 4250245.941374925, 534954.2566664383, 4250245.4884092873}, {534954.2566664383, 4250245.4884092873, 534970.53669361863, 4250265.535366646}},
            {{534974.84452248155, 4250270.545473733, 534969.9511628258, 4250264.854380453}, {534974.98798021255, 4250270.3964758748, 534974.84452248155, 4250270.545473733}, {534969.9511628258, 4250264.854380453, 534953.16417252482, 4250246.3833708959}, {534969.9511628258, 4250264.854380453, 534974.98798021255, 4250270.3964758748}, {534953.16417252482, 4250246.3833708959, 534953.68923674733, 4250245.941374925}, {534953.68923674733, 4250245.941374925, 534969.9511628258, 4250264.854380453}},
            {{534974.98798021255, 4250270.3964758748, 534952.80677590927, 4250246.6987967715}, {534952.80677590927, 4250246.6987967715, 534953.16417252482, 4250246.3833708959}, {534953.16417252482, 4250246.3833708959, 534974.98798021255, 4250270.3964758748}},
            {{534975.02217492473, 4250270.3500935491, 534952.27643127798, 4250247.1890155869}, {534952.27643127798, 4250247.1890155869, 534952.80677590927, 4250246.6987967715}, {534952.80677590927, 4250246.6987967715, 534975.02217492473, 4250270.3500935491}},
            {{534975.05686235789, 4250270.2965847468, 534951.87673195114, 4250247.5775999818}, {534951.87673195114, 4250247.5775999818, 534952.27643127798, 4250247.1890155869}, {534952.27643127798, 4250247.1890155869, 534975.05686235789, 4250270.2965847468}},
            {{534975.06289474678, 4250270.2780327424, 534951.57178625127, 4250247.8868814213}, {534951.57178625127, 4250247.8868814213, 534951.87673195114, 4250247.5775999818}, {534951.87673195114, 4250247.5775999818, 534975.06289474678, 4250270.2780327424}},
            {{534975.06289474678, 4250270.2780327424, 534974.95080798876, 4250270.3881125199}, {534974.95080798876, 4250270.3881125199, 534951.32679957629, 4250248.1436970579}, {534951.32679957629, 4250248.1436970579, 534951.57178625127, 4250247.8868814213}, {534951.57178625127, 4250247.8868814213, 534975.06289474678, 4250270.2780327424}},
            {{534974.95080798876, 4250270.3881125199, 534974.82176043361, 4250270.5248706862}, {534974.82176043361, 4250270.5248706862, 534951.12361496047, 4250248.3594540693}, {534951.12361496047, 4250248.3594540693, 534951.32679957629, 4250248.1436970579}, {534951.32679957629, 4250248.1436970579, 534974.95080798876, 4250270.3881125199}},
            {{534970.2362477089, 4250275.087941194, 534950.03572366154, 4250249.6998843933}, {534970.63330415892, 4250274.7727276767, 534970.2362477089, 4250275.087941194}, {534950.03572366154, 4250249.6998843933, 534970.63330415892, 4250274.7727276767}},
            {{534970.2362477089, 4250275.087941194, 534970.07245621493, 4250275.2021466661}, {534970.07245621493, 4250275.2021466661, 534949.67118707451, 4250249.9693107139}, {534949.67118707451, 4250249.9693107139, 534950.03572366154, 4250249.6998843933}, {534950.03572366154, 4250249.6998843933, 534970.2362477089, 4250275.087941194}},
            {{534970.07245621493, 4250275.2021466661, 534949.13346430694, 4250250.3946217243}, {534949.13346430694, 4250250.3946217243, 534949.67118707451, 4250249.9693107139}, {534949.67118707451, 4250249.9693107139, 534970.07245621493, 4250275.2021466661}},
            {{534970.14129871048, 4250275.1247387156, 534964.95343564381, 4250269.0176617978}, {534970.34220378869, 4250274.9233755069, 534970.14129871048, 4250275.1247387156}, {534964.95343564381, 4250269.0176617978, 534948.47068537422, 4250250.9537181268}, {534964.95343564381, 4250269.0176617978, 534970.34220378869, 4250274.9233755069}, {534948.47068537422, 4250250.9537181268, 534949.13346430694, 4250250.3946217243}, {534949.13346430694, 4250250.3946217243, 534964.95343564381, 4250269.0176617978}},
            {{534970.34220378869, 4250274.9233755069, 534964.33604309335, 4250268.341042662}, {534970.58542397304, 4250274.6649596486, 534970.34220378869, 4250274.9233755069}, {534964.33604309335, 4250268.341042662, 534947.77725998464, 4250251.5847636312}, {534964.33604309335, 4250268.341042662, 534970.58542397304, 4250274.6649596486}, {534947.77725998464, 4250251.5847636312, 534948.47068537422, 4250250.9537181268}, {534948.47068537422, 4250250.9537181268, 534964.33604309335, 4250268.341042662}},
            {{534970.81816669425, 4250274.3970685517, 534970.58542397304, 4250274.6649596486}, {534970.58542397304, 4250274.6649596486, 534964.32205004513, 4250268.3268827191}, {534964.32205004513, 4250268.3268827191, 534947.10949913913, 4250252.2429069681}, {534964.32205004513, 4250268.3268827191, 534970.81816669425, 4250274.3970685517}, {534947.10949913913, 4250252.2429069681, 534947.77725998464, 4250251.5847636312}, {534947.77725998464, 4250251.5847636312, 534964.32205004513, 4250268.3268827191}},
            {{534971.00574275688, 4250274.1623449558, 534970.81816669425, 4250274.3970685517}, {534970.81816669425, 4250274.3970685517, 534964.80018981197, 4250268.7736723004}, {534964.80018981197, 4250268.7736723004, 534946.50531593338, 4250252.8870804878}, {534964.80018981197, 4250268.7736723004, 534971.00574275688, 4250274.1623449558}, {534946.50531593338, 4250252.8870804878, 534947.10949913913, 4250252.2429069681}, {534947.10949913913, 4250252.2429069681, 534964.80018981197, 4250268.7736723004}},
            {{534971.00574275688, 4250274.1623449558, 534964.48828609299, 4250268.5028266469}, {534971.20393283991, 4250273.8970125718, 534971.00574275688, 4250274.1623449558}, {534964.48828609299, 4250268.5028266469, 534945.90574617428, 4250253.5768367825}, {534964.48828609299, 4250268.5028266469, 534971.20393283991, 4250273.8970125718}, {534945.90574617428, 4250253.5768367825, 534946.50531593338, 4250252.8870804878}, {534946.50531593338, 4250252.8870804878, 534964.48828609299, 4250268.5028266469}},
            {{534971.20393283991, 4250273.8970125718, 534945.52147688635, 4250254.0559923956}, {534945.52147688635, 4250254.0559923956, 534945.90574617428, 4250253.5768367825}, {534945.90574617428, 4250253.5768367825, 534971.20393283991, 4250273.8970125718}},
            {{534971.2187918165, 4250273.8690133179, 534945.19504793314, 4250254.4799293159}, {534945.19504793314, 4250254.4799293159, 534945.52147688635, 4250254.0559923956}, {534945.52147688635, 4250254.0559923956, 534971.2187918165, 4250273.8690133179}},
            {{534971.22274587792, 4250273.8568932777, 534944.97926033509, 4250254.7670850288}, {534944.97926033509, 4250254.7670850288, 534945.19504793314, 4250254.4799293159}, {534945.19504793314, 4250254.4799293159, 534971.22274587792, 4250273.8568932777}},
            {{534970.93820496462, 4250274.2396338172, 534944.75884834793, 4250255.0680642463}, {534971.22274587792, 4250273.8568932777, 534970.93820496462, 4250274.2396338172}, {534944.97926033509, 4250254.7670850288, 534971.22274587792, 4250273.8568932777}, {534944.75884834793, 4250255.0680642463, 534944.97926033509, 4250254.7670850288}},
            {{534970.74052372493, 4250274.5095735136, 534944.56116711104, 4250255.338003939}, {534970.93820496462, 4250274.2396338172, 534970.74052372493, 4250274.5095735136}, {534944.75884834793, 4250255.0680642463, 534970.93820496462, 4250274.2396338172}, {534944.56116711104, 4250255.338003939, 534944.75884834793, 4250255.0680642463}},
    };
    const epsilonDoubleComparer cmp(0.1);
    const std::unique_ptr<UnionCollector> store = TestStoreLevel::pMake(cmp);
    UnionCollector& u = *store;
    for (const auto& epoch : epochs)
    {
        Tree t;
        for (const auto& l : epoch)
            t.tryInsertLine(cmp, line(xy(l[0], l[1]), xy(l[2], l[3])));
        u.addPolygons(&t);
        ASSERT_FALSE(u.lastAdditionRefused());
    }
    EXPECT_EQ(holeCount(*u.tree()), 0);
    EXPECT_NEAR(u.area(), geosUnionArea(epochs), 2.5);
    EXPECT_NEAR(u.area(), signedArea(*u.tree()), 1e-3);
    EXPECT_TRUE(allOnClosedRings(*u.tree()));
}

// Four passes about a square metre that nothing sprayed, one addition each: the hole they close in
// is no input's ground and stays, though the inputs are recent.
TEST_F(PSOUnionCollector, AGapRecentAdditionsCloseInStaysAHole)
{
    const epsilonDoubleComparer cmp(0.1);
    const std::unique_ptr<UnionCollector> store = TestStoreLevel::pMake(cmp);
    UnionCollector& u = *store;
    for (const auto& pass : {polygon({xy(0, 0), xy(3, 0), xy(3, 1), xy(0, 1)}),
                             polygon({xy(0, 2), xy(3, 2), xy(3, 3), xy(0, 3)}),
                             polygon({xy(0, 1), xy(1, 1), xy(1, 2), xy(0, 2)}),
                             polygon({xy(2, 1), xy(3, 1), xy(3, 2), xy(2, 2)})})
    {
        u.addPolygons(pass.get());
        ASSERT_FALSE(u.lastAdditionRefused());
    }
    EXPECT_EQ(holeCount(*u.tree()), 1);
    EXPECT_FALSE(u.containsPoint(xy(1.5, 1.5)));
    EXPECT_NEAR(u.area(), 8.0, 1e-6);
}

TEST_F(PSOUnionCollector, JournalLimitFailsTheAdditionAndRewinds)
{
    UnionCollector u(m_cmp, 7, false);
    u.journal()->setEnabled(true);
    auto a = square(0, 0, 10);
    u.addPolygons(a.get());
    const uint32_t kept = u.journal()->size();
    // Stored entries of completed additions, closed by a Check.
    while (u.journal()->size() < 4998)
        u.journal()->recordAreaChange(100.0);
    u.journal()->recordCheck();
    auto b = square(20, 0, 10);
    u.addPolygons(b.get());
    EXPECT_EQ(u.tree()->lineCount(), 4u);
    EXPECT_EQ(u.tree()->findPoint(m_cmp, xy(25, 0)), nullptr);
    EXPECT_DOUBLE_EQ(u.area(), 100.0);
    EXPECT_DOUBLE_EQ(u.total(), 100.0);
    EXPECT_EQ(u.journal()->size(), 4999u);
    EXPECT_GE(u.journal()->size(), kept);
    EXPECT_NE(m_console.str().find("$DUDO, Rewind 7\n"), std::string::npos) << m_console.str();
    std::ifstream in(Debug::debugFileName());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Error: Exception in UnionCollector 7.\n"), std::string::npos);
    EXPECT_NE(text.str().find("Message: \"Delta list has gone over 5000 entries.\".\n"), std::string::npos);
    EXPECT_NE(text.str().find("Rewind successful.\n"), std::string::npos);

    // After a clear the journal holds one ClearLines entry, which a rewind from the journal could
    // not undo; the addition's own edits still take it back, and the journal keeps the clear.
    u.clear();
    EXPECT_EQ(typesOf(*u.journal()), std::vector<CD::EntryType>{CD::ClearLines});
    u.journal()->setMaxEntries(2);
    auto c = square(0, 0, 10);
    u.addPolygons(c.get());
    EXPECT_TRUE(u.lastAdditionRefused());
    EXPECT_TRUE(u.empty());
    EXPECT_EQ(u.tree()->lineCount(), 0u);
    EXPECT_EQ(typesOf(*u.journal()), std::vector<CD::EntryType>{CD::ClearLines});
    EXPECT_DOUBLE_EQ(u.area(), 0.0);
    EXPECT_NE(m_console.str().find("$DUDO,ERR,Union collector 7: an addition was refused"), std::string::npos);
}

// The areas changed by a failed addition come back even when the journal lost their entries.
TEST_F(PSOUnionCollector, FailedAdditionRestoresAreasWithoutJournalEntries)
{
    UnionCollector u(m_cmp, 1, false);
    u.journal()->setEnabled(true);
    auto a = square(0, 0, 10);
    u.addPolygons(a.get());
    // Stored and emptied by the owner: no AreaChange is left to rewind to.
    u.journal()->clear();
    u.journal()->setMaxEntries(2);
    auto b = square(20, 0, 10);
    u.addPolygons(b.get());
    EXPECT_DOUBLE_EQ(u.area(), 100.0);
    EXPECT_DOUBLE_EQ(u.total(), 100.0);
    EXPECT_EQ(u.tree()->lineCount(), 4u);
    EXPECT_GE(u.area(), 0.0);
}

TEST_F(PSOUnionCollector, KeyFrameReloadsLinesAndAreas)
{
    UnionCollector u(m_cmp, 0, true);
    auto a = square(0, 0, 10);
    auto b = square(5, 5, 10);
    u.addPolygons(a.get());
    u.addPolygons(b.get());
    std::unique_ptr<CD::Deltas> frame(u.createKeyFrame());
    UnionCollector fresh(m_cmp, 0, true);
    fresh.reset(xy(0, 0), 100);
    fresh.loadWithDeltas(frame.get());
    EXPECT_EQ(fresh.tree()->lineCount(), u.tree()->lineCount());
    for (auto it = u.linesBegin(); it != u.linesEnd(); ++it)
        EXPECT_NE(fresh.tree()->findLine(m_cmp, *it, false), nullptr);
    EXPECT_DOUBLE_EQ(fresh.area(), u.area());
    EXPECT_DOUBLE_EQ(fresh.total(), u.total());
    EXPECT_TRUE(fresh.journal()->empty());
    EXPECT_EQ(fresh.rings()->size(), 1u);

    UnionCollector empty(m_cmp, 0, false);
    std::unique_ptr<CD::Deltas> emptyFrame(empty.createKeyFrame());
    EXPECT_EQ(typesOf(*emptyFrame), (std::vector<CD::EntryType>{CD::AreaChange, CD::Total1Change, CD::Check}));

    // An unfinished addition at the end is dropped; a journal without a Check loads nothing.
    frame->recordAddLine(line(50, 50, 60, 50));
    UnionCollector again(m_cmp, 0, false);
    again.loadWithDeltas(frame.get());
    EXPECT_EQ(again.tree()->lineCount(), u.tree()->lineCount());
    EXPECT_EQ(typesOf(*frame).back(), CD::Check);
    CD::Deltas noCheck;
    noCheck.recordAddLine(line(0, 0, 1, 0));
    again.loadWithDeltas(&noCheck);
    EXPECT_TRUE(again.empty());
}

TEST_F(PSOUnionCollector, TakeTreeHandsTheUnionOverAndStartsEmpty)
{
    UnionCollector u(m_cmp, 101, false);
    auto a = square(0, 0, 10);
    u.addPolygons(a.get());
    std::unique_ptr<Tree> taken(u.takeTree(nullptr));
    EXPECT_EQ(taken->lineCount(), 4u);
    EXPECT_EQ(taken->deltas(), nullptr);
    EXPECT_TRUE(u.empty());
    EXPECT_EQ(u.area(), 0.0);
    auto b = square(0, 0, 5);
    u.addPolygons(b.get());
    EXPECT_DOUBLE_EQ(u.area(), 25.0);
}

// Lines not much longer than the 0.1 m tolerance of the coverage store, met by boom sweeps that
// turn almost on the spot. Each case once left an open chain in the union or failed and rewound.
// Parts of an input narrower than the tolerance collapse, so the kept area may exceed the union's
// by at most the input's area.
struct ShortLineCase
{
    const char* name;
    std::vector<xy> unionRing; // offsets from the UTM origin below
    std::vector<xy> input;
    double unionArea;
    double overlap; // negative: not checked
};

TEST_F(PSOUnionCollector, LinesNearTheToleranceLeaveClosedRingsWithoutARewind)
{
    const xy origin(500000.0, 5000000.0);
    const epsilonDoubleComparer cmp(0.1);
    // Last case: the far corner of the sliver is pulled 0.03 m onto a union vertex, which puts the
    // 0.12 m base within the tolerance of the long side at a wide angle.
    const xy c(-0.6442497769021429, -15.985379409976304);
    const std::vector<ShortLineCase> cases = {
        {"a sliver inside whose 0.15 m side lies on a union edge",
         {{0, 0}, {20, 0}, {20, 20}, {0, 20}},
         {{0, 6}, {0, 0}, {0.15, 0}},
         400.0,
         0.45},
        {"the same sliver reaching out of a corner",
         {{0, 0}, {20, 0}, {20, 20}, {0, 20}},
         {{0, 6}, {0, -6}, {0.15, -6}},
         400.45,
         -1.0},
        {"a sliver whose far corner snaps onto a union vertex",
         {c, c + xy(6, -3), c + xy(6, 3)},
         {{-2.2068754541687667, -10.221966185607016},
          {-0.7554909747559577, -16.043777165934443},
          {-0.6360997332958505, -16.01270565763116}},
         18.0,
         -1.0},
    };
    for (const ShortLineCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        for (bool rings : {false, true})
        {
            SCOPED_TRACE(rings);
            auto place = [&](const std::vector<xy>& pts)
            {
                auto t = std::make_unique<Tree>();
                for (std::size_t i = 0; i < pts.size(); ++i)
                    t->tryInsertLine(cmp, line(origin + pts[i], origin + pts[(i + 1) % pts.size()]));
                return t;
            };
            UnionCollector u(cmp, 0, rings);
            auto first = place(k.unionRing);
            u.addPolygons(first.get());
            auto input = place(k.input);
            const double inputArea = signedArea(*input);
            u.addPolygons(input.get());
            EXPECT_EQ(m_console.str(), "");
            std::ostringstream os;
            Debug d(false, &os, 3);
            EXPECT_TRUE(d.validate(u.tree(), cmp, rings ? Debug::RingIdData : Debug::MarkerData, false, false, "union",
                                   0, nullptr, 5))
                << os.str();
            EXPECT_TRUE(allOnClosedRings(*u.tree()));
            EXPECT_NEAR(signedArea(*u.tree()), k.unionArea, 1e-3);
            EXPECT_GE(u.area(), k.unionArea - 1e-3);
            EXPECT_LE(u.area(), k.unionArea + inputArea);
            if (k.overlap >= 0)
            {
                EXPECT_NEAR(u.totalArea(), k.overlap, 1e-3);
            }
            m_console.str("");
        }
    }
}

} // namespace

}  // namespace PSOUnionCollectorTestFile
