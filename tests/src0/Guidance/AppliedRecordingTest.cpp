// The guidance engine's applied recording on its own: the record set, the record IDs and the
// per-section spray records.
#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/CRecordObjectSet.h"
#include "Guidance/GuidanceAppliedRecording.h"

#include <gtest/gtest.h>

#include <memory>

namespace AppliedRecordingTestFile {

namespace
{

CPosition utm(double e, double n)
{
    CPosition::iUTMZONE = 14;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    return CPosition(CDefine::UTM, xyz(500000.0 + e, 4250000.0 + n, 0.0), timeval{}, CDefine::NOZONE,
                     CDefine::NOQUADRANT);
}

struct SRecording
{
    AppliedPaths::NoDelay delay;
    AppliedPaths::StraightBoom maker{0.0, 10.0, 2, 0.0};
    Guidance::AppliedRecording rec{&delay, &maker, nullptr, true};
};

} // namespace

// Switched to no set, the next spray record still has a set to live in (it used to be lost).
TEST(AppliedRecording, ASprayRecordWithoutASetGetsANewOne)
{
    SRecording r;
    r.rec.vSetSectionCount(2);
    r.rec.vSwitch(nullptr);
    ASSERT_EQ(r.rec.pclGetSet(), nullptr);
    r.rec.vAddToSpray(0, utm(0.0, 0.0), 5.0, false);
    ASSERT_NE(r.rec.pclGetSet(), nullptr);
    EXPECT_EQ(r.rec.pclGetSet()->iGetFileType(), 3);
    EXPECT_EQ(r.rec.pclGetSet()->uiGetObjCount(CGeoData::I_CLASS_RECORD), 1U);
    EXPECT_EQ(r.rec.pclSprayLine(0)->uiGetID(), 1U);
    EXPECT_TRUE(r.rec.bNoSprayLine(1));
}

// The side reach of a record follows the boom width, and the half width of its own section when
// the applied test is on.
TEST(AppliedRecording, RecordReachFollowsTheBoomAndTheSection)
{
    SRecording r;
    r.rec.vSetSectionCount(2);
    r.rec.vSetSprayWidth(10.0);
    r.rec.vClear();
    r.rec.vAddToSpray(1, utm(0.0, 0.0), 4.0, false);
    const CPolylineRecord* p = r.rec.pclSprayLine(1);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->m_fWidth, 4.0F);
    EXPECT_FLOAT_EQ(p->m_fTestReachA, 12.5F + 2.0F);
    EXPECT_FLOAT_EQ(p->m_fTestReachC2, 4.0F);
    // Stopped, the section has no open record and the record is closed with its points.
    r.rec.vAddToSpray(1, utm(0.0, 5.0), 4.0, false);
    r.rec.vStopSpray(1, utm(0.0, 9.0), true);
    EXPECT_TRUE(r.rec.bNoSprayLine(1));
    EXPECT_EQ(p->uiGetPosCount(), 3U);
    // A stop out of range or of a section with nothing open does nothing.
    r.rec.vStopSpray(7, utm(0.0, 0.0), true);
    r.rec.vStopSpray(0, utm(0.0, 0.0), true);
    EXPECT_TRUE(r.rec.bNoSprayLine(0));
}

}  // namespace AppliedRecordingTestFile
