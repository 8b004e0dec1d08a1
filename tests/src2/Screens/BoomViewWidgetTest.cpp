// The boom view's lamps: one per section up to fifteen, green where the modules report the section
// on and red where off, frozen while hidden and brought up to date when shown; drawn at the
// smallest and the largest screen class.
#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/OverlayFixture.h"

#include "Common/ScreenScaling.h"
#include "Screens/BoomViewWidget.h"

#include "ShotDir.h"
#include "Model/FieldModelBoom.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace BoomViewWidgetTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boomPart;

namespace
{

SwathManager::SectionsStatus bits(std::uint32_t word)
{
    return SwathManager::SectionsStatus(word);
}

class BoomView : public OverlayTest::Fixture
{
protected:
    void start(Geometry::DisplayTypes type = Geometry::QVGA)
    {
        vStart(type);
        view = std::make_unique<BoomViewWidget>(window.get());
        view->setGeometry(0, 0, window->width(), Geometry::scale(12));
        view->setStyleSheet("background-color: rgb(40, 40, 40);");
        view->show();
    }
    void TearDown() override
    {
        view.reset();
        OverlayTest::Fixture::TearDown();
    }

    // Lamp i as drawn in the view's own picture: 'G' mostly green, 'R' mostly red, '-' neither.
    char lampColour(const QImage& image, int i) const
    {
        const QRect r = view->lamp(i)->geometry();
        int green = 0;
        int red = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                green += c.green() > c.red() + 60 ? 1 : 0;
                red += c.red() > c.green() + 60 ? 1 : 0;
            }
        if (green > 4 && green > 2 * red)
            return 'G';
        if (red > 4 && red > 2 * green)
            return 'R';
        return '-';
    }
    std::string lamps(int n) const
    {
        QCoreApplication::processEvents(); // the layout follows the new pixmaps
        const QImage image = view->grab().toImage();
        std::string s;
        for (int i = 0; i < n; ++i)
            s += lampColour(image, i);
        return s;
    }
    int shownLamps() const
    {
        int n = 0;
        for (int i = 0; i < BoomViewWidget::I_LAMPS; ++i)
            n += view->lamp(i)->isVisibleTo(view.get()) ? 1 : 0;
        return n;
    }

    std::unique_ptr<BoomViewWidget> view;
};

TEST_F(BoomView, OneLampPerSectionUpToFifteen)
{
    start();
    struct SCase
    {
        int sections, lamps;
    } cases[] = {{8, 8}, {15, 15}, {1, 1}, {20, 15}, {0, 0}};
    for (const SCase& c : cases)
    {
        // The model holds at most fifteen sections; the lamps must cope with any count.
        if (c.sections >= 1 && c.sections <= 15)
            ModelTest::vSetBoom(std::vector<double>(static_cast<size_t>(c.sections), 1.0));
        else
            view->boomSectionsChanged(c.sections);
        EXPECT_EQ(shownLamps(), c.lamps) << c.sections;
        for (int i = 0; i < c.lamps; ++i)
            EXPECT_TRUE(view->lamp(i)->isVisibleTo(view.get())) << c.sections << " " << i;
    }
}

TEST_F(BoomView, LampsFollowTheReportedStatus)
{
    ModelTest::vSetBoom(std::vector<double>(8, 1.0));
    start();
    EXPECT_EQ(lamps(8), "RRRRRRRR");
    boomPart().setReportedSectionStatus(bits(0xA5));
    EXPECT_EQ(lamps(8), "GRGRRGRG");
    boomPart().setReportedSectionStatus(bits(0x0F));
    EXPECT_EQ(lamps(8), "GGGGRRRR");
}

TEST_F(BoomView, HiddenViewSkipsReportsAndCatchesUpWhenShown)
{
    ModelTest::vSetBoom(std::vector<double>(4, 1.0));
    start();
    boomPart().setReportedSectionStatus(bits(0x1));
    ASSERT_EQ(lamps(4), "GRRR");
    view->hide();
    const qint64 before = view->lamp(1)->pixmap().cacheKey();
    boomPart().setReportedSectionStatus(bits(0x6));
    EXPECT_EQ(view->lamp(1)->pixmap().cacheKey(), before);
    view->show();
    EXPECT_EQ(lamps(4), "RGGR");
}

TEST_F(BoomView, StatusWithEveryBitSetLightsEveryLamp)
{
    ModelTest::vSetBoom(std::vector<double>(15, 1.0));
    start();
    view->reportedStatusChanged(SwathManager::SectionsStatus(true));
    EXPECT_EQ(lamps(15), std::string(15, 'G'));
}

// Ten sections, six of them on, as people see the strip under the map.
class BoomViewPicture : public BoomView, public ::testing::WithParamInterface<Geometry::DisplayTypes>
{
};

TEST_P(BoomViewPicture, SavedAtTheScreenClass)
{
    ModelTest::vSetBoom(std::vector<double>(10, 1.0));
    start(GetParam());
    boomPart().setReportedSectionStatus(bits(0x3F3));
    const QImage image = view->grab().toImage();
    const char* name = GetParam() == Geometry::QVGA ? "/boomview_qvga.png" : "/boomview_svga.png";
    EXPECT_TRUE(image.save(TestShots::dir("Screens") + name));
    EXPECT_EQ(image.width(), Geometry::screenWidth());
    EXPECT_EQ(lamps(10), "GGRRGGGGGG");
    // The lamps grow with the screen.
    EXPECT_EQ(view->lamp(0)->pixmap().size(), Geometry::scaleSize(7, 7));
}

INSTANTIATE_TEST_SUITE_P(Screens, BoomViewPicture, ::testing::Values(Geometry::QVGA, Geometry::SVGA));

} // namespace

}  // namespace BoomViewWidgetTestFile
