// The report map scene: its origin fixed once on 100 m steps, the extent of a saved job's data, and
// the applied area, boundary and guidelines painted into a page rectangle.
#include "../../src1/Model/ModelTestSupport.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CPolygon.h"
#include "Define/CKeyword.h"
#include "Jobs/SavedJob.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Reports/ReportMapViewDriver.h"
#include "ShotDir.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <numbers>

namespace ReportMapTestFile {

using FieldApplicationModel::model;
using MapView::MapViewDriver;
using ModelTest::kE0;
using ModelTest::kN0;

namespace
{
class ReportMap : public ::testing::Test
{
protected:
    ReportMap()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = std::make_unique<QApplication>(m_argc, m_argv);
        ModelTest::vUseDriveZone();
    }
    ~ReportMap() override { MapViewDriver::instance().unload(); }

    // A w x h rectangle whose south-west corner is (e, n).
    static std::unique_ptr<CGeoObjectSet> field(double e, double n, double w, double h)
    {
        auto set = std::make_unique<CGeoObjectSet>(0, 0);
        set->vSetFileType(CKeyword::I_FT_BND);
        auto p = std::make_unique<CPolygon>(0, 0);
        p->vSetID(1);
        p->vSetSide(CPolygon::I_SIDE_EXTERIOR);
        for (const xy& q : {xy(0, 0), xy(w, 0), xy(w, h), xy(0, h)})
            p->vAddElement(CPosition(CDefine::UTM, xyz(e + q.x, n + q.y, 0.0), timeval{}, CDefine::NOZONE,
                                     CDefine::NOQUADRANT));
        p->vClose();
        set->vAppendElement(std::move(p));
        return set;
    }

    // One pass north with a 18.288 m boom spraying, recorded by the field model and saved as its
    // coverage file holds it.
    void sprayOnePass(int fixes)
    {
        ModelTest::vSetBoom(std::vector<double>(5, 18.288 / 5));
        model().boomPart().setGuidanceWidth(18.288);
        model().boomPart().setPvaMode(FieldApplicationModel::Auto);
        ModelTest::StraightDrive drive(clock, kE0, kN0, 0.0, 3.0);
        drive.vDrive(fixes);
        std::vector<std::uint8_t> bytes;
        model().coveragePart().appliedRegions().serializeKeyFrame(0, std::back_inserter(bytes));
        job.appliedRegions().unserialize(0, bytes.begin(), bytes.end(), false, false);
    }

    static QImage paint(const QRectF& source, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        MapViewDriver::instance().paint(&painter, source, QRectF(QPointF(0, 0), QSizeF(size)));
        return image;
    }

    static bool applied(QRgb c) { return qRed(c) < 80 && qGreen(c) < 110 && qBlue(c) > 200; }

    SvClock::ScopedFakeClock clock;
    std::unique_ptr<QApplication> app;
    SavedJob job;

private:
    int m_argc = 1;
    char m_arg0[16] = "test_Reports";
    char* m_argv[2] = {m_arg0, nullptr};
};

TEST_F(ReportMap, TheOriginIsFixedOnceOnHundredMetreSteps)
{
    MapViewDriver& scene = MapViewDriver::instance();
    EXPECT_FALSE(scene.originSet());
    scene.setOriginOnce(4567.8, 1234.5);
    EXPECT_EQ(scene.originX(), 4500.0);
    EXPECT_EQ(scene.originY(), 1200.0);
    scene.setOriginOnce(10.0, 20.0);
    EXPECT_EQ(scene.originX(), 4500.0);
    EXPECT_EQ(scene.originY(), 1200.0);
    // Nothing loaded: an empty extent.
    EXPECT_TRUE(scene.dataRect().isEmpty());
}

TEST_F(ReportMap, ABoundaryFixesTheOriginWhileTheJobLoads)
{
    MapViewDriver& scene = MapViewDriver::instance();
    job.setBoundaries(field(kE0 + 20, kN0 + 30, 200, 100), nullptr);
    scene.load(job);
    // The outline starts at the field's south-east corner.
    ASSERT_TRUE(scene.originSet());
    EXPECT_EQ(scene.originX(), 535100.0);
    EXPECT_EQ(scene.originY(), 4250300.0);
    // The boundary's extent, widened to take in the local origin.
    const QRectF r = scene.dataRect();
    EXPECT_NEAR(r.left(), kE0 + 20 - 535100.0, 1e-2);
    EXPECT_NEAR(r.top(), 0.0, 1e-6);
    EXPECT_NEAR(r.right(), kE0 + 220 - 535100.0, 1e-2);
    EXPECT_NEAR(r.bottom(), kN0 + 130 - 4250300.0, 1e-2);
}

TEST_F(ReportMap, TheAppliedPassFillsItsPartOfThePage)
{
    sprayOnePass(300);
    MapViewDriver& scene = MapViewDriver::instance();
    scene.load(job);
    const QRectF data = scene.dataRect();
    ASSERT_TRUE(scene.originSet());
    EXPECT_EQ(scene.originX(), 534900.0);
    EXPECT_EQ(scene.originY(), 4250200.0);
    // The boom's width, and most of the 90 m driven (the sections come on after the first fixes).
    EXPECT_NEAR(data.width(), 18.3, 1.0);
    EXPECT_GT(data.height(), 75.0);
    EXPECT_LT(data.height(), 92.0);

    // A source twice the data's size on a page of the same shape: the pass sits in the middle half.
    const QRectF source(data.center().x() - data.width(), data.center().y() - data.height(), 2 * data.width(),
                        2 * data.height());
    const QSize size(static_cast<int>(4 * source.width()), static_cast<int>(4 * source.height()));
    const QImage page = paint(source, size);
    page.save(TestShots::dir("Reports") + "/report_map_pass.png");
    EXPECT_TRUE(applied(page.pixel(size.width() / 2, size.height() / 2)));
    EXPECT_FALSE(applied(page.pixel(size.width() / 8, size.height() / 2)));
    EXPECT_FALSE(applied(page.pixel(size.width() / 2, size.height() / 16)));

    // Empty rectangles paint nothing.
    const QImage blank = paint(QRectF(source.topLeft(), QSizeF(0, source.height())), size);
    EXPECT_EQ(blank.pixel(size.width() / 2, size.height() / 2), qRgb(255, 255, 255));
}

TEST_F(ReportMap, GuideCirclesAreDrawnAndWidenTheExtent)
{
    MapViewDriver& scene = MapViewDriver::instance();
    scene.setOriginOnce(kE0, kN0);
    const double ox = scene.originX(), oy = scene.originY();
    auto circles = std::make_unique<CGeoObjectSet>(0, 0);
    auto circle = std::make_unique<CGuideCircle>(0, 0);
    circle->vSetCircle(ox + 100, oy + 50, 20);
    circles->vAppendElement(std::move(circle));
    job.setGuideCircles(std::move(circles));
    scene.load(job);

    const QRectF r = scene.dataRect();
    EXPECT_NEAR(r.left(), 80.0, 1e-6);
    EXPECT_NEAR(r.top(), 30.0, 1e-6);
    EXPECT_NEAR(r.width(), 40.0, 1e-6);
    EXPECT_NEAR(r.height(), 40.0, 1e-6);

    // 200 x 200 pixels for the 40 m box: the ring's east point is orange, its centre is not.
    const QImage page = paint(r, QSize(200, 200));
    const QRgb east = page.pixel(198, 100);
    const QRgb centre = page.pixel(100, 100);
    EXPECT_GT(qRed(east), 200);
    EXPECT_LT(qBlue(east), 80);
    EXPECT_EQ(centre, qRgb(255, 255, 255));
}
} // namespace

}  // namespace ReportMapTestFile
