// The headland necklace closes itself by distances that follow the guidance width: it arms once
// the vehicle has gone one and a half close distances from where marking began, and closes at
// the first point back within the close distance, the width but never less than 10 m.
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CPolygonBoundary.h"
#include "AgData/CRecordObjectSet.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/CGuidance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>

namespace NecklaceTestFile {

namespace
{
constexpr double kE0 = 500000.0;
constexpr double kN0 = 4250000.0;

// Points go straight in, so only a heading is ever asked for.
class StillLocator : public Guidance::CBoomOffsetProvider
{
public:
    double dGetBoomBackset() const override { return 0.0; }
    double dGetBoomBearing() const override { return 0.0; }
    double dGetBoomHeading() const override { return 0.0; }
    double dGetBacksetAngle() const override { return 0.0; }
    double dGetTravelHeading() const override { return std::numbers::pi / 2.0; }
    bool bKnowVelocity() const override { return true; }
};

// An engine of one width with a necklace being marked; points a couple of seconds apart.
class NecklaceEngine
{
public:
    explicit NecklaceEngine(double dWidth) : m_maker(0.0, dWidth, 1, 0.0)
    {
        CPosition::iUTMZONE = 14;
        CPosition::iUTMHEMISPHERE = CDefine::NORTH;
        CGuidance::CInitializer init;
        init.vSetGuidanceWidth(dWidth);
        init.vSetSprayWidth(dWidth);
        init.vSetGuidelineData(std::make_unique<CGeoObjectSet>(14, CDefine::NORTH));
        init.vSetAppliedData(nullptr);
        init.vSetCircleData(std::make_unique<CGeoObjectSet>(14, CDefine::NORTH));
        init.vSetBoomLocator(&m_locator);
        init.vSetDelayPolicy(&m_delay);
        init.vSetPathMaker(&m_maker);
        m_engine = std::make_unique<CGuidance>(std::move(init));
        m_engine->vStartNecklace();
        m_pclSet = m_engine->pclGetGuidePolygons();
    }

    // Offers the point (metres from the start) and tells whether the headland is closed now.
    bool bClosedAfter(double x, double y)
    {
        CPosition p(CDefine::UTM, xyz(kE0 + x, kN0 + y, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
        p.vSetMsOfDay(m_iMs += 2000);
        m_engine->vAddNecklacePoint(p, 1000);
        const CPolygonBoundary* pclHeadland = m_pclSet->pclGetHeadland();
        return pclHeadland != nullptr && pclHeadland->eGetState() == CGeoData::I_DATA_CLOSED;
    }
    unsigned uiPoints() const { return m_pclSet->pclGetHeadland() ? m_pclSet->pclGetHeadland()->uiGetPosCount() : 0; }
    CGuidance& engine() { return *m_engine; }

private:
    StillLocator m_locator;
    AppliedPaths::NoDelay m_delay;
    AppliedPaths::StraightBoom m_maker;
    std::unique_ptr<CGuidance> m_engine;
    // The engine's set, being marked.
    CGuidePolygonSet* m_pclSet = nullptr;
    int m_iMs = 10000;
};

class NecklaceWidth : public ::testing::TestWithParam<double>
{
};
} // namespace

TEST_P(NecklaceWidth, ClosesWithinTheDistanceThatFollowsTheWidth)
{
    const double w = GetParam();
    const double d = std::max(w, 10.0); // the close distance
    NecklaceEngine n(w);

    // Out from the start, short of arming: coming back within d does not close yet.
    EXPECT_FALSE(n.bClosedAfter(0.0, 0.0));
    EXPECT_FALSE(n.bClosedAfter(5.0, 3.0));
    EXPECT_FALSE(n.bClosedAfter(1.5 * d - 2.0, 0.0));
    EXPECT_FALSE(n.bClosedAfter(d - 2.0, 0.0));
    // Beyond one and a half close distances it arms.
    EXPECT_FALSE(n.bClosedAfter(1.5 * d + 2.0, 0.0));
    EXPECT_FALSE(n.bClosedAfter(1.5 * d + 2.0, d));
    // Back towards the start: just outside d stays open, just inside closes.
    EXPECT_FALSE(n.bClosedAfter(0.0, d + 2.0));
    EXPECT_FALSE(n.engine().bNecklaceReadyToBuild());
    EXPECT_EQ(n.uiPoints(), 7U);
    EXPECT_TRUE(n.bClosedAfter(0.0, d - 2.0));
    EXPECT_TRUE(n.engine().bNecklaceReadyToBuild());
}

// Below 10 m the distance stays at 10 m; above, it is the width itself.
INSTANTIATE_TEST_SUITE_P(Widths, NecklaceWidth, ::testing::Values(4.0, 10.0, 15.0, 24.0));

}  // namespace NecklaceTestFile
