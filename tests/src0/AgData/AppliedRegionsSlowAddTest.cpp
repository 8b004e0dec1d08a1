#include "AgData/AppliedRegions.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Tools/SvClock.h"

#include "AppliedPathTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace AppliedRegionsSlowAddTestFile {

using AppliedPathTest::rectangle;
using Store = AppliedRegions::AppliedRegions;

namespace
{

const epsilonDoubleComparer kCmp(0.1);

// Moves on by a fixed step each time it is read, so an addition appears to take that long.
class SteppingClock : public SvClock::FakeClock
{
public:
    explicit SteppingClock(SvClock::Duration step) : m_step(step) { SvClock::setClock(this); }
    ~SteppingClock() override { SvClock::setClock(nullptr); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;
    SvClock::MonoTime monotonic() const override
    {
        m_now += m_step;
        return m_now;
    }

private:
    SvClock::Duration m_step;
    mutable SvClock::MonoTime m_now{std::chrono::hours(1)};
};

// What the addition of one rectangle writes on the debug stream while each clock read moves the
// time on by step.
std::string debugOutputOfAnAddition(std::chrono::milliseconds step)
{
    std::ostringstream out;
    CompGeom::PolygonSetOps::Debug::setOutputStream(&out);
    {
        SteppingClock clock(step);
        Store store(&kCmp, 2, false);
        store.addEpoch(rectangle(0.0, 0.0, 10.0, 10.0));
        EXPECT_NEAR(store.appliedArea(0), 100.0, 0.5);
    }
    CompGeom::PolygonSetOps::Debug::setOutputStream(&std::cout);
    return out.str();
}

} // namespace

TEST(AppliedRegionsSlowAddition, IsReportedOnTheMonotonicClockOnlyPastItsLimit)
{
    const std::string slow = debugOutputOfAnAddition(std::chrono::milliseconds(250));
    EXPECT_NE(slow.find("Warning: addEpoch took 0.250 seconds to add data."), std::string::npos) << slow;
    const std::string quick = debugOutputOfAnAddition(std::chrono::milliseconds(150));
    EXPECT_EQ(quick.find("addEpoch took"), std::string::npos) << quick;
}

}  // namespace AppliedRegionsSlowAddTestFile
