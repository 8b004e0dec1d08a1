/*
 * Writes a straight guide and a circle through their own record writers, joins that text with a
 * hand-written curve and reads the result back through one object set. The two written guides
 * first go to scratch files, from which recordsOf() cuts just the data records, so the joined file
 * has a single header and a single end mark. The set must then sort the three kinds into their
 * classes and keep their contents.
 */
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideline.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "GuideTestSupport.h"

#include <gtest/gtest.h>

namespace GuideObjectSetTestFile {

using namespace GuideTest;

namespace
{
// The data records that a guide writes.
std::string recordsOf(CGeoData& g, const char* name)
{
    const std::string p = pathOf(name);
    CGMFile f(p.c_str(), 0);
    EXPECT_EQ(f.iCreate(), 0);
    EXPECT_EQ(f.iOpen(CFileBase::Write), 0);
    f.vWriteStartData();
    EXPECT_EQ(g.iWriteToFile(&f), 0);
    f.vWriteEndData();
    EXPECT_EQ(f.iClose(), 0);
    const std::string text = TestEnv::readFile(p);
    // 8 is the length of the start mark with its line end, so the cut begins at the first record;
    // it stops just before the end mark.
    const std::size_t b = text.find("$SDATA\r\n") + 8;
    return text.substr(b, text.find("$EDATA\r\n") - b);
}
} // namespace

TEST(GuideObjectSet, AGuidelinesFileReadsBackEveryGuideKind)
{
    CGuideline line(0, 0);
    line.vSetID(4);
    line.vSetBoomWidth(18.288);
    line.vAddElement(pos(0, 0));
    line.vSetActive(true);
    line.vAddElement(pos(0, 100));

    // As the engine leaves a circle at its end mark.
    CGuideCircle circle(0, 0);
    CGeoData::SExtents unused;
    circle.vGetExtents(&unused, 0);
    circle.vSetCircle(pos(0, 0).stGetXY(), 100.0);
    circle.vSetSpacing(10.0);
    // Both points lie 100 m from the centre, so they are on the circle. The cast lets the address
    // of a temporary be taken, and that address is good only until the call returns.
    circle.vAddCollectedPoint(&static_cast<const CPosition&>(pos(0, -100)), false);
    circle.vAddCollectedPoint(&static_cast<const CPosition&>(pos(100, 0)), true);
    circle.vSetID(9);

    const std::string curve = "$SGT__,3,10.00000,0,0,0,1,\"Bend\"\r\n"
                              "$GT___,24163123456.78,38.4000000,-98.6000000,0.00,1\r\n"
                              "$GT___,24163123457.78,38.4005000,-98.6000000,0.00,1\r\n"
                              "$EGT__,3\r\n";
    const std::string p = writeGuideFile("all.gln", recordsOf(line, "line.gln") + recordsOf(circle, "circle.gln") + curve);

    CGeoObjectSet set(0, 0);
    set.vSetFileType(CKeyword::I_FT_GLN);
    CGMFile f(p.c_str(), 0);
    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    ASSERT_EQ(set.iReadFromFile(&f, 0, nullptr), 0);
    EXPECT_EQ(set.uiGetObjCount(CGeoData::I_CLASS_GUIDELINE), 1U);
    EXPECT_EQ(set.uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE), 1U);
    EXPECT_EQ(set.uiGetObjCount(CGeoData::I_CLASS_GUIDETURN), 1U);
    auto* back = dynamic_cast<CGuideline*>(set.begin(CGeoData::I_CLASS_GUIDELINE).pclGet());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->uiGetID(), 4U);
    EXPECT_EQ(back->dGetBoomWidth(), 18.288);
    auto* ring = dynamic_cast<CGuideCircle*>(set.begin(CGeoData::I_CLASS_GUIDECIRCLE).pclGet());
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->bIsDefined());
    // The curve is filed under the GUIDETURN class although its type is CGuideCurvedAB.
    auto* bend = dynamic_cast<CGuideCurvedAB*>(set.begin(CGeoData::I_CLASS_GUIDETURN).pclGet());
    ASSERT_NE(bend, nullptr);
    EXPECT_STREQ(bend->pcGetName(), "Bend");
}

}  // namespace GuideObjectSetTestFile
