// An epoch the union cannot take cleanly is refused by every level: the store never holds open
// rings, nor a total its sweeps do not explain.
#include "AgData/AppliedRegions.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace AppliedRegionsRefusalTestFile {

using Store = AppliedRegions::AppliedRegions;
using CompGeom::PMQT::Tree;
using CompGeom::PolygonSetOps::Debug;

namespace
{

const epsilonDoubleComparer kCmp(0.1);
const xy kOrigin(500000.0, 5000000.0);

std::unique_ptr<Tree> ring(const std::vector<xy>& pts)
{
    auto t = std::make_unique<Tree>();
    for (std::size_t i = 0; i < pts.size(); ++i)
        t->tryInsertLine(kCmp, line(kOrigin + pts[i], kOrigin + pts[(i + 1) % pts.size()]));
    return t;
}

std::vector<std::array<double, 4>> linesOf(const Store& s, std::size_t level)
{
    std::vector<std::array<double, 4>> out;
    for (auto it = s.appliedLinesBegin(level); it != s.appliedLinesEnd(level); ++it)
    {
        const line l = *it;
        out.push_back({l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y});
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool balanced(const Store& s, std::size_t level)
{
    const Tree* t = s.applied(level).tree();
    for (auto it = t->firstPoint(); it != t->pointsEnd(); ++it)
        if (it.node()->startingLines().size() != it.node()->endingLines().size())
            return false;
    return true;
}

class AppliedRegionsRefusal : public ::testing::Test
{
protected:
    void SetUp() override { Debug::setConsoleStream(&m_console); }
    void TearDown() override { Debug::setConsoleStream(nullptr); }
    std::ostringstream m_console;
};

double geosUnionArea(const std::vector<std::vector<xy>>& rings)
{
    GEOSContextHandle_t ctx = GEOS_init_r();
    std::vector<GEOSGeometry*> parts;
    for (const auto& r : rings)
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(r.size() + 1), 2);
        for (std::size_t i = 0; i <= r.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(i), r[i % r.size()].x, r[i % r.size()].y);
        GEOSGeometry* poly = GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0);
        parts.push_back(GEOSMakeValid_r(ctx, poly));
        GEOSGeom_destroy_r(ctx, poly);
    }
    GEOSGeometry* all =
        GEOSGeom_createCollection_r(ctx, GEOS_GEOMETRYCOLLECTION, parts.data(), static_cast<unsigned>(parts.size()));
    GEOSGeometry* u = GEOSUnaryUnion_r(ctx, all);
    double area = 0.0;
    GEOSArea_r(ctx, u, &area);
    GEOSGeom_destroy_r(ctx, u);
    GEOSGeom_destroy_r(ctx, all);
    GEOS_finish_r(ctx);
    return area;
}

double perimeter(const std::vector<xy>& r)
{
    double s = 0.0;
    for (std::size_t i = 0; i < r.size(); ++i)
        s += std::hypot(r[(i + 1) % r.size()].x - r[i].x, r[(i + 1) % r.size()].y - r[i].y);
    return s;
}

// A 419 m quadrilateral, then a thin hexagon whose 80 m needle, its width about the tolerance,
// runs along the quadrilateral's side or through its corner: with the journal on, as the store
// runs, the union stays closed rings of GEOS's area, or the hexagon is refused and the store kept
// as it was; the total is what the sweeps explain.
TEST_F(AppliedRegionsRefusal, NeedleByASideKeepsClosedRingsAndAnExplainedTotal)
{
    struct Pair
    {
        std::vector<xy> quad;
        std::vector<xy> hexagon;
    };
    std::vector<Pair> pairs;
    const std::vector<xy> square = {{0, 0}, {419, 0}, {400, 300}, {10, 280}};
    for (double offset : {-0.05, 0.0, 0.03, 0.12})
        for (double width : {0.0, 0.02, 0.05, 0.09, 0.11, 0.2})
            // The body stands right of the quadrilateral's corner; the needle runs west along
            // y = offset from x = 440 to x = 360, over the quadrilateral's bottom side.
            pairs.push_back({square,
                             {{440, offset - width / 2},
                              {460, -20},
                              {460, 20},
                              {440, offset + width / 2},
                              {360, offset + width / 4},
                              {360, offset - width / 4}}});
    // A needle 0.3 mm wide leaving from by the corner: this one left the union open.
    pairs.push_back({{{0, 0}, {419, 16.441017460078001}, {383.35621857701335, 286.27977100480348},
                      {17.862313538906164, 296.63421453908086}},
                     {{443.5155459792586, -59.221208358183503},
                      {443.51582820981275, -59.221118038520217},
                      {419.13235945097404, 16.972362333908677},
                      {430.89131513313623, 39.799712321721017},
                      {396.30444500193698, 28.731137377209961},
                      {419.13179498986574, 16.972181694582105}}});
    for (const Pair& pair : pairs)
        {
            const std::vector<xy>& quad = pair.quad;
            const std::vector<xy>& hexagon = pair.hexagon;
            SCOPED_TRACE(testing::Message() << "hexagon from " << hexagon[0].x << ", " << hexagon[0].y);
            Store store(&kCmp, 2, false);
            store.addEpoch(ring(quad));
            const double first = store.appliedArea(0);
            const auto linesBefore = linesOf(store, 0);
            const double totalBefore = store.appliedAreaTotal(0);
            m_console.str("");
            store.addEpoch(ring(hexagon));
            for (std::size_t level = 0; level < 2; ++level)
                EXPECT_TRUE(balanced(store, level)) << level;
            if (store.applied(0).lastAdditionRefused())
            {
                EXPECT_EQ(linesOf(store, 0), linesBefore);
                EXPECT_EQ(store.appliedArea(0), first);
                EXPECT_EQ(store.appliedAreaTotal(0), totalBefore);
                EXPECT_NE(m_console.str().find("$DUDO,ERR,"), std::string::npos);
                continue;
            }
            std::vector<xy> a, b;
            for (const xy& p : quad)
                a.push_back(p);
            for (const xy& p : hexagon)
                b.push_back(p);
            const double expected = geosUnionArea({a, b});
            const double band = 2.0 * 0.1 * (perimeter(a) + perimeter(b));
            EXPECT_NEAR(store.appliedArea(0), expected, band);
            // What level 0 counted beyond its own area went on to level 1.
            EXPECT_NEAR(store.appliedAreaTotal(0) - store.appliedArea(0), store.appliedAreaTotal(1), band);
            EXPECT_LT(store.appliedAreaTotal(0), expected + 2.0 * band);
        }
}

// The next level refusing the overlap takes the epoch back from the level below as well: the
// lines, the areas and the pending journal are as they were.
TEST_F(AppliedRegionsRefusal, RefusalAtTheNextLevelTakesTheEpochBackFromBelow)
{
    Store store(&kCmp, 2, false);
    store.addEpoch(ring({{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
    store.addEpoch(ring({{50, 0}, {150, 0}, {150, 50}, {50, 50}}));
    ASSERT_NEAR(store.appliedArea(1), 2500.0, 1e-6);
    const auto lines0 = linesOf(store, 0);
    const auto lines1 = linesOf(store, 1);
    const double area0 = store.appliedArea(0);
    const double total0 = store.appliedAreaTotal(0);
    const double area1 = store.appliedArea(1);
    std::vector<unsigned char> journal0;
    store.applied(0).journal()->serializeAppend(journal0);
    // Level 1 can take no journal entry more: its addition throws and is refused.
    store.setDeltaLimitCheck(true);
    store.collector(1)->journal()->setMaxEntries(store.applied(1).journal()->size());
    store.addEpoch(ring({{120, 10}, {200, 10}, {200, 40}, {120, 40}}));
    EXPECT_TRUE(store.applied(1).lastAdditionRefused());
    EXPECT_EQ(linesOf(store, 0), lines0);
    EXPECT_EQ(linesOf(store, 1), lines1);
    EXPECT_EQ(store.appliedArea(0), area0);
    EXPECT_EQ(store.appliedAreaTotal(0), total0);
    EXPECT_EQ(store.appliedArea(1), area1);
    std::vector<unsigned char> after0;
    store.applied(0).journal()->serializeAppend(after0);
    EXPECT_EQ(after0, journal0);
    EXPECT_NE(m_console.str().find("$DUDO,ERR,Applied regions: an epoch was refused at level 1"), std::string::npos)
        << m_console.str();

    // With room again the same epoch goes in at both levels.
    store.collector(1)->journal()->setMaxEntries(5000);
    store.addEpoch(ring({{120, 10}, {200, 10}, {200, 40}, {120, 40}}));
    EXPECT_FALSE(store.applied(1).lastAdditionRefused());
    EXPECT_NEAR(store.appliedArea(0), area0 + 1500.0, 1e-6);
    EXPECT_NEAR(store.appliedArea(1), area1 + 900.0, 1e-6);
}

} // namespace

}  // namespace AppliedRegionsRefusalTestFile
